/*
 * Runs a step machine whose current step decides the panel's text and whether the magazine release
 * is outlined. Configure picks the starting step; from then on Update and the controller's
 * ShotFired event both lead to EvaluateStep, which asks CanAdvance and hands the resulting text to
 * ShowMessage. FireFirstShot is left only through HandleShotFired, because polling cannot tell
 * that a shot was fired. The end runs through CompleteTutorial, a timed closing message and
 * RequestRoundCompletionOnce, which SetRoundCompleteCallback repeats if the callback arrives late.
 * OnDestroy has to take the shot handler off again, since it captures this object.
 */
#include "UI/GameplayTutorialOverlay.h"

#include "Content/IdText.h"
#include "Content/Preferences.h"
#include "Content/RoundState.h"
#include "Input/RangeGestureInput.h"
#include "UI/HotspotIndicator.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstring>

namespace velkaro {

namespace {

// A desktop player has no volume keys, no device to tilt or bump and no finger: the same steps in the
// controls the menu's help names.
const char* DesktopMessageFor(TutorialStep step)
{
    switch (step) {
    case TutorialStep::InsertMagazine:
        return "Insert the magazine: drag it up into the grip with the left mouse button, or press J to bump it in.";
    case TutorialStep::ChamberFirstRound:
        return "Now chamber a round. Drag the slide all the way back and let it go.";
    case TutorialStep::ReturnToAim:
        return "Ready to shoot. Drag left across the lower half of the window to return to aiming view. While "
               "aiming, drag left or right again any time you need to operate the pistol.";
    case TutorialStep::EnterFrontSightAim:
        return "Move the mouse to align the rear sight with the target, then hold the left mouse button to settle "
               "into front-sight aiming.";
    case TutorialStep::FireFirstShot:
        return "Keep the sights aligned. While you hold the button the arrow keys steer the tip of the gun, and "
               "dragging up or down changes focus. Press Space to fire.";
    case TutorialStep::ReturnToOperateAfterLastShot:
        return "Magazine is empty. Drag right to enter operation mode.";
    case TutorialStep::PressMagazineRelease:
        return "Click the magazine release button (outlined on the gun).";
    default:
        // Null means "no desktop wording" and sends MessageFor on to the phone texts, so Complete
        // still reads "Tutorial Complete" on a desktop.
        return nullptr;
    }
}

} // namespace

const char* GameplayTutorialOverlay::MessageFor(TutorialStep step, bool desktop)
{
    if (const char* text = desktop ? DesktopMessageFor(step) : nullptr)
        return text;
    switch (step) {
    case TutorialStep::InsertMagazine:
        return "Insert the magazine by dragging it up. You can also gently bump the bottom of your device to push it in.";
    case TutorialStep::ChamberFirstRound:
        return "Now chamber a round. Pull the slide all the way back and let it go.";
    case TutorialStep::ReturnToAim:
        return "Ready to shoot. Swipe left to return to aiming view. While aiming, you can swipe left or right again any "
               "time you need to operate the pistol.";
    case TutorialStep::EnterFrontSightAim:
        return "Align the rear sight with the target, then hold a finger on the screen to settle into front-sight aiming.";
    case TutorialStep::FireFirstShot:
        return "Keep the sights aligned. Holding a finger on the screen lets you control the tip of the gun, and swiping "
               "that finger up or down changes focus. Press a volume button to fire.";
    case TutorialStep::ReturnToOperateAfterLastShot:
        // The right swipe turns the gun's left side, with the magazine release, to the player.
        return "Magazine is empty. Swipe right to enter operation mode.";
    case TutorialStep::PressMagazineRelease:
        return "Press the magazine release button.";
    case TutorialStep::Complete:
        return "Tutorial Complete";
    case TutorialStep::Inactive:
    case TutorialStep::WaitForLastShot:
        break;
    }
    // Inactive and WaitForLastShot give an empty string rather than null. ShowMessage hides the
    // panel for it, so the player empties the magazine without a text on screen.
    return "";
}

void GameplayTutorialOverlay::Configure(WeaponController* controller, WeaponState* state, RangeGestureInput* gestures,
                                        WeaponView* view, vk::SceneObject* panel, vk::Text* label)
{
    // Comes before the references change, so that configuring twice leaves one handler and a
    // single shot is not handled twice.
    DetachShotHandler();
    weapon = controller;
    weaponState = state;
    gestureInput = gestures;
    weaponView = view;
    panelRoot = panel;
    tutorialText = label;
    tutorialActive = RuntimeBootstrap::IsGameplayTutorialEnabled() && !(state && state->trainingMagazine);
    vk::Engine* engine = vk::Engine::Current();
    // Has to be set before EvaluateStep below, because StepMessage picks its wording by it.
    desktopTexts_ = engine && engine->platform().desktopControls;
    completionRequested = false;
    completionMessageUntil = 0;
    currentMessage.clear();
    // Room for the longest step's message: the panel changes its text while shots are in the air.
    std::size_t longest = 0;
    for (int s = 0; s <= static_cast<int>(TutorialStep::Complete); ++s)
        for (const bool desktop : {false, true})
            if (const char* message = MessageFor(static_cast<TutorialStep>(s), desktop))
                longest = std::max(longest, std::strlen(message));
    // The two "Round complete" texts in StepMessage are not measured here, but they are shorter
    // than the longest step text. A longer text added there would outgrow this reservation.
    currentMessage.reserve(longest);
    if (label)
        label->ReserveCharacters(longest);
    step = tutorialActive ? TutorialStep::InsertMagazine : TutorialStep::Inactive;
    if (controller) {
        shotHandle_ = controller->ShotFired.Add([this](vk::Vec3, vk::Vec3) { HandleShotFired(); });
        attachedWeapon_ = controller;
    }
    // Steps that are already satisfied are skipped before anything is shown: with a magazine
    // seated and an empty chamber, the first text is the one about chambering a round.
    EvaluateStep();
}

void GameplayTutorialOverlay::SetHotspotIndicators(HotspotIndicator* slideRelease, HotspotIndicator* magazineRelease)
{
    slideReleaseIndicator = slideRelease;
    magazineReleaseIndicator = magazineRelease;
    // Applies the current step to the new indicators now instead of at the next Update.
    UpdateHotspotOutlines();
}

void GameplayTutorialOverlay::SetRoundCompleteCallback(std::function<void()> callback)
{
    requestRoundComplete = std::move(callback);
    // Covers a callback that arrives after the closing message has run out. By then tutorialActive
    // is false and Update no longer calls EvaluateStep, so nothing else would repeat the request.
    // While the message is still showing, EvaluateStep makes the request itself when it ends.
    if (step == TutorialStep::Complete && UnscaledNow() >= completionMessageUntil && weaponState &&
        weaponState->IsRoundComplete())
        RequestRoundCompletionOnce();
}

bool GameplayTutorialOverlay::ShouldDelayRoundCompletion() const
{
    // Also holds while the closing message is up, because tutorialActive stays true until that
    // message has run out. It is false as long as the round itself is not complete.
    return tutorialActive && !completionRequested && weaponState && weaponState->IsRoundComplete();
}

void GameplayTutorialOverlay::Update()
{
    // Once the round is over (its time ran out, say) the result owns the screen.
    if (RuntimeBootstrap::roundState.roundCompleteSequenceActive)
        ShowMessage("");
    else if (tutorialActive)
        EvaluateStep();
    else
        ShowMessage("");
    UpdateHotspotOutlines();
}

void GameplayTutorialOverlay::OnDestroy()
{
    DetachShotHandler();
    // The indicator is a separate object, and after this no Update would clear an outline that was
    // left on.
    if (HotspotIndicator* magazine = magazineReleaseIndicator.Get())
        magazine->outlined = false;
}

void GameplayTutorialOverlay::UpdateHotspotOutlines()
{
    // No step asks for the slide release; the magazine release is the last thing the tutorial asks for.
    const bool asking = tutorialActive && !RuntimeBootstrap::roundState.roundCompleteSequenceActive;
    if (HotspotIndicator* slide = slideReleaseIndicator.Get())
        slide->outlined = false;
    if (HotspotIndicator* magazine = magazineReleaseIndicator.Get())
        magazine->outlined = asking && step == TutorialStep::PressMagazineRelease;
}

void GameplayTutorialOverlay::HandleShotFired()
{
    if (!tutorialActive)
        return;
    // A player who shoots before settling on the front sight has gone past that step: waiting for the
    // hold would keep the round from ever ending.
    if (step == TutorialStep::FireFirstShot || step == TutorialStep::EnterFrontSightAim) {
        // EvaluateStep below may move on in the same call: if this shot left both magazine and
        // chamber empty, the panel goes straight to the text about leaving the aiming view.
        step = TutorialStep::WaitForLastShot;
    } else if (step == TutorialStep::WaitForLastShot && weaponState) {
        // The same condition as in CanAdvance: either the round is complete, possibly with
        // cartridges left, or both magazine and chamber are empty. Keep the two in step.
        if (weaponState->IsRoundComplete() || (weaponState->MagazineRounds() <= 0 && weaponState->ChamberRounds() <= 0))
            step = TutorialStep::ReturnToOperateAfterLastShot;
    }
    EvaluateStep();
}

bool GameplayTutorialOverlay::CanAdvance() const
{
    const WeaponState* state = weaponState.Get();
    switch (step) {
    case TutorialStep::InsertMagazine:
        return state && state->HasMagazine();
    case TutorialStep::ChamberFirstRound:
        return state && state->ChamberRounds() > 0;
    case TutorialStep::ReturnToAim:
        // Without a gesture input the gun counts as already in aiming view, so this step passes.
        // ReturnToOperateAfterLastShot treats the same missing reference the other way and waits.
        return !gestureInput || !gestureInput->IsGunRotated();
    case TutorialStep::EnterFrontSightAim:
        return weaponView && weaponView->IsTipControlTouchHeld();
    case TutorialStep::WaitForLastShot:
        // An empty magazine alone is not enough, since one more round may still be in the chamber.
        return state && (state->IsRoundComplete() || (state->MagazineRounds() <= 0 && state->ChamberRounds() <= 0));
    case TutorialStep::ReturnToOperateAfterLastShot:
        return gestureInput && gestureInput->IsGunRotated();
    case TutorialStep::PressMagazineRelease:
        return state && !state->HasMagazine();
    case TutorialStep::FireFirstShot: // only a shot moves it on
    case TutorialStep::Complete:
    case TutorialStep::Inactive:
        break;
    }
    return false;
}

const char* GameplayTutorialOverlay::StepMessage() const
{
    const WeaponState* state = weaponState.Get();
    // Without a weapon state the rounds cannot be checked, and the ordinary "Magazine is empty"
    // text is used.
    if (step == TutorialStep::ReturnToOperateAfterLastShot && state &&
        (state->MagazineRounds() > 0 || state->ChamberRounds() > 0))
        return desktopTexts_ ? "Round complete. Drag right to enter operation mode."
                             : "Round complete. Swipe right to enter operation mode.";
    return MessageFor(step, desktopTexts_);
}

void GameplayTutorialOverlay::EvaluateStep()
{
    // One call can pass several steps. The longest run starts at InsertMagazine: four advances
    // reach FireFirstShot, and the fifth pass shows its text and returns. Six passes therefore
    // suffice, and the bound keeps the loop finite if steps are added.
    for (int pass = 0; pass < 6; ++pass) {
        if (step == TutorialStep::Complete) {
            if (UnscaledNow() < completionMessageUntil) {
                ShowMessage(StepMessage());
                return;
            }
            // The flag and the stored preference are cleared before the round is ended, so the
            // callback already finds the tutorial inactive and ShouldDelayRoundCompletion false.
            tutorialActive = false;
            RuntimeBootstrap::SetGameplayTutorialEnabled(false);
            ShowMessage("");
            // Does nothing if the round is not complete yet, for instance when the magazine was
            // emptied and dropped with shots still left in the round. The round is then no longer
            // held back by the tutorial.
            RequestRoundCompletionOnce();
            return;
        }
        if (!CanAdvance()) {
            ShowMessage(StepMessage());
            return;
        }
        // The last step leaves through CompleteTutorial and not through the increment below,
        // because Complete needs its end time set along with it.
        if (step == TutorialStep::PressMagazineRelease) {
            CompleteTutorial();
            return;
        }
        // Relies on the enum's values being consecutive and in playing order: EnterFrontSightAim,
        // 4, becomes FireFirstShot, 5. A new step has to be inserted at its place in that order.
        step = static_cast<TutorialStep>(static_cast<std::int32_t>(step) + 1);
    }
}

void GameplayTutorialOverlay::CompleteTutorial()
{
    if (!tutorialActive)
        return;
    step = TutorialStep::Complete;
    // Finishing at 100 seconds keeps the message up until 105. EvaluateStep compares against this
    // time on later calls, so Update has to keep running for the tutorial to switch itself off.
    completionMessageUntil = static_cast<float>(UnscaledNow() + CompletionMessageSeconds);
    ShowMessage(StepMessage());
}

void GameplayTutorialOverlay::RequestRoundCompletionOnce()
{
    // A request that fails here leaves completionRequested false, so a later one can still succeed
    // once the callback is set.
    if (completionRequested || !weaponState || !weaponState->IsRoundComplete() || !requestRoundComplete)
        return;
    // Set before the call, so that a callback leading back into this class cannot request the end
    // a second time.
    completionRequested = true;
    requestRoundComplete();
}

void GameplayTutorialOverlay::ShowMessage(std::string_view message)
{
    message = TrimView(message);
    // The label is written only when the text changes, although this runs on every Update.
    if (message != currentMessage) {
        if (vk::Text* text = tutorialText.Get())
            text->text = message;
        currentMessage = message;
    }
    // Checked even when the text is unchanged, so a panel that was switched on or off elsewhere is
    // brought back in line with the message.
    if (vk::SceneObject* panel = panelRoot.Get()) {
        const bool show = !currentMessage.empty();
        if (panel->activeSelf() != show)
            panel->SetActive(show);
    }
}

void GameplayTutorialOverlay::DetachShotHandler()
{
    // The handle belongs to the controller it was added to, which is why that one is remembered
    // apart from the weapon reference. If it is gone there is nothing to remove, and clearing both
    // fields makes a second call harmless.
    if (WeaponController* controller = attachedWeapon_.Get())
        controller->ShotFired.Remove(shotHandle_);
    attachedWeapon_ = nullptr;
    shotHandle_ = 0;
}

double GameplayTutorialOverlay::UnscaledNow() const { return time().unscaledTime; }

} // namespace velkaro
