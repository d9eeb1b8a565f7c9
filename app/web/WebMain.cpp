// velkaro.js: the game as a web page. The page (index.html, velkaro-page.js) shows a start screen;
// main mounts the data folder (IndexedDB) and waits for it and for the player's first tap
// (velkaro_start, after the page has asked for the motion sensors), then opens the WebGL 2 context,
// starts the game through RuntimeBootstrap::Initialize and runs the frame loop on the browser's
// animation frames. The same engine and game as the desktop program; only the platform layer differs.
#include "WebActivityBridge.h"
#include "WebScriptInterface.h"

#include "Input/RangeGestureInput.h"
#include "Input/VolumeButtonInput.h"
#include "Session/RangeSession.h"
#include "Session/RuntimeBootstrap.h"
#include "engine/core/Log.h"
#include "engine/input/Html5InputSource.h"
#include "engine/platform/Html5Storage.h"
#include "engine/render/gles/GlesRenderSystem.h"
#include "engine/render/gles/Html5Window.h"
#include "engine/runtime/Engine.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>

namespace {

constexpr const char* Canvas = "#canvas";
constexpr const char* DataDirectory = "/data";
constexpr const char* AssetRoot = "/assets";

struct WebApp {
    std::unique_ptr<vk::Html5Window> window;
    std::unique_ptr<vk::Engine> engine;
    std::unique_ptr<vk::Html5InputSource> input;
    WebActivityBridge* bridge = nullptr;
    bool storageLoaded = false, startRequested = false, running = false, initialized = false;
    bool sensorsExpected = false; // the page saw the orientation sensor answer
    double bootTime = 0;
    velkaro::VolumeButtonInput* trigger = nullptr; // both live as long as the game (start-up made them)
    velkaro::RangeGestureInput* gestures = nullptr;
    bool triggerLive = false;
    double lastFrame = 0;
};

WebApp app;

// The page's side (velkaro-page.js), when it is there.
EM_JS(void, PageCall, (const char* what, const char* text, double a, double b), {
    var page = Module.velkaroPage;
    var name = UTF8ToString(what);
    if (page && page[name])
        page[name](UTF8ToString(text), a, b);
});

// Frames the game has run, for the page's tests to pace their input by; while a measurement has put an
// array in Module.velkaroFrameMs (scripts/web-bench.mjs --page), each frame's main-thread milliseconds
// go there too.
EM_JS(void, CountFrame, (double ms), {
    Module.velkaroFrames = (Module.velkaroFrames || 0) + 1;
    if (Module.velkaroFrameMs)
        Module.velkaroFrameMs.push(ms);
});

void Fail(const std::string& message)
{
    vk::Log::Error("Web", message);
    PageCall("fail", message.c_str(), 0, 0);
}

// The trigger is the volume-button input's touch band, armed only while a round can fire and the gun is
// in the aiming pose, and only above the lower part of the screen where the swipe that turns the gun
// starts: the band's full height (22 to 78 % of the screen) covers the magazine, the slide and that
// swipe, and a phone without volume keys would pull the trigger with every rack and every turn.
void ApplyTriggerBand()
{
    if (!app.trigger)
        return;
    const bool live = app.bridge->capturing() && app.gestures && !app.gestures->IsGunRotated();
    if (live == app.triggerLive)
        return;
    app.triggerLive = live;
    velkaro::VolumeButtonInput& trigger = *app.trigger;
    if (live && app.gestures)
        trigger.fireZoneMin = std::max(trigger.fireZoneMin, app.gestures->operationSwipeZoneHeight);
    trigger.SetAllowTouchFallback(live);
    // The band as the player sees it: mirrored with the picture when that is shown upside down.
    const float low = trigger.presentationInverted ? 1 - trigger.fireZoneMax : trigger.fireZoneMin;
    const float high = trigger.presentationInverted ? 1 - trigger.fireZoneMin : trigger.fireZoneMax;
    PageCall("placeTriggerBand", "", low, high);
    PageCall("setTriggerBand", live ? "on" : "", 0, 0);
}

// How long start-up waits for the orientation sensor's first reading to reach the game: the aim is
// chosen once, when the game starts (sensor or pointer).
constexpr double SensorWaitSeconds = 1.0;

void Initialize(double now)
{
    app.input->Pump();
    if (app.sensorsExpected && !app.input->orientationSeen() && now - app.bootTime < SensorWaitSeconds)
        return;
    if (app.sensorsExpected && !app.input->orientationSeen())
        vk::Log::Warning("Web", "The orientation sensor went quiet; the pointer aims.");
    velkaro::RuntimeBootstrap::Initialize();
    app.trigger = app.engine->scene().FindObjectOfType<velkaro::VolumeButtonInput>(true);
    app.gestures = app.engine->scene().FindObjectOfType<velkaro::RangeGestureInput>(true);
    app.initialized = true;
    app.lastFrame = now;
    velkaro::web::SetScriptEngine(app.engine.get());
    PageCall("started", "", 0, 0);
}

void Frame()
{
    const double now = emscripten_get_now() / 1000.0;
    if (!app.initialized) {
        Initialize(now);
        return;
    }
    // A long stall (the tab in the background) counts as one slow frame, not a jump of game time.
    const float dt = float(std::clamp(now - app.lastFrame, 0.0, 0.25));
    app.lastFrame = now;
    app.input->Pump();
    if (app.input->TakeHiddenChanged()) {
        // Out of sight pauses the round as the back key does, and the sound with it.
        app.engine->platform().audioPaused = app.input->hidden();
        if (app.input->hidden()) {
            velkaro::RuntimeBootstrap::RequestGameplayPause();
            vk::Html5Storage::Update(now);
        }
    }
    app.engine->Frame(dt);
    CountFrame(emscripten_get_now() - now * 1000.0);
    app.bridge->ForwardVolumeKeys(*app.engine);
    ApplyTriggerBand();
    vk::Html5Storage::Update(now);
    if (app.engine->platform().quitRequested) {
        // A page cannot close itself; the game's quit leaves the start screen showing.
        emscripten_cancel_main_loop();
        PageCall("quit", "", 0, 0);
    }
}

void Boot()
{
    if (app.running || !app.storageLoaded || !app.startRequested)
        return;
    std::string error;
    app.window = vk::Html5Window::Create(Canvas, &error);
    if (!app.window) {
        Fail("This browser cannot draw the game: " + error);
        return;
    }
    vk::Log::Info("Web", app.window->Describe());
    vk::EngineOptions options;
    options.headless = false;
    options.dataDirectory = DataDirectory;
    options.assetRoot = AssetRoot;
    app.engine = std::make_unique<vk::Engine>(options);
    auto renderer = vk::GlesRenderSystem::Create(&error);
    if (!renderer) {
        Fail("This browser cannot draw the game: " + error);
        return;
    }
    app.engine->SetRenderer(std::move(renderer));
    auto bridge = std::make_unique<WebActivityBridge>();
    app.bridge = bridge.get();
    app.engine->SetBridge(std::move(bridge));
    app.input = std::make_unique<vk::Html5InputSource>(app.engine->input(), Canvas);
    // A browser has no volume key codes the game could read: the trigger falls back to its touch band.
    velkaro::VolumeButtonInput::HasVolumeUpKey = false;
    velkaro::VolumeButtonInput::HasVolumeDownKey = false;
    app.running = true;
    app.bootTime = emscripten_get_now() / 1000.0;
    emscripten_set_main_loop(&Frame, 0, 0);
}

void StorageLoaded()
{
    app.storageLoaded = true;
    PageCall("ready", "", 0, 0);
    Boot();
}

} // namespace

extern "C" {

// The start screen's tap, inside the tap's own event handler: fullscreen and the portrait lock are only
// granted there. Either may be refused (desktop browsers, iOS); the game runs as it is then.
EMSCRIPTEN_KEEPALIVE void velkaro_enter_fullscreen()
{
    EmscriptenFullscreenStrategy strategy{};
    strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_STRETCH;
    strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_NONE;
    strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
    if (emscripten_request_fullscreen_strategy("#velkaro", EM_FALSE, &strategy) != EMSCRIPTEN_RESULT_SUCCESS)
        vk::Log::Info("Web", "Fullscreen refused; playing in the page.");
    emscripten_lock_orientation(EMSCRIPTEN_ORIENTATION_PORTRAIT_PRIMARY);
}

// After the first tap, once the page has asked for the motion sensors; `sensors`: they answered.
EMSCRIPTEN_KEEPALIVE void velkaro_start(int sensors)
{
    app.startRequested = true;
    app.sensorsExpected = sensors != 0;
    Boot();
}
}

int main()
{
    vk::Html5Storage::Mount(DataDirectory, &StorageLoaded);
    return 0;
}
