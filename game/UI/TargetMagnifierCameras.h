#pragma once
// The magnifier's cameras, built by the round start under the range root (destroyed with it) and
// handed to the heads-up display, which shows their pictures (TargetMagnifierUi.h).
//  - "TargetCamera": an orthographic camera just in front of the target's face, framing the target
//    with a small margin, drawing into the picture "TargetMagnifier" sized from the graphics quality.
//    It also becomes the camera whose being on reveals hole numbers and the group line (HitVisibility).
//  - "SightCamera" (calibration rounds only): a narrowed copy of the main camera's view, drawing into
//    "SightMagnifier", so the sight picture can be judged closely.
// Both start disabled; the magnifier view enables the one it shows.
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

#include <memory>

namespace vk {
class Camera;
class RenderTexture;
class SceneObject;
} // namespace vk

namespace velkaro::RuntimeBootstrap {

inline constexpr float SightMagnifierZoomFactor = 0.22f;

// Where the target camera stands and what it frames, from the target's world bounds, position and
// forward axis (the axis its face looks along).
struct TargetCameraFraming {
    vk::Vec3 position{0, 0, 0};
    vk::Quat rotation{1, 0, 0, 0};
    float aspect = 1;           // width / height of the framed face
    float orthographicSize = 1; // half height, with a 3 % margin
    float nearClip = 0.02f;
    float farClip = 80;
};
TargetCameraFraming ComputeTargetCameraFraming(const vk::Bounds& targetBounds, vk::Vec3 targetPosition,
                                               vk::Vec3 targetForward);

// Width of a magnifier picture of this aspect and height: rounded half to even, 1 when below 2.
int GetMagnifierTextureWidth(float aspect, int height);

// The world bounds of the active renderers under the target (its own and its children's); a point at
// its position when it has none.
vk::Bounds GetTargetWorldBounds(const vk::SceneObject& target);

struct MagnifierCamera {
    vk::Camera* camera = nullptr;
    std::shared_ptr<vk::RenderTexture> texture;
};

// Nothing without a parent or target.
MagnifierCamera BuildTargetCamera(vk::SceneObject* parent, vk::SceneObject* target);
// Nothing without a parent or source camera. Carries a TargetMagnifierController on the source.
MagnifierCamera BuildSightCamera(vk::SceneObject* parent, vk::Camera* sourceCamera);

} // namespace velkaro::RuntimeBootstrap
