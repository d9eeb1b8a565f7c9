// HUD screenshot mode: start the application headless, build a round's heads-up display over a plain
// lit range view, put the round into a known state (magazine in, a round chambered, a timer running,
// the side-on warning showing) and draw one frame through the GLES back end offscreen into a PNG.
//   velkaro-sim --hud-screenshot FILE [--size WxH] [--safe-top PIXELS] [--data-dir DIR]
#include "OffscreenDrawing.h"
#include "Scenery.h"
#include "SimCommand.h"
#include "SimSession.h"

#include "Session/RuntimeBootstrap.h"
#include "Targets/ScoreSystem.h"
#include "UI/GameplayHud.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace velkaro::sim {
namespace {

// The camera is placed at z 1, height 1.6, and given the centre of the Target box, (0, 1.4, 12),
// as its second point, so the two must change together.
void BuildRangeView(vk::Scene& scene)
{
    vk::Transform* root = &scene.CreateObject("HudShotRange")->transform();
    LaneShell(scene, root, 0, 20, {0.42f, 0.42f, 0.4f, 1});
    SceneryBox(scene, root, "Target", {0, 1.4f, 12}, {0.8f, 0.8f, 0.02f}, {0.95f, 0.95f, 0.92f, 1});
    SceneryLight(scene, root, "KeyLight", {36, 0, 0}, 0.8f);
    SceneryCamera(scene, root, {0, 1.6f, 1}, {0, 1.4f, 12}, 60);
}

struct HudShotOptions {
    std::string file, dataDir;
    int width = 720, height = 1280, safeTop = 0;
};

void DeclareHudScreenshot(SimOptions& o, HudShotOptions& v)
{
    o.Required("--hud-screenshot", "FILE", "PNG to write", v.file, "a file name");
    o.Size(v.width, v.height);
    o.Int("--safe-top", "PIXELS", "inset at the top of the screen", v.safeTop);
    o.Check([&v] {
        // The upper bound is exclusive so that the safe area keeps some height: with 1280 rows,
        // 1279 leaves one row and 1280 is refused.
        return v.safeTop < 0 || v.safeTop >= v.height ? "--safe-top must lie between 0 and the screen height" : "";
    });
    o.DataDir(v.dataDir);
}

int RunHudScreenshot(const HudShotOptions& options)
{
    SimSession session(options.dataDir);
    vk::Engine& engine = session.engine();
    const auto drawing = OffscreenDrawing::Open(engine, options.width, options.height);
    if (!drawing)
        return 1;
    // Only the height shrinks while the origin stays at 0, so y counts from the bottom: 1280 rows
    // with an inset of 100 give a safe area from 0 to 1180. It is set before start-up and the HUD
    // build, so both run with the final screen size.
    engine.input().SetScreen(options.width, options.height,
                             vk::Rect{0, 0, float(options.width), float(options.height - options.safeTop)});
    session.StartWithoutMenu();
    vk::Scene& scene = engine.scene();
    BuildRangeView(scene);

    auto* score = scene.FindObjectOfType<ScoreSystem>(true);
    auto* weapon = scene.FindObjectOfType<WeaponState>(true);
    auto* controller = scene.FindObjectOfType<WeaponController>(true);
    // Without a score system the HUD still needs a parent, so an empty object takes its place.
    vk::SceneObject* root = score ? score->gameObject() : scene.CreateObject("HudShotRoot");
    // The round is not started through the session code; these fields are written by hand to look
    // like a timed round in progress.
    RuntimeBootstrap::state.round.gameStarted = true;
    RuntimeBootstrap::state.round.activeRoundUsesTimer = true;
    RuntimeBootstrap::state.round.activeRoundTimeRemainingSeconds = 37.4f;
    if (weapon) {
        // The order matters: the reset gives a known starting point, the magazine goes in only if
        // the reset left none, and racking comes last because it feeds the chamber from the
        // magazine.
        weapon->ResetWeapon();
        if (!weapon->HasMagazine())
            weapon->TryInsertFreshMagazine();
        bool ejected = false;
        weapon->RackSlide(ejected);
    }
    vk::SceneObject* hud = RuntimeBootstrap::BuildGameplayHud(root, score, weapon, nullptr, controller, nullptr, nullptr,
                                                              {}, nullptr, nullptr, nullptr, nullptr, false, nullptr);
    engine.RunFrames(2, SimSession::FrameDelta);
    // The event is raised directly, without a trigger pull or a bullet. The frames before it let
    // the new HUD settle, and those after it let the reaction reach the picture.
    if (controller)
        controller->OperationShotFired.Invoke();
    engine.RunFrames(2, SimSession::FrameDelta);

    const auto picture = drawing->Save(options.file);
    if (!picture)
        return 1;
    nlohmann::ordered_json out;
    out["screenshot"] = options.file;
    out["width"] = picture->width;
    out["height"] = picture->height;
    out["backend"] = drawing->backendName();
    out["hud"] = hud ? hud->name() : "";
    // Read after Save, so that the count belongs to the frame just drawn.
    out["overlayDraws"] = drawing->renderer().lastOverlay().size();
    std::cout << out.dump() << std::endl;
    // The round state is global and not part of the session, so the flag is cleared before the
    // session is destroyed.
    RuntimeBootstrap::state.round.gameStarted = false;
    return 0;
}

SimCommandRegistration registration({"--hud-screenshot"}, "a round's heads-up display in a known state, as a PNG",
                                    &DeclareHudScreenshot, &RunHudScreenshot);

} // namespace
} // namespace velkaro::sim
