#pragma once
// A drill: a standard course of fire played on an existing level and target, at a set distance, with a
// set number of shots, a par time (a second beep, shots after it marked) and the rule that passes it.
// Data assets under "Content/Drills", loaded like the levels (DrillCatalog.h).
#include <memory>
#include <string>

namespace velkaro {

struct DrillDefinition {
    std::string drillId;
    std::string displayName;
    std::string description;
    std::string levelId = "indoor_range";
    std::string targetId = "b6";
    int distanceYards = 25;
    int shotCount = 5;
    float parSeconds = 0; // 0: no par
    // "ring" adds the rings of a paper target, "points" a steel target's flat points.
    std::string scoring = "ring";
    // Passed when the score reaches passScore and, when allShotsWithinPar is set, no shot broke after
    // the par time, and every hit scored at least minimumShotScore (0: any hit).
    int passScore = 0;
    bool allShotsWithinPar = false;
    int minimumShotScore = 0;

    // The drill asset at `resourcePath`; none (with one log line when it is unreadable) when missing.
    static std::shared_ptr<DrillDefinition> Load(const std::string& resourcePath);
};

} // namespace velkaro
