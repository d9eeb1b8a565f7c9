/*
 * Builds the sight calibration overlay and keeps it in step with the weapon. Arrow pads nudge the
 * front and rear sights through WeaponView, a readout shows the result in clicks, and the central
 * button commits it against the target. Update polls readiness each frame and the readout at a
 * slower pace, while LateUpdate hides the controls when they would be in the way. The builder
 * wires the references first and then refreshes once, so the first frame already shows the right
 * state.
 */
#include "UI/CalibrationScreens.h"

#include "Input/RangeGestureInput.h"
#include "UI/CalibrationToast.h"
#include "UI/HudState.h"
#include "UI/HudWidgets.h"
#include "UI/RepeatButton.h"
#include "UI/TargetMagnifierUi.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace velkaro {
namespace {

using RuntimeBootstrap::CreateBottomText;

constexpr vk::Color LabelColour{0.95f, 0.95f, 0.95f, 0.95f};
constexpr vk::Color PadColour{0, 0, 0, 0.28f};
constexpr vk::Color ArrowColour{0.05f, 0.07f, 0.12f, 0.82f};
constexpr vk::Color BarColour{0, 0, 0, 0.45f};
constexpr vk::Color HintColour{1, 0.82f, 0.4f, 0.98f};

vk::UiImage* AddRoundedImage(vk::SceneObject* object, vk::Color colour)
{
    vk::UiImage* image = vk::ui::AddImage(object, colour);
    image->SetSprite(RuntimeBootstrap::GetRoundedSprite(), vk::ImageType::Sliced);
    return image;
}

// A label filling its parent that lets pointers through to it.
vk::Text* AddFillLabel(vk::SceneObject* parent, const char* name, const std::string& text, int fontSize,
                       vk::Color colour)
{
    vk::Text* label =
        CreateBottomText(parent, name, fontSize, vk::TextAnchor::MiddleCenter, {0, 0}, {1, 1}, {0, 0}, {0, 0}, colour);
    label->text = text;
    label->raycastTarget = false;
    return label;
}

// The nudge runs each time RepeatButton raises Fired, so one callback serves every step the button
// reports.
void BuildArrow(vk::SceneObject* pad, const char* name, const char* glyph, float y, std::function<void()> nudge)
{
    vk::RectTransform* rt =
        vk::ui::CreateElement(pad->scene(), name, pad, {0.5f, 0.5f}, {0.5f, 0.5f}, {144, 144}, {0, y});
    AddRoundedImage(rt->gameObject(), ArrowColour);
    auto* repeat = rt->gameObject()->AddComponent<RepeatButton>();
    repeat->Fired.Add(std::move(nudge));
    AddFillLabel(rt->gameObject(), "Label", glyph, 44, vk::Color::White());
}

// A 320 x 320 pad in a bottom corner (anchorX 0: left, 1: right) with its two arrows.
void BuildPad(vk::SceneObject* pads, const char* name, const char* caption, float anchorX, float barHeight,
              vk::Ref<WeaponView> view, bool front)
{
    // The sign turns the margin inwards from either side: the left pad starts 16 units from its
    // edge, the right pad ends 16 units before its own.
    const float inset = anchorX < 0.5f ? 16.0f : -16.0f;
    vk::RectTransform* rt = vk::ui::CreateElement(pads->scene(), name, pads, {anchorX, 0}, {anchorX, 0}, {320, 320},
                                                  {inset, barHeight + 168});
    // The pivot sits on the same corner as the anchor, so the offset is measured from the pad's
    // own bottom corner and its full width stays on the screen.
    rt->pivot = {anchorX, 0};
    AddRoundedImage(rt->gameObject(), PadColour);
    // Holds a Ref and looks the view up on each press, so a press without a view does nothing. The
    // pads only ever pass vertical steps of one pixel.
    const auto nudge = [view, front](vk::Vec2 delta) {
        if (WeaponView* v = view.Get())
            front ? v->NudgeDebugFrontSightPixels(delta) : v->NudgeDebugRearSightPixels(delta);
    };
    BuildArrow(rt->gameObject(), "UpButton", "^", 76, [nudge] { nudge({0, 1}); });
    BuildArrow(rt->gameObject(), "DownButton", "v", -76, [nudge] { nudge({0, -1}); });
    vk::Text* label = CreateBottomText(rt->gameObject(), "Caption", 20, vk::TextAnchor::MiddleCenter, {0.5f, 0.5f},
                                       {0.5f, 0.5f}, {300, 30}, {0, 0}, LabelColour);
    label->text = caption;
    label->raycastTarget = false;
}

// A bar across the top, from `fromTop` to `toTop` units below the top edge, 24 units in at the sides.
vk::Text* BuildTopBar(vk::SceneObject* parent, const char* name, float fromTop, float toTop, int fontSize)
{
    vk::RectTransform* bar = vk::ui::CreateElement(parent->scene(), name, parent);
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    // Offsets count upwards from the top edge, hence the minus signs and the swapped order: 136
    // and 272 give a bar 136 units high whose lower edge lies 272 units down.
    bar->SetOffsetMin({24, -toTop});
    bar->SetOffsetMax({-24, -fromTop});
    vk::UiImage* image = AddRoundedImage(bar->gameObject(), BarColour);
    // The bar is for reading only and must not take touches meant for what lies behind it.
    image->raycastTarget = false;
    return AddFillLabel(bar->gameObject(), "Text", "", fontSize, LabelColour);
}

} // namespace

// A missing weapon state counts as not ready, so the button stays blocked until there is one.
bool CalibrationScreens::IsReadyToCalibrate() const
{
    const WeaponState* s = weaponState.Get();
    return s && !s->IsRoundComplete() && !s->IsSlideLocked() && s->ChamberRounds() > 0;
}

void CalibrationScreens::RefreshReadyState(bool force)
{
    const int ready = IsReadyToCalibrate() ? 1 : 0;
    // Called each frame, so the widgets are touched only when readiness changes. force writes them
    // regardless, which the builder needs to give them their first state.
    if (!force && ready == readyState)
        return;
    readyState = ready;
    if (vk::Button* button = calibrationButton.Get())
        button->interactable = ready == 1;
    if (vk::UiImage* image = buttonImage.Get())
        image->color = ready == 1 ? ReadyColour : BlockedColour;
    // The hint is the button's counterpart: it shows exactly while calibration is blocked.
    if (vk::SceneObject* hint = blockedHint.Get())
        hint->SetActive(ready == 0);
}

void CalibrationScreens::RefreshReadout()
{
    vk::Text* text = readoutText.Get();
    if (!text)
        return;
    vk::Vec2 rear, front, offset;
    vk::Vec3 rotation;
    const WeaponView* view = weaponView.Get();
    // The call fills all four values, but only the vertical sight positions are shown, as the pads
    // move nothing else.
    if (view && view->TryGetDebugSightReadout(rear, front, offset, rotation)) {
        // The readout holds still while the numbers do, without formatting them again.
        if (readoutInputs_.Changed(rear.y, front.y) || text->text.empty())
            text->text = FormatReadout(rear, front);
    } else {
        text->text.clear();
        // The remembered numbers go with the text, so the next successful reading counts as new.
        readoutInputs_.Forget();
    }
}

std::string CalibrationScreens::FormatReadout(vk::Vec2 rearPixels, vk::Vec2 frontPixels)
{
    // Players move the sights by clicks of the pads; metres and degrees of the sight model mean nothing
    // to them.
    auto moved = [](float pixels) {
        // Rounds to the nearest whole click, halves away from zero: 0.4 reads "not moved", 2.6
        // reads "3 up" and -2 reads "2 down". The sign picks the word, so the number itself is
        // printed without one.
        const long clicks = std::lround(pixels);
        if (clicks == 0)
            return std::string("not moved");
        return std::to_string(std::labs(clicks)) + (clicks > 0 ? " up" : " down");
    };
    return "Rear sight: " + moved(rearPixels.y) + "  |  Front sight: " + moved(frontPixels.y);
}

void CalibrationScreens::HandleCalibrateClick()
{
    CalibrationToast* status = toast.Get();
    // Readiness is asked again at the click, because the button reflects the last Update and the
    // weapon may have changed since.
    if (!IsReadyToCalibrate()) {
        if (status)
            status->Show("Calibration only works when the pistol is ready to fire.");
        return;
    }
    if (WeaponView* view = weaponView.Get(); view && target)
        view->CommitCalibrationFromDebug(target->transform().position());
    // Shows the state after the commit at once instead of waiting for the next timed refresh.
    RefreshReadout();
    if (status)
        status->Show("Iron sights calibrated");
}

void CalibrationScreens::UpdateVisibility()
{
    const RangeGestureInput* gestures = gestureInput.Get();
    // The pads and the button give way while the magnifier is held or the gun is turned side-on.
    // Without a gesture input, only the magnifier hides them.
    const bool visible = !RuntimeBootstrap::IsMagnifierTargetHeld() && !(gestures && gestures->IsGunRotated());
    // Only these two are switched. The readout, the status bar and the toast stay up, and the
    // blocked hint follows readiness alone.
    for (vk::SceneObject* part : {pads.Get(), buttonObject.Get()})
        if (part && part->activeSelf() != visible)
            part->SetActive(visible);
}

void CalibrationScreens::Update()
{
    RefreshReadyState(false);
    const double now = time().unscaledTime;
    // Unscaled time keeps the readout running when game time is slowed or stopped. The small
    // tolerance stops a rounding error from putting a due refresh off by a frame.
    if (now + 1e-9 >= nextReadoutRefreshTime) {
        RefreshReadout();
        // The floor of 0.02 s limits the readout to about 50 refreshes a second, even if the
        // interval is set to zero or below.
        nextReadoutRefreshTime = now + std::max(readoutRefreshSeconds, 0.02f);
    }
}

void CalibrationScreens::LateUpdate() { UpdateVisibility(); }

namespace RuntimeBootstrap {

// Returns null without a parent to build under. The other pointers may be null: the screen's
// methods check each one before use.
CalibrationScreens* BuildCalibrationScreens(vk::SceneObject* content, float barHeight, WeaponView* weaponView,
                                            WeaponState* weaponState, RangeGestureInput* gestureInput,
                                            vk::SceneObject* target)
{
    if (!content)
        return nullptr;
    vk::Scene& scene = content->scene();
    vk::RectTransform* root = CreateFullscreenRectTransform(content, "CalibrationScreens");
    vk::SceneObject* rootObject = root->gameObject();
    auto* screens = rootObject->AddComponent<CalibrationScreens>();
    screens->weaponView = weaponView;
    screens->weaponState = weaponState;
    screens->gestureInput = gestureInput;
    screens->target = target;

    vk::RectTransform* pads = CreateFullscreenRectTransform(rootObject, "DebugSightPads");
    BuildPad(pads->gameObject(), "FrontSightPad", "FRONT", 0, barHeight, weaponView, true);
    BuildPad(pads->gameObject(), "RearSightPad", "REAR", 1, barHeight, weaponView, false);
    screens->pads = pads->gameObject();

    screens->readoutText = BuildTopBar(rootObject, "DebugSightReadout", 136, 272, 24);
    // This text is set once and its pointer is not kept, so it does not follow any setting that
    // changes while the screen is open.
    BuildTopBar(rootObject, "CalibrationModeStatus", 280, 370, 22)->text =
        "Dispersion: OFF  |  Recoil: OFF  |  Vision Focus: OFF";

    vk::RectTransform* button =
        vk::ui::CreateElement(scene, "CalibrationButton", rootObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {320, 96}, {0, 160});
    screens->buttonImage = AddRoundedImage(button->gameObject(), CalibrationScreens::ReadyColour);
    auto* calibrate = button->gameObject()->AddComponent<vk::Button>();
    // The callback holds a Ref to the screen, not a raw pointer, and does nothing if the screen is
    // no longer there.
    calibrate->onClick.Add([ref = vk::Ref<CalibrationScreens>(screens)] {
        if (CalibrationScreens* s = ref.Get())
            s->HandleCalibrateClick();
    });
    AddFillLabel(button->gameObject(), "Label", "CALIBRATE", 30, vk::Color::White());
    screens->buttonObject = button->gameObject();
    screens->calibrationButton = calibrate;

    vk::Text* hint = CreateBottomText(rootObject, "CalibrationBlockedHint", 22, vk::TextAnchor::MiddleCenter,
                                      {0.5f, 0.5f}, {0.5f, 0.5f}, {920, 64}, {0, 92}, HintColour);
    hint->text = "Calibration is only available in ready-to-fire mode (slide forward, round chambered).";
    hint->raycastTarget = false;
    // Wrapping lets the long sentence break within its 920 unit box.
    hint->horizontalOverflow = vk::HorizontalWrapMode::Wrap;
    screens->blockedHint = hint->gameObject();

    vk::Text* status = CreateBottomText(rootObject, "CalibrationStatus", 26, vk::TextAnchor::MiddleCenter, {0.5f, 0},
                                        {0.5f, 0}, {600, 60}, {0, barHeight + 96}, LabelColour);
    status->raycastTarget = false;
    // Starts hidden, as there is nothing to report until a calibration attempt calls the toast's
    // Show.
    status->gameObject()->SetActive(false);
    auto* toast = rootObject->AddComponent<CalibrationToast>();
    toast->text = status;
    screens->toast = toast;

    // Runs last because it needs the button, its image and the hint assigned above; any still
    // unset would be skipped and keep its default look.
    screens->RefreshReadyState(true);
    screens->RefreshReadout();
    return screens;
}

} // namespace RuntimeBootstrap
} // namespace velkaro
