#pragma once
// Keeps a magnifying camera on the line of sight of another one: after all per-frame updates (so after
// the camera rig has followed this frame's aim) the magnifier copies the source camera's placement,
// clipping and drawn layers and narrows its field of view by zoomFactor. The calibration round puts one
// on its sight camera so the sight picture can be judged closely. Neither camera is owned.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vk {
class Camera;
}

namespace velkaro {

class TargetMagnifierController : public vk::Component {
public:
    static constexpr float DefaultZoomFactor = 0.35f;
    static constexpr float MinimumFieldOfView = 1;

    vk::Ref<vk::Camera> sourceCamera; // none: the scene's main camera
    vk::Ref<vk::Camera> magnifierCamera;
    float zoomFactor = DefaultZoomFactor;

    // Present cameras replace the stored ones; a zoom above 0 replaces zoomFactor.
    void Configure(vk::Camera* source, vk::Camera* magnifier, float zoom);

    void LateUpdate() override;
};

} // namespace velkaro
