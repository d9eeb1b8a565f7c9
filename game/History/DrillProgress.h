#pragma once
// A drill round's outcome by its pass rule, and progress over the history per drill and weapon: each
// stored drill round's score, group and mean split, oldest first, for the history screen's chart
// (MenuDrillProgressChart.h), and the personal best the menu shows.
#include "Content/DrillDefinition.h"
#include "History/RoundHistoryEntryData.h"

#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

struct DrillProgressSeries {
    std::string drillId, drillName, weaponId, weaponName;
    std::vector<float> scores;
    std::vector<float> groupInches; // 0 where the round measured no group
    std::vector<float> meanSplitSeconds; // 0 where the round has fewer than two timed shots
    int bestScore = 0;
};

// One series per drill and weapon (ids ignoring case), the series of the most recently shot first.
std::vector<DrillProgressSeries> BuildDrillProgress(const std::vector<RoundHistoryEntryData>& newestFirst);

namespace RuntimeBootstrap {

// The outcome of a drill round by its pass rule.
bool IsDrillPassed(const DrillDefinition& drill, int score, const std::vector<ShotRecord>& shots);
// "PASS" / "FAIL" with what decided it, e.g. "NRA Rapid Fire: PASS (46, 40 to pass, all 5 shots in 10 s)".
std::string BuildDrillResultLine(const DrillDefinition& drill, int score, const std::vector<ShotRecord>& shots);

// The best stored score of this drill with this weapon (catalog id), or -1 when it has none yet.
int GetDrillPersonalBest(std::string_view drillId, std::string_view weaponId);

} // namespace RuntimeBootstrap
} // namespace velkaro
