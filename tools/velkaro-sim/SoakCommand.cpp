// velkaro-sim --soak: plays the game headless with random input for a long time and checks, after every
// frame, that the pistol's state stays mechanically possible and that the scene does not grow.
//   velkaro-sim --soak [--frames N] [--seed S] [--rounds R] [--max-objects M] [--data-dir DIR]
// Each frame gets a random mix of touches anywhere on the screen (up to three fingers, every phase),
// key taps and holds (Escape among them), mouse moves and clicks, attitudes and volume-key presses.
// On top of that the run walks the session as a player does: picks a level, target and distance on the
// menu, starts rounds (up to R of them, spread over the N frames), pauses and resumes, leaves through
// the pause screen, the back key or the round-complete button. The same seed gives the same run.
// Prints one JSON line: {"ok":true|false,"frames":...,"rounds":...,"screens":{...},"maxObjects":...}
// and, on the first broken invariant, "failure" with the frame, the reason and the weapon's state;
// exit code 1 then.
#include "SimCommand.h"
#include "SimSession.h"

#include "Content/LevelCatalog.h"
#include "Content/PlinkingSelection.h"
#include "Content/RangeLevelDefinition.h"
#include "Content/RoundRules.h"
#include "Content/TargetDefinition.h"
#include "Session/RangeSession.h"
#include "Session/RuntimeBootstrap.h"
#include "Weapons/WeaponState.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include <array>
#include <iostream>

namespace velkaro::sim {
namespace {

using RuntimeBootstrap::state;

constexpr int MaxFingers = 3;

// The first broken invariant of the weapon's state, or "" when it is sound.
std::string WeaponInvariantBroken(const WeaponState& weapon)
{
    if (weapon.ChamberRounds() != 0 && weapon.ChamberRounds() != 1)
        return "ChamberRounds is neither 0 nor 1";
    if (weapon.MagazineRounds() < 0)
        return "MagazineRounds is negative";
    if (!weapon.HasMagazine() && weapon.MagazineRounds() != 0)
        return "MagazineRounds is not 0 without a magazine";
    if (weapon.SpareMagazines() < 0)
        return "SpareMagazines is negative";
    if (weapon.limitShotsPerRound) {
        if (weapon.SpareMagazines() != WeaponState::Unlimited)
            return "SpareMagazines is not unlimited with a shot budget";
        if (weapon.ShotsFired() > weapon.shotsPerRound)
            return "ShotsFired exceeds shotsPerRound";
    }
    return "";
}

const char* ScreenName()
{
    if (!state.round.gameStarted)
        return "menu";
    if (RuntimeBootstrap::IsGameplayPaused())
        return "paused";
    return RuntimeBootstrap::IsRoundCompletePanelVisible() ? "roundComplete" : "range";
}

class SoakRun {
public:
    SoakRun(vk::Engine& engine, std::uint64_t seed, int frames, int rounds)
        : engine_(engine), random_(seed), rounds_(rounds),
          framesPerRound_(std::max(frames / std::max(rounds, 1), 60))
    {
    }

    // Queues this frame's random input and takes this frame's session step.
    void Step(int frame)
    {
        RandomTouches();
        RandomKeysAndMouse();
        if (random_.Value() < 0.05f)
            RandomAttitude();
        if (state.round.gameStarted && random_.Value() < 0.03f)
            engine_.scene().PostMessage("VolumeInputBridge", "OnVolumeKey", random_.Value() < 0.5f ? "VolumeUp" : "VolumeDown");
        SessionStep(frame);
    }

    int roundsStarted() const { return roundsStarted_; }

private:
    vk::Vec2 RandomPoint()
    {
        const vk::Input& input = engine_.input();
        // Mostly on the screen, now and then just off it.
        return {random_.Range(-20.0f, input.screenWidth() + 20.0f), random_.Range(-20.0f, input.screenHeight() + 20.0f)};
    }

    void RandomTouches()
    {
        vk::Input& input = engine_.input();
        for (int finger = 0; finger < MaxFingers; ++finger) {
            const float roll = random_.Value();
            if (!fingerDown_[finger]) {
                if (roll < 0.04f) {
                    input.QueueTouch(finger, vk::TouchPhase::Began, RandomPoint());
                    fingerDown_[finger] = true;
                }
            } else if (roll < 0.05f) {
                input.QueueTouch(finger, roll < 0.005f ? vk::TouchPhase::Canceled : vk::TouchPhase::Ended, RandomPoint());
                fingerDown_[finger] = false;
            } else if (roll < 0.6f) {
                // Swipes: a step from where the finger is, sometimes a jump across the screen.
                input.QueueTouch(finger, vk::TouchPhase::Moved, RandomPoint());
            }
        }
    }

    void RandomKeysAndMouse()
    {
        static constexpr std::array keys{vk::Key::Escape, vk::Key::Space,   vk::Key::Return, vk::Key::PageUp,
                                         vk::Key::PageDown, vk::Key::Up,    vk::Key::Down,   vk::Key::Left,
                                         vk::Key::Right,  vk::Key::Tab,     vk::Key::R,      vk::Key::F,
                                         vk::Key::W,      vk::Key::A,       vk::Key::S,      vk::Key::D,
                                         vk::Key::VolumeUp, vk::Key::VolumeDown, vk::Key::F1, vk::Key::Num1};
        vk::Input& input = engine_.input();
        if (random_.Value() < 0.04f) {
            const vk::Key key = keys[static_cast<size_t>(random_.Range(0, static_cast<int>(keys.size())))];
            // Escape leaves screens; pressed less often so rounds get played.
            if (key != vk::Key::Escape || random_.Value() < 0.2f) {
                const float how = random_.Value();
                if (how < 0.7f) {
                    input.QueueKey(key, true);
                    input.QueueKey(key, false);
                } else {
                    input.QueueKey(key, how < 0.85f);
                }
            }
        }
        if (random_.Value() < 0.1f)
            input.QueueMouseMove(RandomPoint());
        if (random_.Value() < 0.02f)
            input.QueueMouseButton(random_.Range(0, 3), random_.Value() < 0.5f);
    }

    void RandomAttitude()
    {
        vk::Input& input = engine_.input();
        const float spread = random_.Value() < 0.8f ? 15.0f : 180.0f;
        const vk::Vec3 euler{random_.Range(-spread, spread), random_.Range(-spread, spread), random_.Range(-spread, spread)};
        input.SetGyro(random_.Value() < 0.95f, vk::math::Euler(euler.x, euler.y, euler.z), input.rotationRate(),
                      {random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f), random_.Range(-0.5f, 0.5f)}, input.gravity());
    }

    void RandomSelection()
    {
        if (!state.catalog.availableLevels.empty()) {
            const auto& level = state.catalog.availableLevels[static_cast<size_t>(random_.Range(0, static_cast<int>(state.catalog.availableLevels.size())))];
            if (level) {
                RuntimeBootstrap::SetActiveLevelDefinition(level);
                RuntimeBootstrap::AlignActiveTargetWithLevel();
            }
        }
        const auto targets = RuntimeBootstrap::GetTargetOptionsForActiveLevel();
        if (!targets.empty())
            if (const auto& target = targets[static_cast<size_t>(random_.Range(0, static_cast<int>(targets.size())))])
                RuntimeBootstrap::SetActiveTargetDefinition(target);
        RuntimeBootstrap::SelectTargetDistance(random_.Range(5.0f, 60.0f) * RuntimeBootstrap::YardToMeters);
        RuntimeBootstrap::ApplyLevelDistanceDefaults();
        const int plates = random_.Range(0, 12);
        if (RuntimeBootstrap::IsTimedPlinkingLevel())
            RuntimeBootstrap::SelectFirstTimedPlinkingTargets(plates);
        RuntimeBootstrap::ApplyLevelTargetCountDefaults();
    }

    void SessionStep(int frame)
    {
        if (!state.round.gameStarted) {
            // Rounds are spread over the run; the rest of the time goes to the menu's screens.
            if (roundsStarted_ < rounds_ && frame >= roundsStarted_ * framesPerRound_ && state.scene.activeMenu &&
                random_.Value() < 0.05f) {
                RandomSelection();
                RuntimeBootstrap::StartRange(RuntimeBootstrap::CurrentSessionContext());
                ++roundsStarted_;
                roundStartFrame_ = frame;
            }
            return;
        }
        if (RuntimeBootstrap::IsRoundCompletePanelVisible()) {
            if (vk::Button* button = state.hud.roundCompleteMenuButton.Get(); button && random_.Value() < 0.05f)
                button->onClick.Invoke();
            return;
        }
        if (RuntimeBootstrap::IsGameplayPaused()) {
            const float roll = random_.Value();
            if (roll < 0.03f)
                RuntimeBootstrap::ResumeGameplay();
            else if (roll < 0.035f)
                RuntimeBootstrap::ReturnToMenuFromPause();
            return;
        }
        const float roll = random_.Value();
        if (roll < 0.003f)
            RuntimeBootstrap::RequestGameplayPause();
        else if (frame - roundStartFrame_ > framesPerRound_ && roll < 0.02f)
            roll < 0.01f ? RuntimeBootstrap::RequestRoundComplete() : RuntimeBootstrap::EndRange();
    }

    vk::Engine& engine_;
    vk::Random random_;
    int rounds_, framesPerRound_;
    int roundsStarted_ = 0, roundStartFrame_ = 0;
    std::array<bool, MaxFingers> fingerDown_{};
};

struct SoakOptions {
    int frames = 5000, seed = 1, rounds = 20, maxObjects = 20000;
    std::string dataDir;
};

void DeclareSoak(SimOptions& o, SoakOptions& v)
{
    o.Flag("--soak", "run the soak");
    o.Int("--frames", "N", "frames to play (5000)", v.frames);
    o.Int("--seed", "S", "random seed (1)", v.seed);
    o.Int("--rounds", "R", "rounds to walk through (20)", v.rounds);
    o.Int("--max-objects", "M", "largest scene allowed (20000)", v.maxObjects);
    o.Check([&v] {
        return v.frames < 1 || v.rounds < 0 || v.maxObjects < 1
                   ? "--frames and --max-objects must be 1 or more, --rounds 0 or more"
                   : "";
    });
    o.DataDir(v.dataDir);
}

int RunSoak(const SoakOptions& options)
{
    SimSession session(options.dataDir);
    vk::Engine& engine = session.engine();
    vk::Random::Shared().Seed(static_cast<std::uint64_t>(options.seed));
    RuntimeBootstrap::Initialize();
    SoakRun run(engine, static_cast<std::uint64_t>(options.seed), options.frames, options.rounds);

    nlohmann::ordered_json screens = nlohmann::ordered_json::object();
    nlohmann::ordered_json failure;
    size_t maxSeen = 0;
    int frame = 0;
    for (; frame < options.frames && failure.is_null(); ++frame) {
        run.Step(frame);
        engine.Frame(SimSession::FrameDelta);
        const std::string screen = ScreenName();
        screens[screen] = screens.value(screen, 0) + 1;
        for (const WeaponState* weapon : engine.scene().FindObjectsOfType<WeaponState>(true))
            if (const std::string broken = WeaponInvariantBroken(*weapon); !broken.empty())
                failure = {{"frame", frame}, {"reason", broken}, {"screen", screen}, {"weapon", WeaponStateJson(*weapon)}};
        maxSeen = std::max(maxSeen, engine.scene().ObjectCount());
        if (failure.is_null() && engine.scene().ObjectCount() > static_cast<size_t>(options.maxObjects))
            failure = {{"frame", frame},
                       {"reason", "the scene holds " + std::to_string(engine.scene().ObjectCount()) + " objects, more than " +
                                      std::to_string(options.maxObjects)},
                       {"screen", screen}};
    }
    nlohmann::ordered_json out;
    out["ok"] = failure.is_null();
    out["frames"] = frame;
    out["seed"] = options.seed;
    out["rounds"] = run.roundsStarted();
    out["screens"] = screens;
    out["maxObjects"] = maxSeen;
    out["objects"] = engine.scene().ObjectCount();
    if (!failure.is_null())
        out["failure"] = failure;
    std::cout << out.dump() << std::endl;
    return failure.is_null() ? 0 : 1;
}

SimCommandRegistration soakRegistration({"--soak"},
                                        "random input for a long time, checking the pistol and the scene after every frame",
                                        &DeclareSoak, &RunSoak);

} // namespace
} // namespace velkaro::sim
