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

struct FramesOptions {
    int frames = 10;
    std::string dataDir;
};

void DeclareFrames(SimOptions& o, FramesOptions& v)
{
    o.Int("--frames", "N", "frames to step (10)", v.frames);
    // Zero passes the check, so the mode can also report on start-up without asking for a step.
    o.Check([&v] { return v.frames < 0 ? "--frames must not be negative" : ""; });
    o.DataDir(v.dataDir);
}

int RunFrames(const FramesOptions& options)
{
    // The engine and scene used below are reached through this session, so it has to live until
    // the output is written.
    SimSession session(options.dataDir);
    RuntimeBootstrap::Initialize();
    session.engine().RunFrames(options.frames, SimSession::FrameDelta);

    const auto& state = RuntimeBootstrap::state;
    nlohmann::ordered_json out;
    out["initialized"] = state.initialized;
    // A missing root is no error: the name and the component list come out empty and the exit code
    // stays 0.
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
    // A null catalogue entry still adds an element, which keeps the array in step with the
    // catalogue's length and order.
    for (const auto& w : state.catalog.availableWeapons)
        weapons.push_back(w ? w->weaponId : "");
    out["weapons"] = weapons;
    AppendWeaponState(out, session.engine().scene());
    std::cout << out.dump() << std::endl;
    return 0;
}

// Both functions have internal linkage, so this object's constructor, run during static
// initialisation, is what makes them reachable from outside.
SimCommandRegistration registration({""}, "step start-up frames and print what start-up composed (the default mode)",
                                    &DeclareFrames, &RunFrames);

} // namespace
} // namespace velkaro::sim
