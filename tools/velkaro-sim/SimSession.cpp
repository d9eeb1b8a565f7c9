#include "SimSession.h"

#include "App/RuntimeBootstrap.h"
#include "Weapons/WeaponState.h"
#include "engine/core/Scene.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

namespace velkaro::sim {

SimSession::SimSession(const std::string& dataDirectory)
{
    vk::EngineOptions options;
    if (dataDirectory.empty()) {
        temporaryDirectory_ = std::filesystem::temp_directory_path() / ("velkaro-sim-" + std::to_string(::getpid()));
        std::filesystem::remove_all(temporaryDirectory_);
        options.dataDirectory = temporaryDirectory_;
    } else {
        options.dataDirectory = dataDirectory;
    }
    RuntimeBootstrap::state = {};
    engine_ = std::make_unique<vk::Engine>(options);
}

SimSession::~SimSession()
{
    engine_.reset();
    RuntimeBootstrap::state = {};
    if (!temporaryDirectory_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temporaryDirectory_, ec);
    }
}

void SimSession::StartWithoutMenu()
{
    RuntimeBootstrap::Initialize();
    for (int frame = 0; frame < 20 && !RuntimeBootstrap::state.activeMenu; ++frame)
        engine_->RunFrames(1, FrameDelta);
    if (vk::SceneObject* menu = RuntimeBootstrap::state.activeMenu.Get())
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

void AppendWeaponState(nlohmann::ordered_json& out, vk::Scene& scene)
{
    if (const WeaponState* weapon = scene.FindObjectOfType<WeaponState>(true))
        out["weapon"] = WeaponStateJson(*weapon);
}

} // namespace velkaro::sim
