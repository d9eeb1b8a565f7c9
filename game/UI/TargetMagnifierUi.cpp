/*
 * Builds the magnifier's picture, backdrop and buttons for a round and passes the session's later
 * calls on to the view. BuildMagnifierUi clears the recorded handles, removes pieces left from an
 * earlier build, creates new ones and fills in a TargetMagnifierView on the parent, whose first
 * UpdateView decides what is shown. The other functions fetch that view from hudState for each
 * call and do nothing, or return false or null, when there is none.
 */
#include "UI/TargetMagnifierUi.h"

#include "Content/ContentState.h"
#include "Content/RoundRules.h"
#include "Input/RangeGestureInput.h"
#include "UI/HoldButton.h"
#include "UI/HudState.h"
#include "UI/HudWidgets.h"
#include "UI/PlinkingTargetGrid.h"
#include "UI/PlinkingTargetGrid.h"
#include "UI/TargetMagnifierView.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

namespace velkaro::RuntimeBootstrap {

namespace {

constexpr vk::Vec2 MagnifierButtonSize{360, 108};
constexpr float MagnifierButtonInset = 20;
constexpr vk::Color MagnifierButtonColour{0.05f, 0.07f, 0.12f, 0.94f};
constexpr vk::Color MagnifierLabelColour{0.9f, 0.91f, 0.93f, 1};
constexpr int MagnifierLabelSize = 30;

TargetMagnifierView* View() { return hudState.magnifier.magnifierView.Get(); }

// A rounded button in a top corner (right when `right`), inset from both edges.
vk::RectTransform* CornerButton(vk::SceneObject* parent, const char* name, const char* label, bool right)
{
    vk::Scene& scene = parent->scene();
    const vk::Vec2 corner{right ? 1.0f : 0.0f, 1};
    vk::RectTransform* rt = vk::ui::CreateElement(scene, name, parent, corner, corner, MagnifierButtonSize,
                                                  {right ? -MagnifierButtonInset : MagnifierButtonInset, -MagnifierButtonInset});
    // Anchor and pivot are the same corner, so the offset is the gap between the two corners: x is
    // -20 on the right and 20 on the left, y is -20 on both.
    rt->pivot = corner;
    vk::UiImage* image = vk::ui::AddImage(rt->gameObject(), MagnifierButtonColour);
    image->SetSprite(GetRoundedSprite(), vk::ImageType::Sliced);
    vk::Text* text = CreateBottomText(rt->gameObject(), "Label", MagnifierLabelSize, vk::TextAnchor::MiddleCenter, {0, 0},
                                      {1, 1}, {0, 0}, {0, 0}, MagnifierLabelColour);
    text->text = label;
    // The label is stretched over the whole button; left out of raycasts, it lets the pointer hit
    // the image beneath.
    text->raycastTarget = false;
    return rt;
}

} // namespace

void BuildMagnifierUi(vk::SceneObject* parent, vk::Camera* targetCamera, std::shared_ptr<vk::RenderTexture> targetTexture,
                      vk::Camera* sightCamera, std::shared_ptr<vk::RenderTexture> sightTexture,
                      RangeGestureInput* gestureInput, bool timedPlinking, bool calibration)
{
    // Cleared before the early return below, so a build without a target camera or picture leaves
    // no handle to an earlier display.
    hudState.magnifier.magnifierOverlay = nullptr;
    hudState.magnifier.magnifierBackdrop = nullptr;
    hudState.magnifier.magnifierView = nullptr;
    // The grid's cells belong to the overlay built here: fresh, empty ones for it.
    BuildPlinkingTargetGridTexts();
    BuildPlinkingTargetGridOverlay(parent);
    if (!parent || !targetCamera || !targetTexture)
        return;
    vk::Scene& scene = parent->scene();
    // Destroyed at once, so the old pieces are gone before new ones take the same names and
    // sibling places.
    for (const char* old : {"MagnifierBackdrop", "MagnifierView", "TargetButton", "ResetViewButton"})
        if (vk::Transform* existing = parent->transform().Find(old))
            scene.DestroyImmediate(&existing->gameObject());
    if (TargetMagnifierView* oldView = parent->GetComponent<TargetMagnifierView>())
        scene.DestroyImmediate(oldView);

    vk::RectTransform* backdrop = CreateFullscreenRectTransform(parent, "MagnifierBackdrop");
    vk::ui::AddImage(backdrop->gameObject(), vk::Color{0, 0, 0, 0});
    backdrop->transform().SetAsFirstSibling();
    backdrop->gameObject()->SetActive(false);

    vk::RectTransform* viewRect = vk::ui::CreateElement(scene, "MagnifierView", parent);
    auto* image = viewRect->gameObject()->AddComponent<vk::UiRawImage>();
    image->texture = targetTexture;
    // The picture can fill the screen, so it must not catch pointer input itself.
    image->raycastTarget = false;
    viewRect->gameObject()->SetActive(false);
    viewRect->transform().SetSiblingIndex(1);

    // The view runs on the holder: the view object itself is inactive whenever nothing is shown.
    auto* view = parent->AddComponent<TargetMagnifierView>();
    view->backdrop = backdrop->gameObject();
    view->targetCamera = targetCamera;
    view->sightCamera = sightCamera;
    // The parameter is empty after this move; the sizing below therefore reads the view's own
    // copy.
    view->targetTexture = std::move(targetTexture);
    view->sightTexture = sightTexture;
    view->image = image;
    view->rect = viewRect;
    view->gestureInput = gestureInput;
    view->shownCamera = targetCamera;
    view->isPlinkingMode = timedPlinking;
    // All three are needed. A calibration round without a sight camera or its picture shows
    // nothing until the target is held.
    view->defaultSightEnabled = calibration && sightCamera && sightTexture;
    hudState.magnifier.magnifierOverlay = viewRect->gameObject();
    hudState.magnifier.magnifierBackdrop = backdrop->gameObject();
    hudState.magnifier.magnifierView = view;
    // Hide does not size the view, so without this call the rectangle would keep its creation size
    // until a picture is first shown. It also places the score preview.
    view->SizeFor(view->targetTexture.get(), view->isPlinkingMode);

    if (!view->isPlinkingMode) {
        vk::RectTransform* button = CornerButton(parent, "TargetButton", "TARGET", false);
        auto* hold = button->gameObject()->AddComponent<HoldButton>();
        // The callback keeps a Ref and resolves it on each change, so it does nothing once the
        // view is gone.
        vk::Ref<TargetMagnifierView> viewRef(view);
        hold->HoldChanged.Add([viewRef](bool held) {
            if (TargetMagnifierView* v = viewRef.Get())
                v->SetTargetHeld(held);
        });
        view->holdButton = hold;
    }
    // The two buttons are decided separately: a timed plinking round outside calibration gets only
    // this one, a calibration round without plinking only the hold button.
    if (!calibration) {
        vk::RectTransform* rt = CornerButton(parent, "ResetViewButton", "RESET VIEW", true);
        auto* reset = rt->gameObject()->AddComponent<vk::Button>();
        vk::Ref<RangeGestureInput> gestures(gestureInput);
        reset->onClick.Add([gestures] {
            if (RangeGestureInput* g = gestures.Get())
                g->TriggerRecenter();
        });
        view->resetViewButton = reset;
    }

    view->targetHeld = false;
    view->UpdateView();
}

void SetMagnifierActive(bool active)
{
    if (TargetMagnifierView* view = View())
        view->SetActive(active);
}

// Prepares the target picture but turns on neither the overlay nor the target camera;
// SetMagnifierActive(true) does that.
void ForceRoundCompleteTargetView()
{
    if (TargetMagnifierView* view = View())
        view->ShowRoundResult();
}

void SetMagnifierButtonsEnabled(bool enabled)
{
    if (TargetMagnifierView* view = View())
        view->SetButtonsEnabled(enabled);
}

void HideMagnifier()
{
    TargetMagnifierView* view = View();
    if (!view)
        return;
    // Hiding comes last. Release lifts the round result's block, and if letting go of the hold
    // button reports a change, SetTargetHeld may bring the sight picture back in a calibration
    // round.
    view->SetButtonsEnabled(true);
    view->Release();
    view->SetActive(false);
}

bool IsMagnifierTargetHeld()
{
    const TargetMagnifierView* view = View();
    // Also false while the round result is up, although the target is the picture then, because
    // ShowRoundResult clears the flag.
    return view && view->targetPictureHeld();
}

vk::Camera* GetMagnifierTargetCamera()
{
    const TargetMagnifierView* view = View();
    return view ? view->targetCamera.Get() : nullptr;
}

vk::RectTransform* GetMagnifierRect()
{
    const TargetMagnifierView* view = View();
    return view ? view->rect.Get() : nullptr;
}

} // namespace velkaro::RuntimeBootstrap
