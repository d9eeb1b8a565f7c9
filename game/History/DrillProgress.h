#pragma once
// Progress over the history per drill and weapon: each stored drill round's score, group and mean split,
// oldest first, for the history screen's chart (MenuDrillProgressChart.h).
#include "History/RoundHistoryEntryData.h"

#include <string>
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

} // namespace velkaro
