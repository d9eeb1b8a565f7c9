// Calibration-shot mode: the sight calibration round as the player sees it, drawn offscreen through the
// GLES back end.
//   velkaro-sim --calibration-shot DIR [--weapon ID] [--size WxH] [--nudge-rear N] [--nudge-front N]
//               [--data-dir DIR]
// Starts the application headless, starts a calibration round with the weapon (the menu's default
// without --weapon), lets the start-up settle, presses the rear and front pads N times (negative: the
// down arrow), and writes "calibration_round.png" (the whole screen) and "calibration_sights.png" (the
// sight picture through a narrow field of view, without the HUD). The JSON gives the files, the aim and
// where the target centre and the rear sight fall on the full screen, in pixels from the bottom left.
#include "Content/LevelCatalog.h"
#include "OffscreenDrawing.h"
#include "SimCommand.h"
#include "SimSession.h"

#include "Content/WeaponCatalog.h"
#include "Content/WeaponDefinition.h"
#include "Input/AimSolver.h"
#include "Session/RangeSession.h"
#include "Session/RuntimeBootstrap.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

namespace velkaro::sim {
namespace {

using RuntimeBootstrap::state;

constexpr int MenuWaitFrames = 600;
constexpr int SettleFrames = 90;
constexpr float SightPictureFov = 9;

nlohmann::ordered_json Point(vk::Vec3 p)
{
    return nlohmann::ordered_json::array({std::round(p.x * 10) / 10 + 0.0, std::round(p.y * 10) / 10 + 0.0});
}

struct CalibrationShotOptions {
    std::string folder, dataDir;
    std::optional<std::string> weaponId;
    int width = 720, height = 1280, nudgeRear = 0, nudgeFront = 0;
};

void DeclareCalibrationShot(SimOptions& o, CalibrationShotOptions& v)
{
    o.Required("--calibration-shot", "DIR", "folder for the pictures", v.folder, "a directory");
    o.Weapon(v.weaponId);
    o.Size(v.width, v.height);
    o.Int("--nudge-rear", "N", "presses on the rear sight pad (negative: the other way)", v.nudgeRear);
    o.Int("--nudge-front", "N", "presses on the front sight pad (negative: the other way)", v.nudgeFront);
    o.DataDir(v.dataDir);
}

int RunCalibrationShot(const CalibrationShotOptions& options)
{
    const std::filesystem::path dir = options.folder;
    const int nudgeRear = options.nudgeRear, nudgeFront = options.nudgeFront;
    if (!CreateOutputFolder(dir))
        return 1;

    SimSession session(options.dataDir);
    vk::Engine& engine = session.engine();
    const auto drawing = OffscreenDrawing::Open(engine, options.width, options.height);
    if (!drawing)
        return 1;
    RuntimeBootstrap::Initialize();
    // The menu comes up once the display has settled; the round starts from it.
    for (int i = 0; i < MenuWaitFrames && !state.scene.activeMenu; ++i)
        engine.RunFrames(1, SimSession::FrameDelta);

    if (const auto& weaponId = options.weaponId)
        if (!RuntimeBootstrap::TrySelectActiveWeaponById(*weaponId))
            return UsageError("no weapon \"" + *weaponId + "\"");
    RuntimeBootstrap::SelectCalibrationRound(true);
    RuntimeBootstrap::SelectTargetDistance(25 * RuntimeBootstrap::YardToMeters);
    RuntimeBootstrap::StartRange(RuntimeBootstrap::CurrentSessionContext());
    engine.RunFrames(SettleFrames, SimSession::FrameDelta);

    vk::Scene& scene = engine.scene();
    WeaponView* view = scene.FindObjectOfType<WeaponView>();
    for (int i = 0; view && i < std::abs(nudgeRear); ++i)
        view->NudgeDebugRearSightPixels({0, nudgeRear > 0 ? 1.0f : -1.0f});
    for (int i = 0; view && i < std::abs(nudgeFront); ++i)
        view->NudgeDebugFrontSightPixels({0, nudgeFront > 0 ? 1.0f : -1.0f});
    engine.RunFrames(3, SimSession::FrameDelta);

    vk::Camera* camera = vk::Camera::main(scene);
    const vk::SceneObject* target = state.range.activeTargetTransform.Get();
    if (!camera || !view || !target) {
        std::cerr << "velkaro-sim: the calibration round has no camera, gun view or target\n";
        return 1;
    }
    nlohmann::ordered_json out;
    const std::string round = (dir / "calibration_round.png").string();
    if (!drawing->Save(round))
        return 1;
    out["round"] = round;
    out["weapon"] = view->GetCalibrationScopeId();
    const AimSolver* aim = state.scene.activeAimSolver.Get();
    out["fixedAim"] = aim && aim->IsFixedAim();
    const vk::Vec3 aimEuler = aim ? vk::math::EulerAngles(aim->AimRotation()) : vk::Vec3(0);
    out["aim"] = nlohmann::ordered_json::array(
        {std::round(aimEuler.x * 1000) / 1000 + 0.0, std::round(aimEuler.y * 1000) / 1000 + 0.0});
    out["targetCentre"] = Point(camera->WorldToScreenPoint(target->transform().position()));
    out["rearSight"] = Point(camera->WorldToScreenPoint(view->GetRearSightPoint()));

    // The sight picture: a narrow view along the same line of sight, the interface out of the way.
    const float fov = camera->fieldOfView;
    camera->fieldOfView = SightPictureFov;
    if (vk::SceneObject* hud = state.scene.activeHud.Get())
        hud->SetActive(false);
    engine.RunFrames(1, SimSession::FrameDelta);
    const std::string sights = (dir / "calibration_sights.png").string();
    const bool drawn = drawing->Save(sights).has_value();
    camera->fieldOfView = fov;
    if (!drawn)
        return 1;
    out["sights"] = sights;
    std::cout << out.dump() << std::endl;
    RuntimeBootstrap::EndRange();
    return 0;
}

SimCommandRegistration registration({"--calibration-shot"}, "the sight calibration round, drawn into DIR",
                                    &DeclareCalibrationShot, &RunCalibrationShot);

} // namespace
} // namespace velkaro::sim
