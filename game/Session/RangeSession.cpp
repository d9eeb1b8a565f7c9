#include "Session/RangeSession.h"

#include "Camera/CameraRig.h"
#include "Camera/CameraRigBuilder.h"
#include "Content/DrillCatalog.h"
#include "Content/LevelCatalog.h"
#include "Content/Preferences.h"
#include "Content/RoundRules.h"
#include "Content/ShotLaunchTemplate.h"
#include "Content/TargetDefinition.h"
#include "Content/TimeProfiles.h"
#include "Content/WeaponCatalog.h"
#include "Content/WeaponDefinition.h"
#include "History/PlinkingSummaryText.h"
#include "History/RoundHistory.h"
#include "History/RoundHistorySave.h"
#include "History/RoundHistorySnapshot.h"
#include "Input/AimSolver.h"
#include "Input/RangeGestureInput.h"
#include "Input/SensorInputService.h"
#include "Input/VolumeButtonInput.h"
#include "Menu/MainMenu.h"
#include "Range/PlinkingSummaries.h"
#include "Range/RangeEnvironmentBuilder.h"
#include "Range/ShotEffectWarmUp.h"
#include "Session/DebugSightPreset.h"
#include "Session/InitialMenuPresenter.h"
#include "Session/RangeStartup.h"
#include "Session/RoundShotTimer.h"
#include "Session/RuntimeBootstrap.h"
#include "Session/WeaponRoundRules.h"
#include "Targets/HitIndex.h"
#include "Targets/HitSizing.h"
#include "Targets/HitSurface.h"
#include "Targets/ScoreSystem.h"
#include "Targets/Target.h"
#include "UI/GameplayHud.h"
#include "UI/GameplayTutorialOverlay.h"
#include "UI/HudWidgets.h"
#include "UI/PlinkingTargetGrid.h"
#include "UI/StartupComponents.h"
#include "UI/TargetMagnifierCameras.h"
#include "UI/TargetMagnifierUi.h"
#include "UI/TargetMagnifierView.h"
#include "Weapons/BallisticsSystem.h"
#include "Weapons/WeaponAudio.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponHaptics.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {

namespace {

std::shared_ptr<RangeSessionContext>& SessionContext()
{
    static std::shared_ptr<RangeSessionContext> context;
    return context;
}

// Per-round handles the closures share: the untimed plinking back button and whether it ends the round.
struct UntimedPlinkingBackButton {
    vk::Ref<vk::Button> button;
    vk::Ref<vk::Text> label;
    bool canEndRound = false;
};
std::shared_ptr<UntimedPlinkingBackButton>& BackButtonState()
{
    static std::shared_ptr<UntimedPlinkingBackButton> back;
    return back;
}

vk::EventHandle& RoundShotHandle()
{
    static vk::EventHandle handle = 0;
    return handle;
}

// A dry-fire press spends the round's budget as a shot does.
vk::EventHandle& RoundDryFireHandle()
{
    static vk::EventHandle handle = 0;
    return handle;
}

// How long "Cease Firing - Target Complete!" stands before a plinking round's result.
constexpr double CeaseFireCallSeconds = 2.5;

// Every target of a one-target level (the watermelon) is down: nothing is left to shoot at, and the
// cease-fire call says so.
bool& RangeTargetsDown()
{
    static bool down = false;
    return down;
}

// The last shot of the budget opens the result while its bullet is still in flight; should that bullet
// burst the melon, the result is laid out again as the line of a target that is gone.
vk::Routine CompleteRoundWhenTargetsAreDown(std::vector<vk::Ref<Target>> targets)
{
    for (;;) {
        co_await vk::NextFrame();
        if (!state.round.gameStarted)
            co_return;
        bool standing = false;
        for (const vk::Ref<Target>& target : targets)
            standing = standing || (target && target->gameObject()->activeInHierarchy());
        if (standing)
            continue;
        RangeTargetsDown() = true;
        if (!state.round.roundCompleteSequenceActive)
            RequestRoundComplete();
        else if (IsRoundCompletePanelVisible())
            ShowRoundComplete();
        co_return;
    }
}

// The lone target of the round as one summary entry: its name, its hits and the points of one hit.
std::vector<PlinkingTargetSummary> GoneTargetSummary(const RangeSessionContext* context)
{
    PlinkingTargetSummary summary;
    const auto target = GetResolvedGameplayTargetDefinition();
    summary.label = target ? target->displayName : "Target";
    summary.pointsPerHit = std::max(target ? target->flatScore : 1, 1);
    const ScoreSystem* scores = context ? context->scoreSystem.Get() : nullptr;
    summary.hitCount = scores ? static_cast<int>(scores->hitPositions.size()) : 1;
    return {summary};
}

vk::Routine ShowRoundCompleteAfterCeaseFire()
{
    co_await vk::WaitForSecondsRealtime(CeaseFireCallSeconds);
    if (!state.round.gameStarted || !state.round.roundCompleteSequenceActive)
        co_return;
    if (vk::SceneObject* ceaseFire = state.hud.ceaseFireOverlay.Get())
        ceaseFire->SetActive(false);
    ShowRoundComplete();
}
float Now() { return static_cast<float>(CurrentScene().time().time); }

void DetachShotHandlers(RangeSessionContext& context)
{
    if (WeaponController* weapon = context.weapon.Get()) {
        weapon->ShotFired.Remove(RoundShotHandle());
        weapon->DryFire.Remove(RoundDryFireHandle());
    }
    RoundShotHandle() = RoundDryFireHandle() = 0;
    context.roundShotHandler = nullptr;
}

void StopRoundTimer(RangeSessionContext& context)
{
    if (context.roundTimerRoutine == 0)
        return;
    if (RoundCompleteRunner* runner = state.hud.roundCompleteRunner.Get())
        runner->StopRoutine(context.roundTimerRoutine);
    context.roundTimerRoutine = 0;
}

bool IsUntimedPlinkingRound()
{
    return IsTimedPlinkingLevel(state.selection.activeLevelDefinition.get()) && GetLevelTimeLimitSeconds() <= 0.1f;
}

void RefreshUntimedPlinkingBackButton()
{
    auto back = BackButtonState();
    if (!back)
        return;
    vk::Button* button = back->button.Get();
    if (!button)
        return;
    button->onClick.Clear();
    if (back->canEndRound) {
        if (vk::Text* label = back->label.Get())
            label->text = "End";
        button->onClick.Add([] { RequestRoundComplete(); });
    } else {
        if (vk::Text* label = back->label.Get())
            label->text = "Back";
        button->onClick.Add([] { EndRange(); });
    }
}

int CurrentScore(const RangeSessionContext& context)
{
    const ScoreSystem* score = context.scoreSystem.Get();
    return score ? score->Score : 0;
}

// The score is credited when a bullet lands, frames after the shot that fired it: watched every frame,
// "End" appears with the hit that makes the score positive (a check on each shot would lag one shot
// behind, and a single scoring shot would leave "Back", which throws the round away). Runs on the
// display's RoundCompleteRunner and dies with it.
vk::Routine WatchUntimedPlinkingScore(std::weak_ptr<RangeSessionContext> weak, std::shared_ptr<UntimedPlinkingBackButton> back)
{
    for (;;) {
        {
            const auto context = weak.lock();
            if (!context || !state.round.gameStarted || back != BackButtonState())
                co_return;
            if (!state.round.roundCompleteSequenceActive && CurrentScore(*context) > 0) {
                back->canEndRound = true;
                RefreshUntimedPlinkingBackButton();
                co_return;
            }
        }
        co_await vk::NextFrame();
    }
}

void DestroyAllCameraRigs()
{
    vk::Scene& scene = CurrentScene();
    if (vk::SceneObject* rig = state.scene.activeCameraRig.Get())
        scene.DestroyImmediate(rig);
    state.scene.activeCameraRig = nullptr;
    for (CameraRig* rig : scene.FindObjectsOfType<CameraRig>(true))
        scene.DestroyImmediate(rig->gameObject());
}

// What the steps of StartRange hand on to each other: the round's world, weapon, rig and display.
struct RoundStart {
    RangeSessionContext& context;
    bool calibration = false; // a sight calibration round: no clock, no dispersion, the aim pinned on the target
    vk::Scene& scene;
    vk::SceneObject* range = nullptr;
    std::shared_ptr<WeaponDefinition> definitionRef;
    const WeaponDefinition* definition = nullptr;
    ShotLaunchTemplate launch;
    vk::AudioSource* audioSource = nullptr;
    CameraRigBuildResult rig;
    vk::Camera* mainCamera = nullptr;
    MagnifierCamera targetMagnifier, sightMagnifier;
    vk::SceneObject* hud = nullptr;
    GameplayTutorialOverlay* tutorial = nullptr;

    WeaponState* weaponState() const { return context.weaponState.Get(); }
    WeaponController* controller() const { return context.weapon.Get(); }
    vk::Transform* gun() const { return rig.gun ? &rig.gun->transform() : nullptr; }
    vk::Transform* cameraPivot() const { return rig.cameraPivot ? &rig.cameraPivot->transform() : nullptr; }
};

// A clean, running world: gravity, unscaled time and sound back on, no pause left over.
void ResetWorld(RoundStart& start)
{
    RangeSessionContext& context = start.context;
    CurrentEngine().physics().SetGravity({0, -9.81f, 0});
    ApplyAppScreenOrientationLock();
    start.scene.time().timeScale = 1;
    vk::AudioListener::SetPause(start.scene, false);
    context.gameplayPauseOverlay = nullptr;
    context.gameplayPauseActive = false;
    context.roundCompleteAwaitsResume = false;
    state.round.gameStarted = true;
    SetCalibrationRoundRunning(start.calibration);
    if (!start.calibration)
        ApplyActiveDrillDistance(); // a drill is shot at its own distance
}

// The volume keys fire from now on; the presentation follows the chosen orientation.
void CaptureTriggerInput(const RoundStart& start)
{
    const RangeSessionContext& context = start.context;
    SetVolumeTriggerCapture(true);
    const bool inverted = state.preferences.gameplayScreenOrientationMode == GameplayScreenOrientationMode::Inverted;
    if (VolumeButtonInput* input = context.input.Get())
        input->presentationInverted = inverted;
    if (RangeGestureInput* gestures = context.gestureInput.Get())
        gestures->presentationInverted = inverted;
    ConfigureSensorInput(context.sensor.Get());
}

// Nothing of the menu or an earlier round stays. The start may come from a button of the menu itself,
// so the menu is switched off now and goes at the end of the frame.
void ClearPreviousScreens(RoundStart& start)
{
    CloseMenu();
    if (vk::SceneObject* hud = state.scene.activeHud.Get()) {
        hud->SetActive(false);
        start.scene.Destroy(hud);
    }
    state.scene.activeHud = nullptr;
    DestroyAllCameraRigs();
    // Everything the round builds hangs under one root, so ending the round is one destroy.
    start.range = start.scene.CreateObject("RangeRuntime");
    state.scene.activeRange = start.range;
}

// Score, summaries and hole numbers start afresh. A course of plates has no group to measure: marked
// off-target up front, its score never reports one.
void ResetScores(const RoundStart& start)
{
    if (ScoreSystem* scoreSystem = start.context.scoreSystem.Get()) {
        scoreSystem->ResetScore();
        if (IsTimedPlinkingLevel(state.selection.activeLevelDefinition.get()))
            scoreSystem->RegisterOffTargetShot();
    }
    ResetPlinkingTargetSummaries();
    HitIndex::Reset();
}

// The weapon: every round begins with the player inserting the magazine; a calibration round begins
// loaded, since it is about the sights and not the manual of arms. Dry-fire practice (never for the
// calibration, which needs holes) hands out training magazines.
void ArmWeapon(RoundStart& start)
{
    start.definitionRef = GetActiveWeaponDefinition();
    start.definition = start.definitionRef.get();
    const bool dryFire = !start.calibration && IsDryFireEnabled();
    if (WeaponController* controller = start.controller())
        controller->SetDryFireRecockSeconds(dryFire && IsDryFireRecockEnabled() ? DryFireRecockSeconds : 0);
    if (WeaponState* weaponState = start.weaponState()) {
        weaponState->trainingMagazine = dryFire;
        weaponState->ConfigureWeapon(start.definition);
        ApplyLevelRoundRulesToWeaponState(weaponState, state.selection.activeLevelDefinition.get(), start.definition);
        weaponState->ResetWeapon();
        if (!start.calibration)
            weaponState->TryEjectMagazine();
        else if (!weaponState->HasMagazine())
            weaponState->TryInsertFreshMagazine();
        bool ejected = false;
        weaponState->RackSlide(ejected);
    }
}

// The round's ammunition, built once: every shot launches from it, and holes and ring edges are sized
// for its bullet before the targets that use them are built.
void LoadAmmunition(RoundStart& start)
{
    start.launch = ShotLaunchTemplate::For(start.definition ? start.definition->ballistics.get() : nullptr);
    HitSizing::Configure(start.launch);
}

// The menu comes back at the distance the round was really shot at: a distance beyond the range's
// farthest stand is clamped, a course stands at the mean distance of its targets.
void KeepPlacedDistanceForTheMenu() { SelectTargetDistance(state.range.targetDistance); }

// The camera rig with the gun, and the shared sound source the weapon's sounds play from.
void BuildRig(RoundStart& start)
{
    start.audioSource = WeaponAudio::BuildSharedSource(&start.range->transform());
    start.rig = BuildCameraRig(start.context.aim.Get(), start.controller(), start.definition, nullptr, GetCameraRigSettings());
    if (start.rig.root)
        start.rig.root->transform().SetParent(&start.range->transform(), true);
    state.scene.activeCameraRig = start.rig.root;
    start.mainCamera = vk::Camera::main(start.scene);
}

// The controller, armed for this round: it fires from this rig's muzzle.
void ArmController(const RoundStart& start)
{
    const RangeSessionContext& context = start.context;
    if (WeaponController* controller = start.controller()) {
        controller->Configure(context.input.Get(), context.gestureInput.Get(), start.weaponState(),
                              start.rig.muzzle ? &start.rig.muzzle->transform() : nullptr,
                              GetWeaponFireCooldown(start.definition, state.catalog.activeConfig.get()));
        controller->ApplyWeaponDefinition(start.definition, state.catalog.activeConfig.get());
        controller->SetShotDispersionEnabled(!start.calibration);
        controller->SetEnabled(true);
    }
}

// Gestures on this round's gun, which starts turned side-on for loading.
void ConfigureGestures(const RoundStart& start)
{
    const RangeSessionContext& context = start.context;
    if (RangeGestureInput* gestures = context.gestureInput.Get()) {
        gestures->Configure(context.sensor.Get(), context.aim.Get(), start.gun(), start.mainCamera);
        gestures->ApplyWeaponHotspotProfile(start.definition ? start.definition->hotspots.get() : nullptr);
        gestures->SetRotationSide(GunSide::Right);
        gestures->SetGunRotated(true, false);
        gestures->allowRotateAnywhere = !start.calibration;
        WeaponState* weaponState = start.weaponState();
        gestures->SetSlideLocked(weaponState && weaponState->IsSlideLocked());
    }
}

// Whatever was built without a material (a missing model asset) is drawn plainly rather than not at all.
void ApplyRoundFallbackMaterials(const RoundStart& start)
{
    if (start.rig.root)
        ApplyFallbackMaterials(start.rig.root);
    ApplyFallbackMaterials(start.range);
}

// The magnifier's cameras look at the target (and, when calibrating, along the sights).
void BuildMagnifierCameras(RoundStart& start)
{
    if (vk::SceneObject* target = state.range.activeTargetTransform.Get()) {
        start.targetMagnifier = BuildTargetCamera(start.range, target);
        if (start.calibration)
            start.sightMagnifier = BuildSightCamera(start.range, start.mainCamera);
    }
}

// Sounds, shot resolution, the gun's view and vibration for this weapon, then the sights zeroed on this
// round's target.
void ConfigureWeaponComponents(const RoundStart& start)
{
    const RangeSessionContext& context = start.context;
    WeaponController* controller = start.controller();
    if (WeaponAudio* audio = context.weaponAudio.Get())
        audio->ConfigureForWeapon(controller, start.audioSource, start.definition);
    if (BallisticsSystem* ballistics = context.ballistics.Get())
        ballistics->Configure(controller, start.definition, &start.launch);
    WeaponView* view = context.weaponView.Get();
    if (view) {
        view->ApplyWeaponDefinition(start.definition);
        view->Configure(controller, start.weaponState(), start.gun(),
                        start.rig.gunMount ? &start.rig.gunMount->transform() : nullptr, context.gestureInput.Get(),
                        context.sensor.Get());
    }
    if (WeaponHaptics* haptics = context.weaponHaptics.Get()) {
        haptics->ApplyWeaponDefinition(start.definition);
        haptics->Configure(controller);
    }
    if (view && state.range.activeTargetTransform)
        view->LoadCalibrationFromPrefs(GetSightZeroPoint());
    // Recentering (the start-up settling, RESET VIEW) puts the zeroed sights on this round's target.
    if (AimSolver* aim = context.aim.Get()) {
        if (start.rig.cameraPivot && state.range.activeTargetTransform)
            aim->SetRestAimToward(start.rig.cameraPivot->transform().position(), GetSightZeroPoint());
        else
            aim->restAngles = {0, 0};
    }
}

// What the first shot and hit would make ready in their own frames is made ready now.
void WarmUpFirstShot(const RoundStart& start)
{
    const vk::SceneObject* target = state.range.activeTargetTransform.Get();
    velkaro::WarmUpShotEffects(start.scene, start.context.weaponView.Get(), start.context.weaponAudio.Get(),
                               target ? target->layer() : 0);
}

// A calibration round pins the aim on the target; any other round frees it again. Then the view settles
// once the sensors have warmed up.
void SettleAim(const RoundStart& start)
{
    const RangeSessionContext& context = start.context;
    WeaponView* view = context.weaponView.Get();
    ApplyDebugPreset(start.calibration, context.aim.Get(), start.cameraPivot(), view, context.gestureInput.Get());
    vk::SceneObject* startupObject = start.scene.CreateObject("RangeStartup", &start.range->transform());
    startupObject->AddComponent<RangeStartup>()->Configure(context.sensor.Get(), context.aim.Get(), nullptr,
                                                           start.cameraPivot(), context.gestureInput.Get(),
                                                           start.mainCamera, view);
}

// The heads-up display and its pause screen.
void BuildHud(RoundStart& start)
{
    const RangeSessionContext& context = start.context;
    start.hud = BuildGameplayHud(context.root.Get(), context.scoreSystem.Get(), start.weaponState(), nullptr,
                                 start.controller(), context.gestureInput.Get(), context.weaponView.Get(),
                                 [] { RequestGameplayPause(); }, start.targetMagnifier.camera,
                                 start.targetMagnifier.texture, start.sightMagnifier.camera,
                                 start.sightMagnifier.texture, !start.calibration, state.range.activeTargetTransform.Get(),
                                 HudRoundSettings{
                                     .presentationInverted = state.preferences.gameplayScreenOrientationMode ==
                                                             GameplayScreenOrientationMode::Inverted,
                                     .graphicsQuality = state.preferences.graphicsQualityMode,
                                     .calibration = start.calibration,
                                     .timedPlinking = IsTimedPlinkingLevel(state.selection.activeLevelDefinition.get()),
                                     .scoredTarget = state.range.activeTargetTransform.Get(),
                                 });
    state.scene.activeHud = start.hud;
    if (TargetMagnifierView* magnifier = state.magnifier.magnifierView.Get())
        magnifier->hudRoot = start.hud;
    start.tutorial = start.hud ? start.hud->GetComponent<GameplayTutorialOverlay>() : nullptr;
    BuildGameplayPauseUi();
}

// How the round ends: the tutorial ends it itself once it has walked the player through the last shot;
// otherwise the shot that spends the budget completes it, unless the tutorial still has steps to show.
void WireRoundCompletion(const RoundStart& start)
{
    RangeSessionContext& context = start.context;
    StopRoundTimer(context);
    DetachShotHandlers(context);
    if (start.tutorial)
        start.tutorial->SetRoundCompleteCallback([] { RequestRoundComplete(); });
    state.round.roundCompleteSequenceActive = false;
    state.round.activeRoundCompletedByRules = false;

    // Every shot is timed from the round's clock, or from the gun's first ready moment without one; the
    // timer hears each shot before the handler below may complete the round with it.
    BuildRoundShotTimer(start.range, context, !start.calibration && GetLevelTimeLimitSeconds() > 0.1f);

    if (WeaponController* controller = start.controller()) {
        context.roundShotHandler = [weaponRef = vk::Ref<WeaponState>(start.weaponState()),
                                    tutorialRef = vk::Ref<GameplayTutorialOverlay>(start.tutorial)](vk::Vec3, vk::Vec3) {
            WeaponState* s = weaponRef.Get();
            const GameplayTutorialOverlay* t = tutorialRef.Get();
            if (s && s->IsRoundComplete() && !state.round.roundCompleteSequenceActive && !(t && t->ShouldDelayRoundCompletion()))
                RequestRoundComplete();
        };
        RoundShotHandle() = controller->ShotFired.Add(context.roundShotHandler);
        RoundDryFireHandle() = controller->DryFire.Add([handler = context.roundShotHandler] { handler(vk::Vec3(0), vk::Vec3(0)); });
    }
}

// Untimed plinking: "Back" until a hit has scored, then "End".
void WireUntimedPlinkingBackButton(const RoundStart& start, const std::shared_ptr<RangeSessionContext>& contextPtr)
{
    BackButtonState() = nullptr;
    if (!IsUntimedPlinkingRound() || !start.hud)
        return;
    vk::Transform* buttonTransform = start.hud->transform().Find("HudSafeArea/HudContentRoot/BottomBar/BackButton");
    if (!buttonTransform)
        return;
    auto back = std::make_shared<UntimedPlinkingBackButton>();
    back->button = buttonTransform->gameObject().GetComponent<vk::Button>();
    if (vk::Transform* labelTransform = buttonTransform->Find("Label"))
        back->label = labelTransform->gameObject().GetComponent<vk::Text>();
    back->canEndRound = CurrentScore(start.context) > 0;
    BackButtonState() = back;
    RefreshUntimedPlinkingBackButton();
    if (RoundCompleteRunner* runner = state.hud.roundCompleteRunner.Get(); runner && !back->canEndRound)
        runner->StartRoutine(WatchUntimedPlinkingScore(contextPtr, back));
}

// The round's time profile and clock; a level built around one reactive target also ends when it is
// down, whatever is left of the budget.
void StartTimer(const RoundStart& start)
{
    RangeSessionContext& context = start.context;
    state.round.activeRoundTimeProfileLabel = FormatTimeProfileLabel(GetActiveTimeProfile(state.selection.activeLevelDefinition.get()));
    state.round.activeRoundStartedAtTime = Now();
    const float limit = GetLevelTimeLimitSeconds();
    if (!start.calibration && limit > 0.1f) {
        state.round.activeRoundUsesTimer = true;
        state.round.activeRoundTimeLimitSeconds = limit;
        state.round.activeRoundTimeRemainingSeconds = limit;
        if (RoundCompleteRunner* runner = state.hud.roundCompleteRunner.Get())
            context.roundTimerRoutine = runner->StartRoutine(RunTimedRound(limit));
    } else {
        state.round.activeRoundUsesTimer = false;
        state.round.activeRoundTimeLimitSeconds = 0;
        state.round.activeRoundTimeRemainingSeconds = 0;
    }

    RangeTargetsDown() = false;
    if (vk::SceneObject* target = state.range.activeTargetTransform.Get();
        target && !start.calibration && FindLevelReactiveTarget(state.selection.activeLevelDefinition.get()))
        if (RoundCompleteRunner* runner = state.hud.roundCompleteRunner.Get()) {
            std::vector<Target*> found;
            target->GetComponentsInChildren<Target>(found, true);
            if (!found.empty())
                runner->StartRoutine(CompleteRoundWhenTargetsAreDown({found.begin(), found.end()}));
        }
}

// The result panel's button leads back to the menu.
void WireResultMenuButton()
{
    if (vk::Button* menuButton = state.hud.roundCompleteMenuButton.Get()) {
        menuButton->onClick.Clear();
        menuButton->onClick.Add([] { EndRange(); });
    }
}

} // namespace

void SetSessionContext(std::shared_ptr<RangeSessionContext> context) { SessionContext() = std::move(context); }
const std::shared_ptr<RangeSessionContext>& CurrentSessionContext() { return SessionContext(); }

void SetVolumeTriggerCapture(bool enabled)
{
    if (VolumeButtonInput* input = state.scene.volumeInputBridge.Get())
        input->SetVolumeCaptureEnabled(enabled);
}

bool IsGameplayPaused()
{
    const auto& context = SessionContext();
    return context && context->gameplayPauseActive;
}

void StartRange(const std::shared_ptr<RangeSessionContext>& contextPtr)
{
    if (state.round.gameStarted || !contextPtr)
        return;
    SetSessionContext(contextPtr);
    RoundStart start{.context = *contextPtr, .calibration = state.selection.debugSightAdjustActive, .scene = CurrentScene()};

    // The order matters: the weapon is armed before the rig reads its definition, hits are sized before
    // the targets are built, the target exists before the magnifier and the sights look at it, and the
    // display exists before the clock and the completion rules wire into it.
    ResetWorld(start);
    CaptureTriggerInput(start);
    ClearPreviousScreens(start);
    ResetScores(start);
    ArmWeapon(start);
    LoadAmmunition(start);
    BuildEnvironment(start.range); // room, lights and the target
    KeepPlacedDistanceForTheMenu();
    BuildRig(start);
    ArmController(start);
    ConfigureGestures(start);
    ApplyRoundFallbackMaterials(start);
    BuildMagnifierCameras(start);
    ConfigureWeaponComponents(start);
    WarmUpFirstShot(start);
    SettleAim(start);
    BuildHud(start);
    WireRoundCompletion(start);
    WireUntimedPlinkingBackButton(start, contextPtr);
    StartTimer(start);
    WireResultMenuButton();
}

vk::Routine RunTimedRound(float limitSeconds)
{
    const float start = Now();
    while (state.round.gameStarted && !state.round.roundCompleteSequenceActive) {
        const float remaining = std::max(limitSeconds - (Now() - start), 0.0f);
        state.round.activeRoundTimeRemainingSeconds = remaining;
        if (remaining <= 0)
            break;
        co_await vk::NextFrame();
    }
    state.round.activeRoundTimeRemainingSeconds = std::max(state.round.activeRoundTimeRemainingSeconds, 0.0f);
    if (auto context = SessionContext())
        context->roundTimerRoutine = 0;
    if (state.round.gameStarted && !state.round.roundCompleteSequenceActive)
        RequestRoundComplete();
}

void RequestRoundComplete()
{
    if (state.round.roundCompleteSequenceActive)
        return;
    const auto context = SessionContext();
    if (context && context->gameplayPauseActive) {
        context->roundCompleteAwaitsResume = true;
        return;
    }
    if (context)
        context->roundCompleteAwaitsResume = false;
    if (context)
        StopRoundTimer(*context);
    state.round.activeRoundUsesTimer = false;
    state.round.activeRoundTimeRemainingSeconds = 0;
    state.round.activeRoundCompletedByRules = true;
    state.round.roundCompleteSequenceActive = true;
    SetVolumeTriggerCapture(false);
    if (context && context->weapon)
        context->weapon->SetEnabled(false);
    BeginRoundCompleteSequence();
}

void BeginRoundCompleteSequence()
{
    const auto context = SessionContext();
    SetVolumeTriggerCapture(false);
    if (context && context->weapon)
        context->weapon->SetEnabled(false);
    HideRoundCompleteUi();
    // A plinking course, or a target shot down, ends as a range officer ends it: the cease-fire call over
    // the range first, then the result. The back key does nothing in between (no panel yet, a sequence
    // active).
    vk::SceneObject* ceaseFire = state.hud.ceaseFireOverlay.Get();
    RoundCompleteRunner* runner = state.hud.roundCompleteRunner.Get();
    if (ceaseFire && runner && (IsTimedPlinkingLevel(state.selection.activeLevelDefinition.get()) || RangeTargetsDown())) {
        ceaseFire->SetActive(true);
        ceaseFire->transform().SetAsLastSibling();
        runner->StartRoutine(ShowRoundCompleteAfterCeaseFire());
        return;
    }
    ShowRoundComplete();
}

void HideRoundCompleteUi()
{
    vk::SceneObject* hud = state.scene.activeHud.Get();
    if (!hud)
        return;
    // Keep the panels of the result and everything on the way to them; switch off the rest.
    std::vector<vk::Transform*> keep;
    for (vk::SceneObject* o : {state.hud.roundCompletePanel.Get(), state.hud.ceaseFireOverlay.Get(), state.magnifier.magnifierOverlay.Get(),
                               state.magnifier.magnifierBackdrop.Get(), state.plinkingGrid.plinkingTargetGridOverlay.Get()})
        if (o)
            keep.push_back(&o->transform());
    if (vk::Text* preview = state.hud.previewScoreText.Get())
        keep.push_back(&preview->transform());
    std::vector<vk::Transform*> stack(hud->transform().children().begin(), hud->transform().children().end());
    while (!stack.empty()) {
        vk::Transform* t = stack.back();
        stack.pop_back();
        bool inside = false, ancestor = false;
        for (vk::Transform* k : keep) {
            inside = inside || t->IsChildOf(*k);
            ancestor = ancestor || k->IsChildOf(*t);
        }
        if (inside)
            continue;
        if (ancestor) {
            for (vk::Transform* child : t->children())
                stack.push_back(child);
            continue;
        }
        t->gameObject().SetActive(false);
    }
}

void ShowRoundComplete()
{
    HideRoundCompleteUi();
    const bool course = IsTimedPlinkingLevel(state.selection.activeLevelDefinition.get());
    const auto context = SessionContext();
    const int score = context ? CurrentScore(*context) : 0;
    // A burst watermelon leaves nothing to magnify: its round reads out as a line, as a course's does.
    const bool lineResult = course || RangeTargetsDown();
    // The magnified target with its numbered holes is a bullseye round's result.
    if (!lineResult)
        ForceRoundCompleteTargetView();
    SetMagnifierActive(!lineResult);
    SetMagnifierButtonsEnabled(false);
    vk::Text* scoreText = state.hud.roundCompleteScoreText.Get();
    if (scoreText) {
        scoreText->supportRichText = true;
        if (lineResult) {
            scoreText->gameObject()->SetActive(true);
            scoreText->alignment = vk::TextAnchor::UpperLeft;
            scoreText->horizontalOverflow = vk::HorizontalWrapMode::Wrap;
            scoreText->resizeTextForBestFit = true;
            scoreText->resizeTextMinSize = 14;
            scoreText->resizeTextMaxSize = ScaleUiFontSize(28);
            scoreText->text = BuildPlinkingSummaryListText(
                course ? GetPlinkingTargetSummariesInDisplayOrder() : GoneTargetSummary(context.get()), std::max(score, 0), true);
        } else {
            scoreText->gameObject()->SetActive(false);
        }
    }
    vk::SceneObject* panel = state.hud.roundCompletePanel.Get();
    if (panel) {
        panel->SetActive(true);
        std::vector<vk::SceneObject*> stack{panel};
        while (!stack.empty()) {
            vk::SceneObject* o = stack.back();
            stack.pop_back();
            o->SetActive(true);
            for (vk::Transform* child : o->transform().children())
                stack.push_back(&child->gameObject());
        }
        if (scoreText)
            scoreText->gameObject()->SetActive(lineResult);
        const vk::RectTransform* magnifierRect = lineResult ? nullptr : GetMagnifierRect();
        auto* rect = panel->GetComponent<vk::RectTransform>();
        if (rect && magnifierRect) {
            rect->anchorMin = magnifierRect->anchorMin;
            rect->anchorMax = magnifierRect->anchorMax;
            rect->pivot = magnifierRect->pivot;
            rect->anchoredPosition = magnifierRect->anchoredPosition;
            rect->sizeDelta = magnifierRect->sizeDelta;
        } else if (rect) {
            const vk::Input& input = CurrentEngine().input();
            const float width = std::clamp(input.screenWidth() * 0.9f, 680.0f, 980.0f);
            const float height = lineResult ? std::clamp(input.screenHeight() * 0.82f, 720.0f, 1500.0f)
                                          : std::clamp(input.screenHeight() * 0.5f, 560.0f, 1100.0f);
            rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
            rect->anchoredPosition = {0, 0};
            rect->sizeDelta = {width, height};
        }
        if (lineResult)
            if (vk::RectTransform* textRect = state.hud.roundCompleteScoreRect.Get()) {
                textRect->anchorMin = {0, 0};
                textRect->anchorMax = {1, 1};
                // A course's list stands above its target grid, which is centred on the screen as the panel
                // is: on a small screen the panel is shorter than the grid leaves room for under the list.
                float bottom = 132;
                if (course && rect)
                    bottom = std::max(bottom, 0.5f * rect->sizeDelta.y + PlinkingTargetGridTop() + 8);
                textRect->SetOffsetMin({28, bottom});
                textRect->SetOffsetMax({-28, -24});
            }
        if (vk::RectTransform* menuRect = state.hud.roundCompleteMenuRect.Get()) {
            menuRect->anchorMin = menuRect->anchorMax = menuRect->pivot = {0.5f, 0};
            menuRect->sizeDelta = {420, 92};
            menuRect->anchoredPosition = {0, lineResult ? 22.0f : 24.0f};
        }
    }
    if (!lineResult)
        ShowRoundShotTimerResult();
    RefreshPlinkingTargetGridTexts();
    if (context && context->weapon)
        context->weapon->SetEnabled(false);
}

void HideRoundComplete()
{
    if (vk::SceneObject* panel = state.hud.roundCompletePanel.Get())
        panel->SetActive(false);
    if (vk::SceneObject* cease = state.hud.ceaseFireOverlay.Get())
        cease->SetActive(false);
    HideMagnifier();
}

bool IsRoundCompletePanelVisible()
{
    vk::SceneObject* panel = state.hud.roundCompletePanel.Get();
    return panel && panel->activeInHierarchy();
}

void EndRange()
{
    if (!state.round.gameStarted)
        return;
    const auto contextPtr = SessionContext();
    state.round.gameStarted = false;
    SetCalibrationRoundRunning(false);
    if (IsGameplayPaused())
        SetGameplayPauseState(false);
    vk::Scene& scene = CurrentScene();
    scene.time().timeScale = 1;
    vk::AudioListener::SetPause(scene, false);
    SetVolumeTriggerCapture(false);

    const ScoreSystem* scoreSystem = contextPtr ? contextPtr->scoreSystem.Get() : nullptr;
    state.round.lastScore = scoreSystem ? scoreSystem->Score : 0;
    state.round.lastXCount = scoreSystem ? scoreSystem->XCount : 0;
    if (contextPtr)
        StopRoundTimer(*contextPtr);

    const bool plinking = IsTimedPlinkingLevel(state.selection.activeLevelDefinition.get());
    const WeaponState* weaponState = contextPtr ? contextPtr->weaponState.Get() : nullptr;
    const bool finished = state.round.activeRoundCompletedByRules || (weaponState && weaponState->IsRoundComplete());
    const bool untimedPlinking = plinking && state.round.activeRoundTimeLimitSeconds <= 0.1f;
    // A dry-fire round is practice without a score: kept out of the history, whose entries, personal
    // bests and progress chart are all about scored rounds.
    const bool dryFire = weaponState && weaponState->trainingMagazine;
    if (dryFire)
        state.round.lastScore = -1;
    if (!state.selection.debugSightAdjustActive && finished && !untimedPlinking && !dryFire) {
        const int yards = vk::math::RoundHalfToEven(state.range.targetDistance / YardToMeters);
        // The picture is read back now, while the range still draws; encoding and the writes go off the frame.
        std::optional<vk::Image> snapshot = ReadRoundHistorySnapshotPicture(GetMagnifierTargetCamera());
        const auto target = GetResolvedGameplayTargetDefinition();
        const float completion = !plinking && state.round.activeRoundStartedAtTime > 0
                                     ? std::max(Now() - state.round.activeRoundStartedAtTime, 0.0f)
                                     : 0.0f;
        const std::string summary = plinking ? SerializePlinkingSummary(GetPlinkingTargetSummariesInDisplayOrder()) : "";
        if (state.round.lastScore >= 0)
            SaveRoundInBackground(
                std::move(snapshot),
                MakeRoundHistoryEntry(state.round.lastScore, state.round.lastXCount, scoreSystem && scoreSystem->HasGroup(), yards, "",
                                      state.selection.activeLevelDefinition.get(), target.get(),
                                      state.selection.activePlinkingTargetCount, scoreSystem ? scoreSystem->GroupInches : 0,
                                      state.round.activeRoundTimeLimitSeconds, completion, plinking,
                                      state.round.activeRoundTimeProfileLabel, summary, GetRoundShotRecords()));
    }
    state.round.lastRoundWasTimedPlinking = plinking;

    state.round.activeRoundUsesTimer = false;
    state.round.activeRoundTimeLimitSeconds = state.round.activeRoundTimeRemainingSeconds = 0;
    state.round.activeRoundTimeProfileLabel.clear();
    state.round.activeRoundStartedAtTime = 0;
    state.round.roundCompleteSequenceActive = false;
    state.round.activeRoundCompletedByRules = false;
    SelectCalibrationRound(false);
    RangeTargetsDown() = false;
    if (contextPtr)
        DetachShotHandlers(*contextPtr);
    BackButtonState() = nullptr;

    HideRoundComplete();
    if (vk::SceneObject* hud = state.scene.activeHud.Get())
        scene.Destroy(hud);
    state.scene.activeHud = nullptr;
    if (contextPtr) {
        contextPtr->gameplayPauseOverlay = nullptr;
        contextPtr->gameplayPauseActive = false;
        contextPtr->roundCompleteAwaitsResume = false;
    }
    if (vk::SceneObject* range = state.scene.activeRange.Get())
        scene.Destroy(range);
    state.scene.activeRange = nullptr;
    if (vk::SceneObject* rig = state.scene.activeCameraRig.Get())
        scene.Destroy(rig);
    state.scene.activeCameraRig = nullptr;

    if (contextPtr) {
        if (VolumeButtonInput* input = contextPtr->input.Get())
            input->presentationInverted = false;
        if (RangeGestureInput* gestures = contextPtr->gestureInput.Get())
            gestures->presentationInverted = false;
        if (SensorInputService* sensor = contextPtr->sensor.Get())
            sensor->upsideDownMode = false;
    }

    vk::SceneObject* root = contextPtr ? contextPtr->root.Get() : nullptr;
    std::weak_ptr<RangeSessionContext> weak = contextPtr;
    ShowMenu(root, [weak] {
        if (auto ctx = weak.lock())
            StartRange(ctx);
    }, state.round.lastScore, state.round.lastXCount);
}

// ---- pause ----

void SetGameplayPauseState(bool paused)
{
    const auto context = SessionContext();
    if (!context)
        return;
    context->gameplayPauseActive = paused;
    vk::Scene& scene = CurrentScene();
    scene.time().timeScale = paused ? 0.0f : 1.0f;
    vk::AudioListener::SetPause(scene, paused);
    if (AimSolver* aim = context->aim.Get())
        aim->SetEnabled(!paused);
    if (RangeGestureInput* gestures = context->gestureInput.Get())
        gestures->SetEnabled(!paused);
    if (WeaponController* weapon = context->weapon.Get()) {
        if (paused)
            weapon->SetEnabled(false);
        else if (state.round.gameStarted && !state.round.roundCompleteSequenceActive)
            weapon->SetEnabled(true);
    }
    SetVolumeTriggerCapture(state.round.gameStarted && !paused && !state.round.roundCompleteSequenceActive);
    if (vk::SceneObject* overlay = context->gameplayPauseOverlay.Get()) {
        overlay->SetActive(paused);
        if (paused)
            overlay->transform().SetAsLastSibling();
    }
    if (!paused && context->roundCompleteAwaitsResume && state.round.gameStarted)
        RequestRoundComplete();
}

void RequestGameplayPause()
{
    if (IsGameplayPaused() || !state.round.gameStarted || state.round.roundCompleteSequenceActive || IsRoundCompletePanelVisible())
        return;
    if (state.selection.debugSightAdjustActive) {
        EndRange();
        return;
    }
    SetGameplayPauseState(true);
}

void ResumeGameplay()
{
    if (state.round.gameStarted && IsGameplayPaused())
        SetGameplayPauseState(false);
}

void ReturnToMenuFromPause()
{
    if (state.round.gameStarted)
        EndRange();
}

void HandleGameplayBackGesture()
{
    if (!state.round.gameStarted)
        return;
    if (state.selection.debugSightAdjustActive) {
        EndRange();
        return;
    }
    if (IsGameplayPaused()) {
        ResumeGameplay();
        return;
    }
    if (IsRoundCompletePanelVisible()) {
        EndRange();
        return;
    }
    if (!state.round.roundCompleteSequenceActive)
        RequestGameplayPause();
}

void BuildGameplayPauseUi()
{
    vk::SceneObject* hud = state.scene.activeHud.Get();
    const auto context = SessionContext();
    if (!hud || !context)
        return;
    vk::Scene& scene = CurrentScene();
    vk::Transform* overlayRoot = hud->transform().Find("HudOverlayRoot");
    vk::SceneObject* parent = overlayRoot ? &overlayRoot->gameObject() : hud;

    vk::RectTransform* overlay = CreateFullscreenRectTransform(parent, "GameplayPauseOverlay");
    vk::ui::AddImage(overlay->gameObject(), vk::Color(0, 0, 0, 0.82f))->raycastTarget = true;
    const vk::Input& input = CurrentEngine().input();
    vk::RectTransform* card = vk::ui::CreateElement(
        scene, "PauseCard", overlay->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
        {std::clamp(input.screenWidth() * 0.74f, 640.0f, 860.0f), std::clamp(input.screenHeight() * 0.34f, 420.0f, 560.0f)},
        {0, 0});
    vk::UiImage* cardImage = vk::ui::AddImage(card->gameObject(), vk::Color(0.08f, 0.1f, 0.15f, 0.98f));
    // Sliced, so the corners keep their radius however large the card is.
    cardImage->SetSprite(GetRoundedSprite(), vk::ImageType::Sliced);
    cardImage->raycastTarget = true;

    // Title, body and the two buttons stand as one column centred on the card, so they keep their gaps on
    // the smallest card as on the largest (the body wraps onto two lines on every phone).
    constexpr float TitleHeight = 56, BodyHeight = 92, ButtonHeight = 90, Gap = 20;
    constexpr float ColumnTop = (TitleHeight + BodyHeight + 2 * ButtonHeight + 3 * Gap) / 2;
    constexpr float TitleY = ColumnTop - TitleHeight / 2;
    constexpr float BodyY = TitleY - (TitleHeight + BodyHeight) / 2 - Gap;
    constexpr float ResumeY = BodyY - (BodyHeight + ButtonHeight) / 2 - Gap;
    constexpr float MenuY = ResumeY - ButtonHeight - Gap;
    vk::RectTransform* title = vk::ui::CreateElement(scene, "PauseTitle", card->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                                     {620, TitleHeight}, {0, TitleY});
    vk::ui::AddText(title->gameObject(), "Game Paused", ScaleUiFontSize(34), vk::TextAnchor::MiddleCenter, vk::Color::White());
    vk::RectTransform* body = vk::ui::CreateElement(scene, "PauseBody", card->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                                    {620, BodyHeight}, {0, BodyY});
    vk::Text* bodyText = vk::ui::AddText(body->gameObject(), "Resume the round or return to the main menu.", ScaleUiFontSize(24),
                                         vk::TextAnchor::MiddleCenter, vk::Color(0.85f, 0.88f, 0.92f, 1));
    bodyText->horizontalOverflow = vk::HorizontalWrapMode::Wrap;

    auto makeButton = [&](const char* name, const char* label, vk::Vec2 position, vk::Color colour, void (*action)()) {
        vk::Button* button = vk::ui::CreateButton(scene, name, card->gameObject(), label, ScaleUiFontSize(28), colour, vk::Color::White());
        auto* rect = button->gameObject()->GetComponent<vk::RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, 0.5f};
        rect->sizeDelta = {420, ButtonHeight};
        rect->anchoredPosition = position;
        if (auto* image = button->gameObject()->GetComponent<vk::UiImage>())
            image->SetSprite(GetRoundedSprite(), vk::ImageType::Sliced);
        button->onClick.Add(action);
    };
    makeButton("ResumeButton", "Resume", {0, ResumeY}, vk::Color(0.2f, 0.29f, 0.4f, 0.98f), &ResumeGameplay);
    makeButton("BackToMenuButton", "Back To Menu", {0, MenuY}, vk::Color(0.16f, 0.2f, 0.28f, 0.98f), &ReturnToMenuFromPause);

    overlay->gameObject()->SetActive(false);
    context->gameplayPauseOverlay = overlay->gameObject();
    hud->AddComponent<BackActionListener>()->Configure([] { HandleGameplayBackGesture(); });
}

} // namespace velkaro::RuntimeBootstrap
