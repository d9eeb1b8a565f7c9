#pragma once
// The headless game as the benchmarks run it: a fresh engine on a scratch data directory, the
// application started and its first menu shown, and the steps a player takes from there (choosing a
// level and target, starting and ending a range, pressing the trigger). One BenchWorld at a time: the
// application's session state is global.
#include "engine/runtime/Engine.h"

#include <functional>
#include <memory>
#include <string>

namespace velkaro::bench {

inline constexpr float BenchFrameDelta = 1.0f / 60.0f;
// A bullseye volley: ten shots a cooldown apart (just over the controller's 0.2 s), then the frames
// until the last has landed.
inline constexpr int FramesBetweenShots = 13;
inline constexpr int ShotsPerVolley = 10;
inline constexpr int LandingFrames = 60;

// A new engine on the benchmarks' data directory with the session state cleared (nothing started).
std::unique_ptr<vk::Engine> NewBenchEngine();

class BenchWorld {
public:
    // Starts the application and steps until the first menu is showing; `prepare` runs on the new
    // engine before the application starts (a renderer, the screen's size).
    explicit BenchWorld(const std::function<void(vk::Engine&)>& prepare = {});
    ~BenchWorld();

    vk::Engine& engine() { return *engine_; }
    void Frames(int n) { engine_->RunFrames(n, BenchFrameDelta); }
    // Makes the level and target (ids as in the catalogs) the menu's selection; distance in yards.
    void Select(const std::string& levelId, const std::string& targetId, float distanceYards);
    // The menu's start action; returns once the range is built (before its first frame).
    void StartRange();
    // Leaves the range through the session (recording the round) and steps until the menu is back.
    void EndRange();
    // Makes the gun ready to fire as the player's gestures would: an empty magazine swapped for a full
    // one, a round chambered (the slide let go when it is locked open).
    void LoadGun();
    // One volume-key press as the phone's activity forwards it; the controller fires two frames later.
    void PressTrigger();
    // A bullseye round at 25 yd in steady state: nine shots on the target and landed, the tenth not
    // yet fired.
    void StartSteadyBullseyeRound();

private:
    std::unique_ptr<vk::Engine> engine_;
};

} // namespace velkaro::bench
