#pragma once
// Turns the menu's weapon showcase: the spin pivot of the off-screen rig yaws by yawDegreesPerSecond
// of unscaled time every frame (it keeps turning while the game is paused). It sits on the menu's
// "WeaponShowcase" panel and owns the rig: when the menu goes, it takes the render image off the
// camera and the preview, lets the image go and destroys the rig (which is a root object of its own,
// so no interface transform ever places 3D objects).
// The preview image is drawn at the size it is shown on screen (at most maxPreviewSide pixels a side,
// the quality preset's), followed after the layout of each frame: a larger image would only be
// scaled down again, at several times the drawing cost.
// The preview camera draws only when the picture changes: the gun has turned since the last picture,
// the image was resized, or RequestRedraw asked for it (a new weapon on the mount). While the panel is
// hidden (another menu view) nothing turns and nothing is drawn; the image keeps its last picture.
// Before each frame's decision followActiveWeapon runs: the builder's check that the mount still
// shows the active weapon, so a selection made anywhere (the step buttons, the swipe, a script) reaches
// the picture, the title and the statistics.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>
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
    std::function<void()> followActiveWeapon;

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The side the preview image is drawn at for what the screen shows now.
    int WantedPreviewSide() const;
    // Gives the preview image that side (the builder calls it before the first picture, so even that
    // one is drawn at its shown size); true when the size changed.
    bool FitPreviewTexture();
    // The next frame draws the preview even if the gun has not turned.
    void RequestRedraw() { redraw_ = true; }

private:
    bool redraw_ = true;
    vk::Quat drawnTurn_{1, 0, 0, 0}; // the pivot's turn in the last picture
};

} // namespace velkaro
