/*
 * Builds and tears down the engine for one run, together with its data folder, and writes the
 * weapon's part of a state line. The state in RuntimeBootstrap is shared by the whole process, so
 * it is reset before the engine is created and again after it is gone, and two sessions must not
 * overlap.
 */
#include "SimSession.h"

#include "Input/AimSolver.h"
#include "Session/RuntimeBootstrap.h"
#include "Weapons/SightPicture.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace velkaro::sim {

SimSession::SimSession(const std::string& dataDirectory, bool waitForDataDirectory)
{
    vk::EngineOptions options;
    // Runs sharing a data directory take turns: each waits until the one before has finished.
    options.waitForDataDirectory = waitForDataDirectory;
    if (dataDirectory.empty()) {
        // The process id keeps runs at the same time apart. A folder left by an earlier process
        // with the same id is removed, so the run starts without old data.
        temporaryDirectory_ = std::filesystem::temp_directory_path() / ("velkaro-sim-" + std::to_string(::getpid()));
        std::filesystem::remove_all(temporaryDirectory_);
        options.dataDirectory = temporaryDirectory_;
    } else {
        options.dataDirectory = dataDirectory;
    }
    RuntimeBootstrap::ResetState();
    engine_ = std::make_unique<vk::Engine>(options);
}

SimSession::~SimSession()
{
    // The engine goes first, while the state and the folder it was given still exist.
    engine_.reset();
    RuntimeBootstrap::ResetState();
    if (!temporaryDirectory_.empty()) {
        // With an error code a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(temporaryDirectory_, ec);
    }
}

void SimSession::StartWithoutMenu()
{
    RuntimeBootstrap::Initialize();
    // The menu appears some frames after Initialize, so it has to be awaited before it can be
    // destroyed. After 20 frames without one the session goes on.
    for (int frame = 0; frame < 20 && !RuntimeBootstrap::state.scene.activeMenu; ++frame)
        engine_->RunFrames(1, FrameDelta);
    if (vk::SceneObject* menu = RuntimeBootstrap::state.scene.activeMenu.Get())
        engine_->scene().DestroyImmediate(menu);
}

nlohmann::ordered_json WeaponStateJson(const WeaponState& weapon)
{
    nlohmann::ordered_json out;
    out["MagazineRounds"] = weapon.MagazineRounds();
    out["ChamberRounds"] = weapon.ChamberRounds();
    out["SpareMagazines"] = weapon.SpareMagazines();
    out["IsSlideLocked"] = weapon.IsSlideLocked();
    out["HasMagazine"] = weapon.HasMagazine();
    out["IsHammerCocked"] = weapon.IsHammerCocked();
    out["ShotsFired"] = weapon.ShotsFired();
    out["ShotsRemaining"] = weapon.ShotsRemaining();
    out["IsRoundComplete"] = weapon.IsRoundComplete();
    out["NeedsRack"] = weapon.NeedsRack();
    out["IsEmpty"] = weapon.IsEmpty();
    return out;
}

// Adds nothing when the view, the camera, the gun's root or the measurement is missing.
void AppendSightPicture(nlohmann::ordered_json& out, vk::Scene& scene)
{
    const WeaponView* view = scene.FindObjectOfType<WeaponView>(true);
    const vk::Camera* camera = vk::Camera::main(scene);
    if (!view || !camera || !view->rig.gunRoot)
        return;
    const AimSolver* aim = scene.FindObjectOfType<AimSolver>(true);
    // Without an aim solver the camera's own rotation stands in for the held aim.
    const vk::Quat heldAim = aim ? aim->AimRotation() : camera->transform().rotation();
    SightPicture picture;
    if (!TryMeasureSightPicture(camera->transform(), view->rig.gunRoot.Get(), heldAim, picture))
        return;
    // A perUnit of 100 keeps two decimals, and 1000 keeps three.
    const auto rounded = [](float v, double perUnit) { return std::round(double(v) * perUnit) / perUnit + 0.0; };
    out["sightPicture"] = {
        {"postInNotch", {rounded(picture.postInNotchMrad.x, 100), rounded(picture.postInNotchMrad.y, 100)}},
        {"postWidthMrad", rounded(picture.postWidthMrad, 100)},
        {"notchWidthMrad", rounded(picture.notchWidthMrad, 100)},
        {"tipOffsetDeg", {rounded(picture.tipOffsetDeg.x, 1000), rounded(picture.tipOffsetDeg.y, 1000)}}};
}

void AppendWeaponState(nlohmann::ordered_json& out, vk::Scene& scene)
{
    if (const WeaponState* weapon = scene.FindObjectOfType<WeaponState>(true))
        out["weapon"] = WeaponStateJson(*weapon);
}

} // namespace velkaro::sim
