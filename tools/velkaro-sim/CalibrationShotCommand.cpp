// Calibration-shot mode: the sight calibration round as the player sees it, drawn offscreen through the
// GLES back end.
//   velkaro-sim --calibration-shot DIR [--weapon ID] [--size WxH] [--nudge-rear N] [--nudge-front N]
//               [--data-dir DIR]
// Starts the application headless, starts a calibration round with the weapon (the menu's default
// without --weapon), lets the start-up settle, presses the rear and front pads N times (negative: the
// down arrow), and writes "calibration_round.png" (the whole screen) and "calibration_sights.png" (the
// sight picture through a narrow field of view, without the HUD). The JSON gives the files, the aim and
// where the target centre and the rear sight fall on the full screen, in pixels from the bottom left.
#include "SimCommand.h"
#include "SimSession.h"

#include "App/RangeSession.h"
#include "App/RuntimeBootstrap.h"
#include "Content/IdText.h"
#include "Input/AimSolver.h"
#include "Weapons/WeaponDefinition.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/gles/GlesRenderSystem.h"
#include "engine/render/gles/GlesWindow.h"

#include <cmath>
#include <cstdio>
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

bool Draw(vk::RenderSystem& drawing, const std::filesystem::path& file, std::string& error)
{
    auto picture = drawing.ReadPixels(nullptr);
    if (!picture) {
        error = "no picture";
        return false;
    }
    return vk::image::SavePng(file.string(), *picture, &error);
}

int RunCalibrationShot(const std::vector<std::string>& argv)
{
    SimArgs args;
    std::string error;
    if (!args.Parse(argv,
                    {{"--calibration-shot", 1}, {"--weapon", 1}, {"--size", 1}, {"--nudge-rear", 1}, {"--nudge-front", 1},
                     {"--data-dir", 1}},
                    error))
        return UsageError(error);
    if (!args.words().empty())
        return UsageError("unknown argument " + args.words().front());
    const std::filesystem::path dir = args.GetOr("--calibration-shot", "");
    if (dir.empty())
        return UsageError("--calibration-shot needs a directory");
    int width = 720, height = 1280;
    if (const auto size = args.Get("--size")) {
        char tail = 0;
        if (std::sscanf(size->c_str(), "%dx%d%c", &width, &height, &tail) != 2 || width < 16 || height < 16 ||
            width > 8192 || height > 8192)
            return UsageError("--size needs WxH with each side between 16 and 8192, got '" + *size + "'");
    }
    int nudgeRear = 0, nudgeFront = 0;
    if (!args.GetInt("--nudge-rear", nudgeRear, error) || !args.GetInt("--nudge-front", nudgeFront, error))
        return UsageError(error);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::cerr << "velkaro-sim: cannot create " << dir.string() << ": " << ec.message() << "\n";
        return 1;
    }

    auto windowOptions = vk::GlesWindowOptions::ContextOnly();
    windowOptions.title = "velkaro-sim";
    auto window = vk::GlesWindow::Create(windowOptions, &error);
    if (!window) {
        std::cerr << "velkaro-sim: cannot draw: " << error << "\n";
        return 1;
    }
    SimSession session(args.GetOr("--data-dir", ""));
    auto renderer = vk::GlesRenderSystem::Create(&error);
    if (!renderer) {
        std::cerr << "velkaro-sim: cannot draw: " << error << "\n";
        return 1;
    }
    renderer->RenderScreenOffscreen(width, height, 4);
    vk::Engine& engine = session.engine();
    engine.input().SetScreen(width, height);
    vk::RenderSystem& drawing = *renderer;
    engine.SetRenderer(std::move(renderer));
    RuntimeBootstrap::Initialize();
    // The menu comes up once the display has settled; the round starts from it.
    for (int i = 0; i < MenuWaitFrames && !state.activeMenu; ++i)
        engine.RunFrames(1, SimSession::FrameDelta);

    if (const auto weaponId = args.Get("--weapon")) {
        bool found = false;
        for (size_t i = 0; i < state.availableWeapons.size() && !found; ++i)
            if (state.availableWeapons[i] && IdsMatch(state.availableWeapons[i]->weaponId, *weaponId)) {
                state.activeWeaponIndex = static_cast<int>(i);
                state.activeWeaponDefinition = state.availableWeapons[i];
                found = true;
            }
        if (!found) {
            engine.SetRenderer(nullptr);
            return UsageError("no weapon \"" + *weaponId + "\"");
        }
    }
    state.debugSightAdjustActive = true;
    state.targetDistance = 25 * RuntimeBootstrap::YardToMeters;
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
    const vk::SceneObject* target = state.activeTargetTransform.Get();
    if (!camera || !view || !target) {
        std::cerr << "velkaro-sim: the calibration round has no camera, gun view or target\n";
        engine.SetRenderer(nullptr);
        return 1;
    }
    nlohmann::ordered_json out;
    const std::filesystem::path round = dir / "calibration_round.png";
    if (!Draw(drawing, round, error)) {
        std::cerr << "velkaro-sim: cannot write " << round.string() << ": " << error << "\n";
        engine.SetRenderer(nullptr);
        return 1;
    }
    out["round"] = round.string();
    out["weapon"] = view->GetCalibrationScopeId();
    const AimSolver* aim = state.activeAimSolver.Get();
    out["fixedAim"] = aim && aim->IsFixedAim();
    const vk::Vec3 aimEuler = aim ? vk::math::EulerAngles(aim->AimRotation()) : vk::Vec3(0);
    out["aim"] = nlohmann::ordered_json::array(
        {std::round(aimEuler.x * 1000) / 1000 + 0.0, std::round(aimEuler.y * 1000) / 1000 + 0.0});
    out["targetCentre"] = Point(camera->WorldToScreenPoint(target->transform().position()));
    out["rearSight"] = Point(camera->WorldToScreenPoint(view->GetRearSightPoint()));

    // The sight picture: a narrow view along the same line of sight, the interface out of the way.
    const float fov = camera->fieldOfView;
    camera->fieldOfView = SightPictureFov;
    if (vk::SceneObject* hud = state.activeHud.Get())
        hud->SetActive(false);
    engine.RunFrames(1, SimSession::FrameDelta);
    const std::filesystem::path sights = dir / "calibration_sights.png";
    const bool drawn = Draw(drawing, sights, error);
    camera->fieldOfView = fov;
    if (!drawn) {
        std::cerr << "velkaro-sim: cannot write " << sights.string() << ": " << error << "\n";
        engine.SetRenderer(nullptr);
        return 1;
    }
    out["sights"] = sights.string();
    std::cout << out.dump() << std::endl;
    RuntimeBootstrap::EndRange();
    engine.SetRenderer(nullptr);
    return 0;
}

SimCommandRegistration registration("--calibration-shot", &RunCalibrationShot);

} // namespace
} // namespace velkaro::sim
