/*
 * Keeps the drills read from their folder and the one in play, and turns the choice of a drill
 * into choices of level, target and distance. The list belongs to one engine: GetDrillCatalog
 * reloads it when the current engine differs, and both FindDrillById and GetActiveDrill go through
 * it first, so a drill of an earlier engine is dropped before it can be handed out.
 */
#include "Content/DrillCatalog.h"

#include "Content/ContentState.h"
#include "Content/GameConstants.h"
#include "Content/IdText.h"
#include "Content/LevelCatalog.h"
#include "Content/RangeLevelDefinition.h"
#include "Content/RoundRules.h"
#include "Content/TargetDefinition.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {
namespace {

constexpr const char* DrillFolder = "Content/Drills";

std::shared_ptr<DrillDefinition>& ActiveDrill()
{
    static std::shared_ptr<DrillDefinition> drill;
    return drill;
}

} // namespace

const std::vector<std::shared_ptr<DrillDefinition>>& GetDrillCatalog()
{
    static std::vector<std::shared_ptr<DrillDefinition>> drills;
    static const vk::Engine* loadedFor = nullptr;
    vk::Engine* engine = vk::Engine::Current();
    if (engine != loadedFor) {
        drills.clear();
        // Set before the loop below, since FindDrillById calls back into this function: the inner
        // call must see a matching engine and get the partly filled list, or it would start
        // loading again. Of two drills with the same id the first listed stays.
        loadedFor = engine;
        // A later engine may be made at this one's address: the catalog goes with the engine it was read for.
        if (engine)
            engine->AtShutdown([] {
                drills.clear();
                loadedFor = nullptr;
                ActiveDrill() = nullptr;
            });
        if (engine)
            for (const std::string& path : engine->resources().List(DrillFolder))
                if (auto drill = DrillDefinition::Load(path);
                    drill && !FindDrillById(drill->drillId))
                    drills.push_back(std::move(drill));
        ActiveDrill() = nullptr;
    }
    return drills;
}

std::shared_ptr<DrillDefinition> FindDrillById(std::string_view drillId)
{
    for (const auto& drill : GetDrillCatalog())
        if (drill && IdsMatch(drill->drillId, drillId))
            return drill;
    return nullptr;
}

std::shared_ptr<DrillDefinition> GetActiveDrill()
{
    GetDrillCatalog(); // a new engine forgets the last one's drill
    return ActiveDrill();
}

bool SetActiveDrill(const std::shared_ptr<DrillDefinition>& drill)
{
    if (!drill) {
        ActiveDrill() = nullptr;
        return true;
    }
    // The level is looked up before anything is changed, so a failure leaves the selection as it
    // was.
    std::shared_ptr<RangeLevelDefinition> level;
    for (const auto& candidate : contentState.catalog.availableLevels)
        if (candidate && IdsMatch(candidate->levelId, drill->levelId))
            level = candidate;
    if (!level) {
        vk::Log::Warning("Drill", "Drill '" + drill->drillId + "' names the level '" + drill->levelId + "', which is not in the catalog.");
        return false;
    }
    SetActiveLevelDefinition(level);
    AlignActiveTargetWithLevel();
    ApplyLevelTargetCountDefaults();
    // An unknown target id keeps the target that the alignment with the level has just chosen.
    if (auto target = FindTargetDefinitionById(drill->targetId))
        SetActiveTargetDefinition(target);
    // Stored before the distance is applied, because ApplyActiveDrillDistance reads the drill back
    // through GetActiveDrill.
    ActiveDrill() = drill;
    ApplyActiveDrillDistance();
    return true;
}

void ApplyActiveDrillDistance()
{
    if (const auto drill = GetActiveDrill()) {
        const int minimum = GetLevelMinimumDistanceYards(), maximum = GetLevelMaximumDistanceYards();
        // Clamped in whole yards, then held in metres: 25 yd on a 10 to 50 yd level gives 22.86 m,
        // while 60 yd would be cut to 50.
        SelectTargetDistance(static_cast<float>(std::clamp(drill->distanceYards, minimum, maximum)) * YardToMeters);
    }
}

std::string GetMenuDrillLabel(const DrillDefinition& drill)
{
    return "Drill: " + TrimText(drill.displayName) + " (" + std::to_string(drill.shotCount) + " shots)";
}

std::string GetMenuDrillParLabel(const DrillDefinition& drill)
{
    return drill.parSeconds > 0 ? "Par " + vk::FormatFixed(drill.parSeconds, drill.parSeconds >= 10 ? 0 : 2) + " s" : "No par";
}

} // namespace velkaro::RuntimeBootstrap
