// The selector of VisionFocusController: three rows ("target", "front", "back") whose colours and
// label weight show the plane, clickable to choose it, hidden with the feature or in the operation pose.
#include "UI/VisionFocusController.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace velkaro {

namespace {

// Takes the button's target graphic when it is a UiImage, otherwise a UiImage on the button's own
// object. Null in gives null out, so TakeSelector can pass on a missing row.
vk::UiImage* BackgroundOf(vk::Button* button)
{
    if (!button)
        return nullptr;
    // The cast gives null for an unset graphic as well as for one of another type; both cases go
    // on to the component lookup.
    if (auto* image = dynamic_cast<vk::UiImage*>(button->targetGraphic.Get()))
        return image;
    return button->gameObject()->GetComponent<vk::UiImage>();
}

vk::Text* LabelOf(vk::Button* button) { return button ? button->gameObject()->GetComponentInChildren<vk::Text>(true) : nullptr; }

} // namespace

void VisionFocusController::TakeSelector(vk::SceneObject* root, vk::Button* target, vk::Button* front, vk::Button* back)
{
    indicatorRoot = root;
    targetButton = target;
    frontButton = front;
    backButton = back;
    targetBackground = BackgroundOf(targetButton);
    frontBackground = BackgroundOf(frontButton);
    backBackground = BackgroundOf(backButton);
    targetLabel = LabelOf(targetButton);
    frontLabel = LabelOf(frontButton);
    backLabel = LabelOf(backButton);
    // Cleared first, so taking a null root drops the former group and UpdateIndicatorVisibility
    // then does nothing.
    indicatorGroup = nullptr;
    if (root) {
        vk::CanvasGroup* group = root->GetComponent<vk::CanvasGroup>();
        indicatorGroup = group ? group : root->AddComponent<vk::CanvasGroup>();
    }
}

void VisionFocusController::RefreshRows()
{
    // Pairs each plane with its widgets so one loop restyles them; a missing background or label
    // is skipped.
    const struct {
        FocusPlane plane;
        vk::UiImage* background;
        vk::Text* label;
    } rows[] = {{FocusPlane::Target, targetBackground, targetLabel},
                {FocusPlane::Front, frontBackground, frontLabel},
                {FocusPlane::Back, backBackground, backLabel}};
    for (const auto& row : rows) {
        const bool selected = row.plane == focusPlane;
        if (row.background)
            row.background->color = selected ? selectedBackgroundColor : unselectedBackgroundColor;
        if (row.label) {
            row.label->color = selected ? selectedTextColor : unselectedTextColor;
            row.label->fontStyle = selected ? vk::FontStyle::Bold : vk::FontStyle::Normal;
        }
    }
}

void VisionFocusController::BindListeners()
{
    // Nothing to do while the same three buttons are still bound, so repeated calls add no second
    // handler. A single changed button rebinds all three.
    if (listenersBound && boundTarget_.Get() == targetButton.Get() && boundFront_.Get() == frontButton.Get() &&
        boundBack_.Get() == backButton.Get())
        return;
    UnbindListeners();
    if (vk::Button* b = targetButton.Get())
        targetClick_ = b->onClick.Add([this] { SetFocusPlane(FocusPlane::Target); });
    if (vk::Button* b = frontButton.Get())
        frontClick_ = b->onClick.Add([this] { SetFocusPlane(FocusPlane::Front); });
    if (vk::Button* b = backButton.Get())
        backClick_ = b->onClick.Add([this] { SetFocusPlane(FocusPlane::Back); });
    // Remembered apart from targetButton and its siblings, which TakeSelector may point at new
    // buttons before the old handlers are removed.
    boundTarget_ = targetButton;
    boundFront_ = frontButton;
    boundBack_ = backButton;
    listenersBound = true;
}

void VisionFocusController::UnbindListeners()
{
    // Works from the buttons recorded at binding; one that is gone is skipped. The handlers
    // capture `this`, so they must not outlive the controller.
    if (vk::Button* b = boundTarget_.Get())
        b->onClick.Remove(targetClick_);
    if (vk::Button* b = boundFront_.Get())
        b->onClick.Remove(frontClick_);
    if (vk::Button* b = boundBack_.Get())
        b->onClick.Remove(backClick_);
    boundTarget_ = boundFront_ = boundBack_ = nullptr;
    listenersBound = false;
}

void VisionFocusController::UpdateIndicatorVisibility()
{
    vk::CanvasGroup* group = indicatorGroup.Get();
    if (!group)
        return;
    // Needs both the feature on and the gun not rotated. Hiding goes through the group and leaves
    // the objects active; raycast blocking is switched off too, so the invisible panel does not
    // swallow touches.
    const bool shown = realLifeFocusEnabled && !IsGunRotated();
    group->alpha = shown ? 1.0f : 0.0f;
    group->interactable = shown;
    group->blocksRaycasts = shown;
}

bool VisionFocusController::IsOverUi(int pointerId) const
{
    const vk::EventSystem* events = vk::EventSystem::Current(scene());
    // Without an event system no pointer counts as being over the UI.
    return events && events->IsPointerOverGameObject(pointerId);
}

} // namespace velkaro
