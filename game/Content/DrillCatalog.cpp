#include "Content/DrillCatalog.h"

#include "Content/LevelCatalog.h"
#include "History/RoundHistory.h"
#include "Content/RoundRules.h"
#include "Session/RuntimeBootstrapState.h"
#include "Content/IdText.h"
#include "Content/RangeLevelDefinition.h"
#include "Content/TargetDefinition.h"
#include "Training/ShotRecord.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/Engine.h"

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
    std::shared_ptr<RangeLevelDefinition> level;
    for (const auto& candidate : state.availableLevels)
        if (candidate && IdsMatch(candidate->levelId, drill->levelId))
            level = candidate;
    if (!level) {
        vk::Log::Warning("Drill", "Drill '" + drill->drillId + "' names the level '" + drill->levelId + "', which is not in the catalog.");
        return false;
    }
    SetActiveLevelDefinition(level);
    AlignActiveTargetWithLevel();
    ApplyLevelTargetCountDefaults();
    if (auto target = FindTargetDefinitionById(drill->targetId))
        SetActiveTargetDefinition(target);
    ActiveDrill() = drill;
    ApplyActiveDrillDistance();
    return true;
}

void ApplyActiveDrillDistance()
{
    if (const auto drill = GetActiveDrill()) {
        const int minimum = GetLevelMinimumDistanceYards(), maximum = GetLevelMaximumDistanceYards();
        state.targetDistance = static_cast<float>(std::clamp(drill->distanceYards, minimum, maximum)) * YardToMeters;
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

bool IsDrillPassed(const DrillDefinition& drill, int score, const std::vector<ShotRecord>& shots)
{
    if (static_cast<int>(shots.size()) < drill.shotCount || score < drill.passScore)
        return false;
    for (const ShotRecord& shot : shots) {
        if (drill.allShotsWithinPar && shot.afterPar)
            return false;
        if (drill.minimumShotScore > 0 && (!shot.onTarget || shot.score < drill.minimumShotScore))
            return false;
    }
    return true;
}

std::string BuildDrillResultLine(const DrillDefinition& drill, int score, const std::vector<ShotRecord>& shots)
{
    const bool passed = IsDrillPassed(drill, score, shots);
    const long late = std::count_if(shots.begin(), shots.end(), [](const ShotRecord& s) { return s.afterPar; });
    std::string line = TrimText(drill.displayName) + ": " + (passed ? "PASS" : "FAIL") + " (" + std::to_string(score);
    if (drill.passScore > 0)
        line += ", " + std::to_string(drill.passScore) + " to pass";
    if (drill.parSeconds > 0) {
        const std::string par = vk::FormatFixed(drill.parSeconds, drill.parSeconds >= 10 ? 0 : 2) + " s";
        line += late == 0 ? ", all " + std::to_string(shots.size()) + " shots in " + par
                          : ", " + std::to_string(late) + " after the par of " + par;
    }
    return line + ")";
}

int GetDrillPersonalBest(std::string_view drillId, std::string_view weaponId)
{
    int best = -1;
    for (const RoundHistoryEntryData& entry : LoadRoundHistory())
        if (!entry.drillId.empty() && IdsMatch(entry.drillId, drillId) && IdsMatch(entry.weaponId, weaponId))
            best = std::max(best, entry.score);
    return best;
}

} // namespace velkaro::RuntimeBootstrap
