#include "Session/RuntimeBootstrap.h"

#include "Session/AppBootstrap.h"
#include "Content/GameConfig.h"
#include "Session/GameState.h"
#include "Models/PrefabLibrary.h"
#include "Session/InitialMenuPresenter.h"
#include "Content/LevelCatalog.h"
#include "Range/PlinkingCourse.h"
#include "Content/Preferences.h"
#include "Session/RangeSession.h"
#include "Content/WeaponCatalog.h"
#include "Models/WeaponModelPlacement.h"
#include "Camera/CameraRigBuilder.h"
#include "Input/AimSolver.h"
#include "Input/RangeGestureInput.h"
#include "Input/PointerAimCapture.h"
#include "Input/SensorInputService.h"
#include "Input/VolumeButtonInput.h"
#include "Targets/ScoreSystem.h"
#include "Weapons/BallisticsSystem.h"
#include "Weapons/WeaponAudio.h"
#include "Weapons/WeaponController.h"
#include "Content/WeaponDefinition.h"
#include "Weapons/WeaponHaptics.h"
#include "Weapons/WeaponModelSource.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Log.h"

namespace velkaro::RuntimeBootstrap {

namespace {

vk::Engine& CurrentEngine()
{
    vk::Engine* engine = vk::Engine::Current();
    if (!engine) {
        // Nothing in the program runs without an engine; reaching here is a wiring fault.
        vk::Log::Error("RuntimeBootstrap", "No engine is running.");
        std::abort();
    }
    return *engine;
}

} // namespace

vk::Scene& CurrentScene() { return CurrentEngine().scene(); }

void Initialize()
{
    if (state.initialized)
        return;
    state.initialized = true;
    CurrentEngine().AtShutdown(&Shutdown);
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
    state = {};
}

void RequestApplicationQuit()
{
    if (vk::Engine* engine = vk::Engine::Current())
        engine->platform().quitRequested = true;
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
        sensor->upsideDownMode = state.gameplayScreenOrientationMode == GameplayScreenOrientationMode::Inverted;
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

void BuildRuntimeScene()
{
    vk::Scene& scene = CurrentScene();
    vk::Engine& engine = *vk::Engine::Current();

    // 1. The context the session closures share.
    auto context = std::make_shared<RangeSessionContext>();

    // 2. Platform set-up.
    engine.platform().activityIndicatorVisible = false;
    ApplyAppScreenOrientationLock();
    engine.platform().backKeyQuitsApplication = false;
    scene.time().timeScale = 1;
    engine.platform().audioPaused = false;

    // 3. Root.
    AppBootstrap* app = scene.FindObjectOfType<AppBootstrap>(true);
    vk::SceneObject* root = nullptr;
    if (app) {
        root = app->gameObject();
    } else {
        root = scene.CreateObject("RuntimeBootstrap");
        app = root->AddComponent<AppBootstrap>();
    }
    context->root = root;

    // 4. The long-lived components, in this order.
    GameState* gameState = FindOrCreateComponent<GameState>(root);
    SensorInputService* sensor = FindOrCreateComponent<SensorInputService>(root);
    AimSolver* aim = FindOrCreateComponent<AimSolver>(root);
    state.activeAimSolver = aim;
    RangeGestureInput* gestures = FindOrCreateComponent<RangeGestureInput>(root);
    WeaponState* weaponState = FindOrCreateComponent<WeaponState>(root);
    WeaponController* controller = FindOrCreateComponent<WeaponController>(root);
    BallisticsSystem* ballistics = FindOrCreateComponent<BallisticsSystem>(root);
    ScoreSystem* scoreSystem = FindOrCreateComponent<ScoreSystem>(root);
    WeaponAudio* weaponAudio = FindOrCreateComponent<WeaponAudio>(root);
    WeaponHaptics* haptics = FindOrCreateComponent<WeaponHaptics>(root);
    WeaponView* view = FindOrCreateComponent<WeaponView>(root);
    context->sensor = sensor;
    context->aim = aim;
    context->gestureInput = gestures;
    context->weaponState = weaponState;
    context->weapon = controller;
    context->ballistics = ballistics;
    context->scoreSystem = scoreSystem;
    context->weaponAudio = weaponAudio;
    context->weaponHaptics = haptics;
    context->weaponView = view;

    // 5. Volume input: the menu receives volume keys normally until a round starts.
    VolumeButtonInput* volume = EnsureVolumeInput(root);
    state.volumeInputBridge = volume;
    context->input = volume;
    volume->presentationInverted = false;
    volume->SetVolumeCaptureEnabled(false);

    // 6. Configuration.
    state.activeConfig = ResolveGameConfig(app);
    app->Configure(state.activeConfig, gameState);

    // 7. Catalogs.
    ResolveWeaponCatalog(state.activeConfig.get());
    ResolveLevelCatalog(state.activeConfig.get());
    ResolveTargetCatalog(state.activeConfig.get());
    InstallTimedPlinkingCourse();

    // 8. Preferences.
    LoadTimeProfilePreferences();
    LoadGameplayScreenOrientationPreference();
    LoadAimSensitivityPreference();
    LoadGraphicsQualityPreference();
    ApplyGraphicsQualityPreference();

    // 9. Selections.
    RestoreLastMenuSelections();
    ApplyLevelDistanceDefaults();

    // 10.
    const std::shared_ptr<WeaponDefinition> definition = GetActiveWeaponDefinition();
    const WeaponDefinition* def = definition.get();

    // 11. Input and aim.
    ConfigureSensorInput(sensor);
    aim->Configure(sensor, 6);
    ApplyAimSensitivityPreference(aim);
    gestures->Configure(sensor, aim, nullptr, nullptr);
    gestures->presentationInverted = false;
    gestures->ApplyWeaponHotspotProfile(def ? def->hotspots.get() : nullptr);

    // 12. Weapon.
    weaponState->ConfigureWeapon(def);
    controller->Configure(volume, gestures, weaponState, nullptr, GetWeaponFireCooldown(def, state.activeConfig.get()));
    controller->ApplyWeaponDefinition(def, state.activeConfig.get());
    controller->shotDispersionEnabled = !state.debugSightAdjustActive;

    // 13. Ballistics, view and haptics.
    ballistics->Configure(controller, def);
    view->ApplyWeaponDefinition(def);
    haptics->ApplyWeaponDefinition(def);
    haptics->Configure(controller);

    // 14. No round is running yet.
    context->roundShotHandler = nullptr;
    context->roundTimerRoutine = 0;
    context->gameplayPauseOverlay = nullptr;
    context->gameplayPauseActive = false;

    // 15. The menu, once the display is ready.
    SetSessionContext(context);
    BuildInitialMenuWhenDisplayReady(root, [context] { StartRange(context); }, state.lastScore, state.lastXCount);

    // 16. Without a sensor the pointer aims, captured, in the aiming pose of a running round only.
    FindOrCreateComponent<PointerAimCapture>(root)->Configure(gestures, aim, [] {
        const auto& session = CurrentSessionContext();
        return session && state.gameStarted && !session->gameplayPauseActive && !state.roundCompleteSequenceActive;
    });
}

} // namespace velkaro::RuntimeBootstrap
