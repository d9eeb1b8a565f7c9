#include "Session/RuntimeBootstrap.h"

#include "Camera/CameraRigBuilder.h"
#include "Content/GameConfig.h"
#include "Content/LevelCatalog.h"
#include "Content/Preferences.h"
#include "Content/VolumeAndTextPreferences.h"
#include "Content/WeaponCatalog.h"
#include "Content/WeaponDefinition.h"
#include "History/RoundHistory.h"
#include "History/RoundHistorySave.h"
#include "History/RoundHistorySnapshot.h"
#include "Input/AimSolver.h"
#include "Input/PointerAimCapture.h"
#include "Input/RangeGestureInput.h"
#include "Input/SensorInputService.h"
#include "Input/VolumeButtonInput.h"
#include "Models/PrefabLibrary.h"
#include "Models/WeaponModelPlacement.h"
#include "Range/PlinkingCourse.h"
#include "Session/AppBootstrap.h"
#include "Session/GameState.h"
#include "Session/InitialMenuPresenter.h"
#include "Session/RangeSession.h"
#include "Targets/ScoreSystem.h"
#include "Weapons/BallisticsSystem.h"
#include "Weapons/WeaponAudio.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponHaptics.h"
#include "Weapons/WeaponModelSource.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Log.h"

namespace velkaro::RuntimeBootstrap {

void Initialize()
{
    if (state.initialized)
        return;
    state.initialized = true;
    CurrentEngine().AtShutdown(&Shutdown);
    // A long history takes tens of ms to read: off the frame while the scene builds, not when History opens.
    LoadRoundHistoryInBackground();
    PrefabLibrary::InstallForWeaponPresentation();
    BuildRuntimeScene();
}

void Shutdown()
{
    SetSessionContext(nullptr);
    WeaponModelSource::SetLoader({});
    SetGunModelPlacement({});
    ResetWeaponModelCaches();
    PrefabLibrary::ClearCache();
    WeaponView::ForgetSessionCalibration();
    ResetState();
}

void ResetState()
{
    state.initialized = false;
    roundState = {};
    state.scene = {};
    contentState = {};
    rangeState = {};
    hudState = {};
    m1911ReferenceBoundsMagnitude = -1;
    roundHistoryThumbnailCache.clear();
    ForgetKeptRoundHistory();
}

void ApplyAppScreenOrientationLock()
{
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return;
    vk::PlatformState& p = engine->platform();
    p.autorotatePortrait = p.autorotatePortraitUpsideDown = false;
    p.autorotateLandscapeLeft = p.autorotateLandscapeRight = false;
}

VolumeButtonInput* EnsureVolumeInput(vk::SceneObject* parent)
{
    VolumeButtonInput* input = CurrentScene().FindObjectOfType<VolumeButtonInput>(true);
    if (!input) {
        vk::SceneObject* bridge = CurrentScene().CreateObject("VolumeInputBridge", parent ? &parent->transform() : nullptr);
        input = bridge->AddComponent<VolumeButtonInput>();
    } else {
        vk::SceneObject* bridge = input->gameObject();
        bridge->SetName("VolumeInputBridge");
        bridge->transform().SetParent(parent ? &parent->transform() : nullptr, false);
    }
    input->allowTouchFallback = false;
    return input;
}

std::shared_ptr<GameConfig> ResolveGameConfig(AppBootstrap* app)
{
    if (app && app->config)
        return app->config;
    if (auto loaded = GameConfig::Load("GameConfig"))
        return loaded;
    vk::Log::Warning("RuntimeBootstrap", "GameConfig asset missing; using built-in defaults.");
    auto fallback = std::make_shared<GameConfig>();
    fallback->fireCooldownSeconds = 0.25f;
    return fallback;
}

void ConfigureSensorInput(SensorInputService* sensor)
{
    if (sensor)
        sensor->upsideDownMode = state.preferences.gameplayScreenOrientationMode == GameplayScreenOrientationMode::Inverted;
}

CameraRigSettings GetCameraRigSettings()
{
    const PreferenceState& preferences = state.preferences;
    return {preferences.playerEyeLevelMeters, preferences.graphicsQualityMode,
            preferences.gameplayScreenOrientationMode == GameplayScreenOrientationMode::Inverted};
}

float GetWeaponFireCooldown(const WeaponDefinition* definition, const GameConfig* config)
{
    if (definition && definition->fireCooldownSeconds > 0)
        return definition->fireCooldownSeconds;
    if (!config)
        return 0.25f;
    return config->fireCooldownSeconds > 0 ? config->fireCooldownSeconds : 0.25f;
}

void BuildInitialMenuWhenDisplayReady(vk::SceneObject* root, std::function<void()> onStart, int finalScore, int finalXCount)
{
    if (!root)
        return;
    InitialMenuPresenter* presenter = root->GetComponent<InitialMenuPresenter>();
    if (!presenter)
        presenter = root->AddComponent<InitialMenuPresenter>();
    presenter->Configure(root, std::move(onStart), finalScore, finalXCount);
}

namespace {

// The platform as a round-less session wants it: no spinner, a locked orientation, the back key left to
// the game, time and sound running.
void PreparePlatform(vk::Engine& engine, vk::Scene& scene)
{
    engine.platform().activityIndicatorVisible = false;
    ApplyAppScreenOrientationLock();
    engine.platform().backKeyQuitsApplication = false;
    scene.time().timeScale = 1;
    engine.platform().audioPaused = false;
}

// The root every long-lived component hangs on: the platform's AppBootstrap object when it placed one
// (it carries the configuration), else a fresh one.
AppBootstrap* EnsureRoot(vk::Scene& scene, RangeSessionContext& context)
{
    AppBootstrap* app = scene.FindObjectOfType<AppBootstrap>(true);
    if (!app)
        app = scene.CreateObject("RuntimeBootstrap")->AddComponent<AppBootstrap>();
    context.root = app->gameObject();
    return app;
}

// The long-lived components, in this order: later ones find the earlier ones when they enable.
GameState* CreateSessionComponents(RangeSessionContext& context)
{
    vk::SceneObject* root = context.root.Get();
    GameState* gameState = FindOrCreateComponent<GameState>(root);
    context.sensor = FindOrCreateComponent<SensorInputService>(root);
    context.aim = FindOrCreateComponent<AimSolver>(root);
    state.scene.activeAimSolver = context.aim;
    context.gestureInput = FindOrCreateComponent<RangeGestureInput>(root);
    context.weaponState = FindOrCreateComponent<WeaponState>(root);
    context.weapon = FindOrCreateComponent<WeaponController>(root);
    context.ballistics = FindOrCreateComponent<BallisticsSystem>(root);
    context.scoreSystem = FindOrCreateComponent<ScoreSystem>(root);
    context.weaponAudio = FindOrCreateComponent<WeaponAudio>(root);
    context.weaponHaptics = FindOrCreateComponent<WeaponHaptics>(root);
    context.weaponView = FindOrCreateComponent<WeaponView>(root);
    return gameState;
}

// The menu receives volume keys normally until a round starts.
void CreateVolumeInput(RangeSessionContext& context)
{
    VolumeButtonInput* volume = EnsureVolumeInput(context.root.Get());
    state.scene.volumeInputBridge = volume;
    context.input = volume;
    volume->presentationInverted = false;
    volume->SetVolumeCaptureEnabled(false);
}

// Configuration, catalogs, the stored preferences and the last menu selections, in that order: the
// catalogs are read from the configuration, and the selections name catalog entries.
void LoadSessionData(AppBootstrap* app, GameState* gameState)
{
    state.catalog.activeConfig = ResolveGameConfig(app);
    app->Configure(state.catalog.activeConfig, gameState);

    ResolveWeaponCatalog(state.catalog.activeConfig.get());
    ResolveLevelCatalog(state.catalog.activeConfig.get());
    ResolveTargetCatalog(state.catalog.activeConfig.get());
    InstallTimedPlinkingCourse();

    LoadTimeProfilePreferences();
    LoadGameplayScreenOrientationPreference();
    LoadAimSensitivityPreference();
    LoadGraphicsQualityPreference();
    ApplyGraphicsQualityPreference();
    LoadVolumeAndTextPreferences();

    RestoreLastMenuSelections();
    ApplyLevelDistanceDefaults();
}

// Input and aim for the selected weapon: the menu's preview already answers its hotspots.
void ConfigureInputAndAim(const RangeSessionContext& context, const WeaponDefinition* definition)
{
    SensorInputService* sensor = context.sensor.Get();
    AimSolver* aim = context.aim.Get();
    RangeGestureInput* gestures = context.gestureInput.Get();
    ConfigureSensorInput(sensor);
    aim->Configure(sensor, 6);
    ApplyAimSensitivityPreference(aim);
    gestures->Configure(sensor, aim, nullptr, nullptr);
    gestures->presentationInverted = false;
    gestures->ApplyWeaponHotspotProfile(definition ? definition->hotspots.get() : nullptr);
}

// The weapon and the components that follow it, configured once so the menu runs with a whole weapon;
// each round start configures them again for its rig.
void ConfigureWeapon(const RangeSessionContext& context, const WeaponDefinition* definition)
{
    WeaponController* controller = context.weapon.Get();
    context.weaponState->ConfigureWeapon(definition);
    controller->Configure(context.input.Get(), context.gestureInput.Get(), context.weaponState.Get(), nullptr,
                          GetWeaponFireCooldown(definition, state.catalog.activeConfig.get()));
    controller->ApplyWeaponDefinition(definition, state.catalog.activeConfig.get());
    controller->shotDispersionEnabled = !state.selection.debugSightAdjustActive;

    context.ballistics->Configure(controller, definition);
    context.weaponView->ApplyWeaponDefinition(definition);
    context.weaponHaptics->ApplyWeaponDefinition(definition);
    context.weaponHaptics->Configure(controller);
}

} // namespace

void BuildRuntimeScene()
{
    vk::Scene& scene = CurrentScene();
    // The context the session's closures share; the start action owns it.
    auto context = std::make_shared<RangeSessionContext>();

    PreparePlatform(*vk::Engine::Current(), scene);
    AppBootstrap* app = EnsureRoot(scene, *context);
    GameState* gameState = CreateSessionComponents(*context);
    CreateVolumeInput(*context);
    LoadSessionData(app, gameState);
    const std::shared_ptr<WeaponDefinition> definition = GetActiveWeaponDefinition();
    ConfigureInputAndAim(*context, definition.get());
    ConfigureWeapon(*context, definition.get());

    // No round is running yet; the menu shows once the display is ready.
    SetSessionContext(context);
    vk::SceneObject* root = context->root.Get();
    BuildInitialMenuWhenDisplayReady(root, [context] { StartRange(context); }, state.round.lastScore, state.round.lastXCount);

    // Without a sensor the pointer aims, captured, in the aiming pose of a running round only.
    FindOrCreateComponent<PointerAimCapture>(root)->Configure(context->gestureInput.Get(), context->aim.Get(), [] {
        const auto& session = CurrentSessionContext();
        return session && state.round.gameStarted && !session->gameplayPauseActive && !state.round.roundCompleteSequenceActive;
    });
}

} // namespace velkaro::RuntimeBootstrap
