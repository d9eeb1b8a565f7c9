#pragma once
// A range level: which environment is built, which kind of round is played, and the ranges of distance
// and target count the menu may choose from. A data asset under "Content/Levels" (fields by these
// names); the catalog in Content/LevelCatalog owns the loaded definitions for the whole run.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velkaro {

enum class RangeLayoutKind : std::int32_t { IndoorRange = 0 };

enum class LevelGameMode : std::int32_t { Bullseye = 0, TimedPlinking = 1 };

struct RangeLevelDefinition {
    std::string levelId = "indoor_range";
    std::string displayName = "Indoor Range - Bullseye 10 shots";
    RangeLayoutKind layout = RangeLayoutKind::IndoorRange;
    LevelGameMode gameMode = LevelGameMode::Bullseye;
    int defaultDistanceYards = 25;
    int minimumDistanceYards = 10;
    int maximumDistanceYards = 50;
    bool lockDistanceToDefault = false;
    // Only bullseye levels honour it; a timed plinking course is always chosen by the player.
    bool lockTargetSelection = false;
    // Carried by the asset for the menu's future use; no rule reads it.
    std::vector<std::string> allowedTargetIds;
    std::string defaultTargetId = "b6";
    int shotsPerRound = 10;
    // Recorded with a round in the history; the running timer comes from the time profile.
    float timeLimitSeconds = 40;
    int defaultTargetCount = 7;
    int minimumTargetCount = 5;
    int maximumTargetCount = 10;
    bool lockTargetCount = false;

    // The level asset at `resourcePath`. Absent when the asset is missing or is not a JSON object
    // (logged); members of the wrong type keep their defaults (logged once).
    static std::shared_ptr<RangeLevelDefinition> Load(const std::string& resourcePath);
};

} // namespace velkaro
