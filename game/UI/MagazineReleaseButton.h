#pragma once
// An invisible touch target over the gun's magazine release: shown (opaque to touches) only while the
// weapon has a magazine and the gun is turned side-on with its left side showing and the release
// anchor in front of the camera; it then follows the anchor on screen. A tap asks the controller to
// eject the magazine. Missing references hide it and make a tap do nothing.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace vk {
class Button;
class Camera;
class CanvasGroup;
class RectTransform;
} // namespace vk

namespace velkaro {

class WeaponController;
class WeaponState;
class RangeGestureInput;

class MagazineReleaseButton : public vk::Component, public vk::PointerHandler {
public:
    vk::Ref<WeaponController> weapon;
    vk::Ref<WeaponState> weaponState;
    vk::Ref<RangeGestureInput> gestureInput;
    vk::Ref<vk::SceneObject> releaseAnchor;
    vk::Ref<vk::Camera> targetCamera;
    vk::Ref<vk::RectTransform> parentRect;
    vk::Vec2 screenOffset{0, 0};
    bool requireGunRotated = true;
    bool requireLeftControls = true;
    bool pressArmed = false;

    void Configure(WeaponController* controller, WeaponState* state, RangeGestureInput* gesture,
                   vk::SceneObject* anchor, vk::Camera* camera, vk::RectTransform* parent, float offsetX, float offsetY);
    bool IsShown() const { return shown_; }

    // Builds the control under `parent`: a square of side 2r at the parent's bottom centre with
    // r = 1.95 x clamp(0.05 x safe-area height, 44, 72) and screenOffset (-0.6 r, 0).
    static MagazineReleaseButton* Build(vk::SceneObject* parent, float safeAreaHeight);

    // Used when there is no button on the object: press and release make the click.
    std::uint32_t pointerEvents() const override;
    void OnPointerDown(const vk::PointerEventData&) override;
    void OnPointerUp(const vk::PointerEventData&) override;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool CanEject() const;
    void HandleClick();

    vk::Ref<vk::CanvasGroup> group_;
    vk::Ref<vk::Button> button_;
    vk::EventHandle clickHandle_ = 0;
    bool shown_ = false;
};

} // namespace velkaro
