// Default mode: start the application headless, step frames and print what start-up composed.
//   velkaro-sim --frames N [--data-dir DIR]
#include "SimCommand.h"
#include "SimSession.h"

#include "Content/WeaponCatalog.h"
#include "Content/WeaponDefinition.h"
#include "Session/RuntimeBootstrap.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace velkaro::sim {
namespace {

int RunFrames(const SimArgs& args)
{
    std::string error;
    int frames = 10;
    if (!args.GetInt("--frames", frames, error))
        return UsageError(error);
    if (frames < 0)
        return UsageError("--frames must not be negative");

    SimSession session(args.GetOr("--data-dir", ""));
    RuntimeBootstrap::Initialize();
    session.engine().RunFrames(frames, SimSession::FrameDelta);

    const auto& state = RuntimeBootstrap::state;
    nlohmann::ordered_json out;
    out["initialized"] = state.initialized;
    vk::SceneObject* root = session.engine().scene().Find("RuntimeBootstrap");
    out["rootName"] = root ? root->name() : "";
    nlohmann::ordered_json components = nlohmann::ordered_json::array();
    if (root)
        for (const auto& c : root->components())
            components.push_back(c->TypeName());
    out["components"] = components;
    auto active = RuntimeBootstrap::GetActiveWeaponDefinition();
    out["activeWeaponId"] = active ? active->weaponId : "";
    nlohmann::ordered_json weapons = nlohmann::ordered_json::array();
    for (const auto& w : state.catalog.availableWeapons)
        weapons.push_back(w ? w->weaponId : "");
    out["weapons"] = weapons;
    AppendWeaponState(out, session.engine().scene());
    std::cout << out.dump() << std::endl;
    return 0;
}

SimCommandRegistration registration("", &RunFrames, "step start-up frames and print what start-up composed (the default mode)",
    {{"--frames", "N", "frames to step (10)"},
     DataDirOption});

} // namespace
} // namespace velkaro::sim
