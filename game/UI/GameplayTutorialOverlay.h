#pragma once
// GameplayTutorialOverlay walks a first-time player through one cycle of operating the pistol during a
// real round: seat the magazine, chamber, return to aim, settle on the front sight, fire, shoot the
// magazine empty, turn the gun side-on and drop the magazine. Each step shows one instruction in the
// panel at the top of the screen and advances only by watching the weapon state, the gestures and the
// gun view. While it runs it holds back the end of the round; once finished it switches itself off for
// good (the stored tutorial preference) and ends the round through the session's callback.
//
// Added to the heads-up display's root by BuildGameplayTutorialOverlay at round start and destroyed with
// the display. References are not owned; a missing one keeps the steps that need it waiting.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vk {
class SceneObject;
class Text;
} // namespace vk

namespace velkaro {

class WeaponController;
class WeaponState;
class RangeGestureInput;
class WeaponView;
class HotspotIndicator;

enum class TutorialStep : std::int32_t {
    Inactive = 0,
    InsertMagazine = 1,
    ChamberFirstRound = 2,
    ReturnToAim = 3,
    EnterFrontSightAim = 4,
    FireFirstShot = 5,
    WaitForLastShot = 6,
    ReturnToOperateAfterLastShot = 7,
    PressMagazineRelease = 8,
    Complete = 9,
};

class GameplayTutorialOverlay : public vk::Component {
public:
    static constexpr float CompletionMessageSeconds = 5;

    // Moves the shot handler to `controller`, takes all references and starts over from the first step
    // when the tutorial preference is on (else stays Inactive); evaluates the step at once.
    void Configure(WeaponController* controller, WeaponState* state, RangeGestureInput* gestures, WeaponView* view,
                   vk::SceneObject* panel, vk::Text* label);
    // The display's release-hotspot overlays: the one whose control a step asks for is outlined
    // while that step waits.
    void SetHotspotIndicators(HotspotIndicator* slideRelease, HotspotIndicator* magazineRelease);
    // The session's RequestRoundComplete. Called when the tutorial has already finished and the round is
    // complete, it ends the round at once.
    void SetRoundCompleteCallback(std::function<void()> callback);

    bool IsTutorialActive() const { return tutorialActive; }
    // The session does not end the round on a shot while this holds.
    bool ShouldDelayRoundCompletion() const;
    TutorialStep Step() const { return step; }
    const std::string& CurrentMessage() const { return currentMessage; }

    void HandleShotFired();

    void Update() override;
    void OnDestroy() override;

    // The text shown while waiting in `step` (empty where the panel is hidden): the phone's, or with
    // `desktop` the same instruction in the desktop's controls (mouse, Space, J).
    static const char* MessageFor(TutorialStep step, bool desktop = false);

private:
    void EvaluateStep();
    // Whether `step`'s condition to move on holds now.
    bool CanAdvance() const;
    // MessageFor the current step, told as the gun stands: a round's shot budget can run out with
    // rounds still in the gun, where "Magazine is empty" would be false.
    const char* StepMessage() const;
    void CompleteTutorial();
    void RequestRoundCompletionOnce();
    void ShowMessage(std::string_view message);
    void DetachShotHandler();
    void UpdateHotspotOutlines();
    double UnscaledNow() const;

    vk::Ref<WeaponController> weapon;
    vk::Ref<WeaponState> weaponState;
    vk::Ref<RangeGestureInput> gestureInput;
    vk::Ref<WeaponView> weaponView;
    vk::Ref<vk::SceneObject> panelRoot;
    vk::Ref<vk::Text> tutorialText;
    vk::Ref<HotspotIndicator> slideReleaseIndicator, magazineReleaseIndicator;
    TutorialStep step = TutorialStep::Inactive;
    std::string currentMessage;
    bool tutorialActive = false;
    bool completionRequested = false;
    float completionMessageUntil = 0;
    std::function<void()> requestRoundComplete;

    bool desktopTexts_ = false; // the desktop's wording (PlatformState::desktopControls)
    vk::Ref<WeaponController> attachedWeapon_;
    vk::EventHandle shotHandle_ = 0;
};

} // namespace velkaro
