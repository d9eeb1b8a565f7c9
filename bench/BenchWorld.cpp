/*
 * Drives the application headless through the shared RuntimeBootstrap state: a step changes that
 * state, frames are run where the change needs time, and the result is read back from it. The
 * constructor brings the application up to its menu, Select and StartRange lead from there to a
 * built range, LoadGun and PressTrigger act on that range, and EndRange returns to the menu for
 * another start. A start-up, level choice, range start or weapon lookup that does not take effect
 * throws, so a benchmark cannot go on to time the wrong scene.
 */
#include "BenchWorld.h"

#include "Content/IdText.h"
#include "Content/LevelCatalog.h"
#include "Content/RangeLevelDefinition.h"
#include "Content/TargetDefinition.h"
#include "History/RoundHistorySave.h"
#include "Session/RangeSession.h"
#include "Session/RuntimeBootstrap.h"
#include "Weapons/WeaponState.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace velkaro::bench {

using RuntimeBootstrap::state;

std::unique_ptr<vk::Engine> NewBenchEngine()
{
    vk::Log::SetMinimumLevel(vk::LogLevel::Error);
    // The process id keeps benches running side by side out of each other's data. Worlds made one
    // after another in the same process share the directory, and nothing here empties it between
    // them.
    const auto dir = std::filesystem::temp_directory_path() / ("velkaro-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    velkaro::RuntimeBootstrap::ResetState();
    vk::EngineOptions options;
    options.dataDirectory = dir;
#ifdef __EMSCRIPTEN__
    // No program path to start from in WebAssembly: the package puts the assets where the page has them.
    options.assetRoot = "/assets";
#endif
    return std::make_unique<vk::Engine>(options);
}

BenchWorld::BenchWorld(const std::function<void(vk::Engine&)>& prepare) : engine_(NewBenchEngine())
{
    if (prepare)
        prepare(*engine_);
    RuntimeBootstrap::Initialize();
    // The menu takes some frames to appear, so this polls for at most 100 of them, about 1.7 s of
    // game time, rather than looping forever.
    for (int i = 0; i < 100 && !state.scene.activeMenu; ++i)
        Frames(1);
    if (!state.scene.activeMenu)
        throw std::runtime_error("the menu never showed");
    // The history's start-up read and a round's save run on a thread of their own; on a bench pinned to
    // one core they would be timed as the frames' cost.
    RuntimeBootstrap::WaitForRoundHistorySave();
}

BenchWorld::~BenchWorld()
{
    // The engine goes explicitly, because as a member it would otherwise be destroyed after this
    // body and so after the session state had been reset.
    engine_.reset();
    velkaro::RuntimeBootstrap::ResetState();
}

void BenchWorld::Select(const std::string& levelId, const std::string& targetId, float distanceYards)
{
    // The level comes first because the target options looked up below are those of the active
    // level. An id without a match changes nothing, and the check at the end catches that for the
    // level.
    for (const auto& level : state.catalog.availableLevels)
        if (level && IdsMatch(level->levelId, levelId)) {
            RuntimeBootstrap::SetActiveLevelDefinition(level);
            RuntimeBootstrap::AlignActiveTargetWithLevel();
        }
    for (const auto& target : RuntimeBootstrap::GetTargetOptionsForActiveLevel())
        if (target && IdsMatch(target->targetId, targetId))
            RuntimeBootstrap::SetActiveTargetDefinition(target);
    RuntimeBootstrap::SelectTargetDistance(distanceYards * RuntimeBootstrap::YardToMeters);
    RuntimeBootstrap::ApplyLevelDistanceDefaults();
    if (!state.selection.activeLevelDefinition || !IdsMatch(state.selection.activeLevelDefinition->levelId, levelId))
        throw std::runtime_error("no level " + levelId);
}

void BenchWorld::StartRange()
{
    RuntimeBootstrap::StartRange(RuntimeBootstrap::CurrentSessionContext());
    if (!state.round.gameStarted)
        throw std::runtime_error("the range did not start");
}

void BenchWorld::EndRange()
{
    RuntimeBootstrap::EndRange();
    for (int i = 0; i < 100 && (state.round.gameStarted || !state.scene.activeMenu); ++i)
        Frames(1);
    RuntimeBootstrap::WaitForRoundHistorySave();
}

void BenchWorld::LoadGun()
{
    auto* weapon = engine_->scene().FindObjectOfType<WeaponState>(true);
    if (!weapon)
        throw std::runtime_error("no weapon at the range");
    // An empty magazine is ejected first, so that the next test finds none and inserts a fresh
    // one. A partly used magazine stays in.
    if (weapon->HasMagazine() && weapon->MagazineRounds() == 0)
        weapon->TryEjectMagazine();
    if (!weapon->HasMagazine())
        weapon->TryInsertFreshMagazine();
    bool ejected = false;
    if (weapon->IsSlideLocked())
        weapon->TryReleaseSlide();
    else if (weapon->ChamberRounds() == 0)
        weapon->RackSlide(ejected);
}

void BenchWorld::PressTrigger() { engine_->scene().PostMessage("VolumeInputBridge", "OnVolumeKey", "VolumeUp"); }

void BenchWorld::StartSteadyBullseyeRound()
{
    Select("indoor_range", "b6", 25);
    StartRange();
    Frames(30);
    // Nine shots of 13 frames each take 117 frames, and the landing frames follow, so no bullet is
    // in the air when measuring begins.
    for (int i = 0; i < ShotsPerVolley - 1; ++i) {
        LoadGun();
        PressTrigger();
        Frames(FramesBetweenShots);
    }
    Frames(LandingFrames);
}

} // namespace velkaro::bench
