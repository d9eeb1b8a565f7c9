// Magnifier screenshot mode: plays one bullseye round headless and draws two frames offscreen through
// the GLES back end: the target view held open before the last shot, and the round-complete screen
// after it (and, with --range, the plain range view before the first shot). Then it leaves through the result's menu button, so the round's history snapshot of the
// magnified target is written too.
//   velkaro-sim --magnifier-shot HELD.png --result RESULT.png [--points "x,y;..."] [--width W]
//                [--height H] [--range RANGE.png] [--data-dir DIR]
// Each point is in metres from the face's centre (x to the shooter's right, y up); the muzzle is turned
// at it before the trigger is pressed, the weapon is reloaded whenever it runs dry, and dispersion is
// off, so the group is where the points put it (a little low with the bullet's drop). The default is
// ten points in a loose group around the centre, one per shot of the default round.
#include "OffscreenDrawing.h"
#include "SimCommand.h"
#include "SimSession.h"

#include "Content/IdText.h"
#include "Content/Preferences.h"
#include "History/RoundHistory.h"
#include "Input/RangeGestureInput.h"
#include "Session/RangeSession.h"
#include "Session/RuntimeBootstrap.h"
#include "Targets/ScoreSystem.h"
#include "UI/HoldButton.h"
#include "UI/TargetMagnifierUi.h"
#include "UI/TargetMagnifierView.h"
#include "Weapons/BallisticsShot.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace velkaro::sim {
namespace {

using RuntimeBootstrap::state;

constexpr int MaxFramesPerShot = 120;
constexpr int MaxFlightFrames = 60 * 30;
constexpr const char* DefaultPoints =
    "0,0;0.02,0.015;-0.018,0.01;0.012,-0.02;-0.01,-0.012;0.03,-0.005;-0.025,0.025;0.005,0.03;-0.03,-0.025;0.022,0.028";

bool ParsePoints(const std::string& text, std::vector<vk::Vec2>& points, std::string& error)
{
    std::stringstream in(text);
    for (std::string pair; std::getline(in, pair, ';');) {
        if (IsBlankText(pair))
            continue;
        const std::string trimmed = TrimText(pair);
        char* end = nullptr;
        const float x = std::strtof(trimmed.c_str(), &end);
        if (end == trimmed.c_str() || *end != ',') {
            error = "--points needs \"x,y;x,y;...\", got '" + pair + "'";
            return false;
        }
        const char* ys = end + 1;
        const float y = std::strtof(ys, &end);
        if (end == ys || *end != '\0' || !std::isfinite(x) || !std::isfinite(y)) {
            error = "--points needs \"x,y;x,y;...\", got '" + pair + "'";
            return false;
        }
        points.emplace_back(x, y);
    }
    if (points.empty())
        error = "--points needs at least one point";
    return !points.empty();
}

// As the player would: a fresh magazine when it has run dry, then the slide to chamber a round.
void MakeReady(WeaponState& weapon)
{
    if (weapon.ChamberRounds() > 0)
        return;
    if (!weapon.HasMagazine() || weapon.MagazineRounds() == 0) {
        weapon.TryEjectMagazine();
        weapon.TryDiscardStagedMagazine();
        weapon.TryInsertFreshMagazine();
    }
    bool ejected = false;
    if (!weapon.IsSlideLocked() || !weapon.TryReleaseSlide())
        weapon.RackSlide(ejected);
}

bool WaitForBullets(vk::Engine& engine)
{
    for (int frame = 0; frame < MaxFlightFrames && !engine.scene().FindObjectsOfType<BallisticsShot>(true).empty(); ++frame)
        engine.RunFrames(1, SimSession::FrameDelta);
    return engine.scene().FindObjectsOfType<BallisticsShot>(true).empty();
}

// One shot through the trigger with the muzzle turned at the point on the face. False when the
// controller did not fire within two seconds.
bool FireAt(vk::Engine& engine, WeaponController& controller, WeaponState& weapon, vk::Vec3 point)
{
    MakeReady(weapon);
    vk::SceneObject* muzzle = controller.muzzle.Get();
    if (!muzzle)
        return false;
    bool fired = false;
    const vk::EventHandle handle = controller.ShotFired.Add([&](vk::Vec3, vk::Vec3) { fired = true; });
    const vk::Quat restLocal = muzzle->transform().localRotation();
    engine.scene().PostMessage("VolumeInputBridge", "OnVolumeKey", "VolumeUp");
    for (int frame = 0; frame < MaxFramesPerShot && !fired; ++frame) {
        // The gun view poses the gun after the controller has read the muzzle, so aim every frame.
        muzzle->transform().SetRotation(vk::math::LookRotation(point - muzzle->transform().position(), vk::math::Up));
        engine.RunFrames(1, SimSession::FrameDelta);
        if (!fired && frame % 20 == 19)
            engine.scene().PostMessage("VolumeInputBridge", "OnVolumeKey", "VolumeUp");
    }
    controller.ShotFired.Remove(handle);
    muzzle->transform().SetLocalRotation(restLocal);
    return fired;
}

bool Save(OffscreenDrawing& drawing, const std::string& file, nlohmann::ordered_json& out, const char* key)
{
    if (!drawing.Save(file))
        return false;
    out[key] = file;
    return true;
}

struct MagnifierShotOptions {
    std::string heldFile, resultFile, pointsText = DefaultPoints, dataDir;
    std::optional<std::string> rangeFile;
    std::vector<vk::Vec2> points;
    int width = 720, height = 1280;
};

void DeclareMagnifierShot(SimOptions& o, MagnifierShotOptions& v)
{
    o.Text("--magnifier-shot", "HELD.png", "PNG of the target view before the last shot", v.heldFile);
    o.Text("--result", "RESULT.png", "PNG of the round-complete screen", v.resultFile);
    o.Check([&v] {
        return v.heldFile.empty() || v.resultFile.empty() ? "--magnifier-shot and --result each need a file name" : "";
    });
    o.Text("--points", "\"x,y;x,y\"", "shot points in metres from the face's centre", v.pointsText);
    o.Check([&v] {
        std::string error;
        ParsePoints(v.pointsText, v.points, error);
        return error;
    });
    o.Int("--width", "W", "picture width", v.width);
    o.Int("--height", "H", "picture height", v.height);
    o.Check([&v] {
        return v.width < 16 || v.height < 16 || v.width > 8192 || v.height > 8192
                   ? "--width and --height must each lie between 16 and 8192"
                   : "";
    });
    o.Text("--range", "RANGE.png", "also the range view before the first shot", v.rangeFile);
    o.DataDir(v.dataDir);
}

int RunMagnifierShot(const MagnifierShotOptions& options)
{
    const std::vector<vk::Vec2>& points = options.points;
    SimSession session(options.dataDir);
    vk::Engine& engine = session.engine();
    const auto drawing = OffscreenDrawing::Open(engine, options.width, options.height);
    if (!drawing)
        return 1;
    RuntimeBootstrap::Initialize();
    engine.RunFrames(5, SimSession::FrameDelta);

    // A player past the tutorial: the round ends with its last shot.
    RuntimeBootstrap::SetGameplayTutorialEnabled(false);
    RuntimeBootstrap::StartRange(RuntimeBootstrap::CurrentSessionContext());
    engine.RunFrames(30, SimSession::FrameDelta);
    vk::Scene& scene = engine.scene();
    auto* controller = scene.FindObjectOfType<WeaponController>(true);
    auto* weapon = scene.FindObjectOfType<WeaponState>(true);
    auto* scores = scene.FindObjectOfType<ScoreSystem>(true);
    vk::SceneObject* face = state.range.activeTargetTransform.Get();
    TargetMagnifierView* view = state.magnifier.magnifierView.Get();
    HoldButton* hold = view ? view->holdButton.Get() : nullptr;
    if (!state.round.gameStarted || !controller || !weapon || !scores || !face || !hold) {
        std::cerr << "velkaro-sim: the round lacks its weapon, target or magnifier\n";
        return 1;
    }
    controller->SetShotDispersionEnabled(false);
    // The player turns the gun from the operation pose to the aim once the magazine is in.
    if (auto* gestures = scene.FindObjectOfType<RangeGestureInput>(true))
        gestures->SetGunRotated(false, false);
    engine.RunFrames(30, SimSession::FrameDelta);

    nlohmann::ordered_json out;
    if (options.rangeFile && !Save(*drawing, *options.rangeFile, out, "range"))
        return 1;
    const vk::Transform& faceTransform = face->transform();
    int shots = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const bool last = i + 1 == points.size();
        if (last) {
            // The view held open over the round so far.
            if (!WaitForBullets(engine))
                break;
            hold->SetHeld(true);
            engine.RunFrames(3, SimSession::FrameDelta);
            if (!Save(*drawing, options.heldFile, out, "held"))
                return 1;
            out["heldScore"] = scores->DisplayScore();
            out["heldGroup"] = scores->DisplayGroup();
            hold->SetHeld(false);
            engine.RunFrames(1, SimSession::FrameDelta);
        }
        const vk::Vec3 point = faceTransform.position() + faceTransform.right() * points[i].x * -1.0f +
                               faceTransform.up() * points[i].y;
        if (!FireAt(engine, *controller, *weapon, point)) {
            std::cerr << "velkaro-sim: shot " << (i + 1) << " was not fired\n";
            return 1;
        }
        ++shots;
    }
    if (!WaitForBullets(engine)) {
        std::cerr << "velkaro-sim: bullets still in flight after 30 s\n";
        return 1;
    }
    engine.RunFrames(3, SimSession::FrameDelta);
    out["shots"] = shots;
    out["roundComplete"] = RuntimeBootstrap::IsRoundCompletePanelVisible();
    out["score"] = scores->Score;
    out["xCount"] = scores->XCount;
    out["displayGroup"] = scores->DisplayGroup();
    if (!Save(*drawing, options.resultFile, out, "result"))
        return 1;
    if (const vk::Camera* camera = RuntimeBootstrap::GetMagnifierTargetCamera(); camera && camera->targetTexture)
        out["magnifierPicture"] = {camera->targetTexture->width(), camera->targetTexture->height()};

    if (vk::Button* menu = state.hud.roundCompleteMenuButton.Get(); menu && RuntimeBootstrap::IsRoundCompletePanelVisible()) {
        menu->onClick.Invoke();
        engine.RunFrames(1, SimSession::FrameDelta);
        const auto history = RuntimeBootstrap::LoadRoundHistory();
        out["historySnapshot"] = history.empty() ? "" : history.front().targetSnapshotFile;
        if (!history.empty() && !history.front().targetSnapshotFile.empty()) {
            const std::filesystem::path file =
                RuntimeBootstrap::GetRoundHistoryImagesDirectoryPath() / history.front().targetSnapshotFile;
            out["historySnapshotPath"] = file.string();
        }
    }
    std::cout << out.dump() << std::endl;
    return 0;
}

SimCommandRegistration registration({"--magnifier-shot"},
                                    "one bullseye round: the magnified target held open and the result, as PNGs",
                                    &DeclareMagnifierShot, &RunMagnifierShot);

} // namespace
} // namespace velkaro::sim
