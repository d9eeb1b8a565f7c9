#pragma once
// One headless run of the game: an engine with the data directory the command line names (or a fresh
// temporary one, removed afterwards) and the installed assets.
#include "engine/runtime/Engine.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace velkaro {
class WeaponState;
}

namespace velkaro::sim {

class SimSession {
public:
    static constexpr float FrameDelta = 1.0f / 60.0f;

    // A run on a data directory another run is using waits for its turn, unless told not to (it then
    // runs read-only).
    explicit SimSession(const std::string& dataDirectory, bool waitForDataDirectory = true);
    ~SimSession();

    vk::Engine& engine() { return *engine_; }
    // For the picture modes that stage a scene of their own: starts the application as the desktop does,
    // steps until its first menu shows (the display has to settle first) and removes it, so neither its
    // cameras nor its canvases end up in the picture.
    void StartWithoutMenu();

private:
    std::filesystem::path temporaryDirectory_;
    std::unique_ptr<vk::Engine> engine_;
};

// Adds the session's members (screen, score, timer, gun pose, last score, history size).
void AppendSessionState(nlohmann::ordered_json& out, vk::Scene& scene);

// Adds "weapon": the state of the scene's WeaponState, when there is one.
void AppendWeaponState(nlohmann::ordered_json& out, vk::Scene& scene);
// Adds "sightPicture" while a gun is on the range: what the eye sees over the sights (postInNotch,
// postWidthMrad, notchWidthMrad in milliradians; tipOffsetDeg in degrees; see SightPicture.h).
void AppendSightPicture(nlohmann::ordered_json& out, vk::Scene& scene);
// The weapon state object: its properties by name ("MagazineRounds", ..., "IsEmpty").
nlohmann::ordered_json WeaponStateJson(const WeaponState& weapon);

} // namespace velkaro::sim
