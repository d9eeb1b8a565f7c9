/*
 * Keeps an invisible control over a scene anchor and turns a tap on it into an eject request.
 * Build makes the object, Configure supplies its references, and Awake hooks HandleClick to the
 * button. Update then projects the anchor to the screen, moves the control and switches its canvas
 * group. A tap arrives through the button's click or, on an object without a button, through the
 * press and release pair; both end in HandleClick.
 */
#include "UI/MagazineReleaseButton.h"

#include "Input/RangeGestureInput.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace velkaro {

void MagazineReleaseButton::Configure(WeaponController* controller, WeaponState* state, RangeGestureInput* gesture,
                                      vk::SceneObject* anchor, vk::Camera* camera, vk::RectTransform* parent,
                                      float offsetX, float offsetY)
{
    // A null argument keeps the earlier reference, so this can be called in stages but can't clear
    // one. The offset is overwritten on every call, including the one Build chose.
    if (controller)
        weapon = controller;
    if (state)
        weaponState = state;
    if (gesture)
        gestureInput = gesture;
    if (anchor)
        releaseAnchor = anchor;
    if (camera)
        targetCamera = camera;
    if (parent)
        parentRect = parent;
    screenOffset = {offsetX, offsetY};
}

MagazineReleaseButton* MagazineReleaseButton::Build(vk::SceneObject* parent, float safeAreaHeight)
{
    if (!parent)
        return nullptr;
    // A height of 1000 gives 50, so r = 97.5, a side of 195 and an x offset of -58.5; a height of
    // 1920 gives 96, capped at 72, so r = 140.4.
    const float r = 1.95f * std::clamp(0.05f * safeAreaHeight, 44.0f, 72.0f);
    vk::RectTransform* rt = vk::ui::CreateElement(parent->scene(), "MagazineReleaseButton", parent, {0.5f, 0}, {0.5f, 0},
                                                  {2 * r, 2 * r}, {0, 0});
    rt->pivot = {0.5f, 0};
    vk::ui::AddImage(rt->gameObject(), vk::Color{1, 1, 1, 0});
    // Awake looks for the button only once, so it has to be on the object before the control is
    // added.
    rt->gameObject()->AddComponent<vk::Button>();
    auto* control = rt->gameObject()->AddComponent<MagazineReleaseButton>();
    control->screenOffset = {-0.6f * r, 0};
    return control;
}

void MagazineReleaseButton::Awake()
{
    vk::EnsureRectTransform(gameObject());
    group_ = GetComponent<vk::CanvasGroup>();
    if (!group_)
        group_ = gameObject()->AddComponent<vk::CanvasGroup>();
    button_ = GetComponent<vk::Button>();
    if (vk::Button* b = button_.Get())
        clickHandle_ = b->onClick.Add([this] { HandleClick(); });
}

void MagazineReleaseButton::OnDestroy()
{
    // The handler captures this component, so it must not stay registered on a button that
    // outlives it.
    if (vk::Button* b = button_.Get())
        b->onClick.Remove(clickHandle_);
}

bool MagazineReleaseButton::CanEject() const
{
    const WeaponState* state = weaponState.Get();
    // Without a weapon state the request still goes through to the controller; Update is stricter
    // and hides the control in that case.
    return weapon && (!state || state->HasMagazine());
}

void MagazineReleaseButton::HandleClick()
{
    if (CanEject())
        weapon->RequestMagazineEject();
}

std::uint32_t MagazineReleaseButton::pointerEvents() const
{
    // A button on the object already turns press and release into a click.
    return GetComponent<vk::Button>() ? 0u : static_cast<std::uint32_t>(vk::PointerDown | vk::PointerUp);
}

void MagazineReleaseButton::OnPointerDown(const vk::PointerEventData&) { pressArmed = CanEject(); }

void MagazineReleaseButton::OnPointerUp(const vk::PointerEventData&)
{
    // Disarmed before acting, so one press gives at most one request. HandleClick checks CanEject
    // again because the magazine may have gone since the press.
    const bool armed = pressArmed;
    pressArmed = false;
    if (armed)
        HandleClick();
}

void MagazineReleaseButton::Update()
{
    vk::RectTransform* rt = GetComponent<vk::RectTransform>();
    vk::RectTransform* parent = parentRect ? parentRect.Get() : (rt ? rt->parentRect() : nullptr);
    const vk::Camera* camera = targetCamera ? targetCamera.Get() : vk::Camera::main(scene());
    const WeaponState* state = weaponState.Get();
    const RangeGestureInput* gesture = gestureInput.Get();
    const vk::SceneObject* anchor = releaseAnchor.Get();

    shown_ = false;
    vk::Vec2 local{0, 0};
    if (rt && parent && camera && state && state->HasMagazine() && gesture &&
        (!requireGunRotated || gesture->IsGunRotated()) && (!requireLeftControls || gesture->LeftSideVisible()) && anchor) {
        // A point behind the camera can still give plausible x and y, so z has to be positive as
        // well.
        const vk::Vec3 screen = camera->WorldToScreenPoint(anchor->transform().position());
        shown_ = screen.z > 0 && parent->ScreenPointToLocalPoint({screen.x, screen.y}, local);
    }
    // Moves by the gap between the wanted and the present pivot position, which works for any
    // anchors: target 100, offset -58.5 and pivot at 30 give a move of 11.5, to 41.5. The sum
    // holds only in the control's own parent's space, hence the check.
    if (shown_ && rt->parentRect() == parent)
        rt->anchoredPosition += local + screenOffset - rt->localPivotPosition();
    if (vk::CanvasGroup* g = group_.Get()) {
        g->alpha = shown_ ? 1.0f : 0.0f;
        g->interactable = shown_;
        g->blocksRaycasts = shown_;
    }
    // Hiding cancels a press in progress, so a release after the control reappears doesn't eject.
    if (!shown_)
        pressArmed = false;
}

} // namespace velkaro
