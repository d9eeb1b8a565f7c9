#pragma once
// Turns the menu's weapon showcase: the spin pivot of the off-screen rig yaws by yawDegreesPerSecond
// of unscaled time every frame (it keeps turning while the game is paused). It sits on the menu's
// "WeaponShowcase" panel and owns the rig: when the menu goes, it takes the render image off the
// camera and the preview, lets the image go and destroys the rig (which is a root object of its own,
// so no interface transform ever places 3D objects).
// The preview image is drawn at the size it is shown on screen (at most maxPreviewSide pixels a side,
// the quality preset's), followed after the layout of each frame: a larger image would only be
// scaled down again, at several times the drawing cost.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace vk {
class Camera;
class RenderTexture;
class SceneObject;
class UiRawImage;
} // namespace vk

namespace velkaro {

class MenuWeaponShowcaseController : public vk::Component {
public:
    vk::Ref<vk::SceneObject> spinPivot;
    vk::Ref<vk::Camera> previewCamera;
    std::shared_ptr<vk::RenderTexture> previewTexture;
    float yawDegreesPerSecond = 52;
    // The rig this controller destroys with itself, and the image that shows previewTexture.
    vk::Ref<vk::SceneObject> rig;
    vk::Ref<vk::UiRawImage> previewImage;
    int maxPreviewSide = 896;

    void Update() override;
    void LateUpdate() override;
    // The side the preview image is drawn at for what the screen shows now.
    int WantedPreviewSide() const;
    void OnDestroy() override;
};

} // namespace velkaro
