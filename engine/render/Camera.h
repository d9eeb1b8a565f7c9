#pragma once
// A camera component: draws the layers of its culling mask, as seen from its object, into the screen
// or into its target RenderTexture, once per frame in order of `depth` (lower first). The settings are
// plain fields the owner sets at any time; the render system reads them when it draws.
//
// Coordinates: viewport points are 0..1 from the bottom-left of the camera's rect; screen points are
// pixels from the bottom-left of the screen (or of the target texture); the z of both is the distance
// in front of the camera along its forward axis. Camera space is the world's: x right, y up, z forward.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vk {

class RenderTexture;
class Scene;

// Skybox clears to the render settings' sky colour; Depth keeps the colour and clears depth only.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the vertical extent when orthographic
    std::uint32_t cullingMask = 0xFFFFFFFFu; // bit n: draw objects on layer n
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    float depth = 0;
    std::shared_ptr<RenderTexture> targetTexture; // none: the screen
    Rect rect{0, 0, 1, 1};                         // normalised viewport within the target
    bool allowHDR = false;
    bool allowMSAA = true;
    // With a target texture and no image effects: the camera draws again only when what it would draw
    // differs from what its target holds (its view, the draw list with transforms, meshes, materials
    // and their textures' versions, the lights, the render settings); a still picture then costs
    // nothing to show. A material sampling a render texture is drawn every frame.
    bool redrawOnlyWhenChanged = false;
    // The scene's main camera carries this tag (there should be one; main() takes the first enabled).
    bool taggedMain = false;

    // The first enabled, active camera tagged main in the scene, or none.
    static Camera* main(const Scene& scene);

    // Size of what the camera draws into: the target texture, else the screen of its scene's input
    // (a phone's 1080 x 2400 when the scene has none).
    int targetWidth() const;
    int targetHeight() const;
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    float aspect() const;

    Mat4 worldToCameraMatrix() const;
    Mat4 cameraToWorldMatrix() const;
    // Camera space to clip space in the GL convention (depth -1 at the near plane, +1 at the far plane).
    Mat4 projectionMatrix() const;

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    // Rays start on the near plane and point away from the camera through the point.
    Ray ViewportPointToRay(Vec2 viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;

    bool WantsUpdate() const override { return false; }
};

} // namespace vk
