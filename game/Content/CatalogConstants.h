#pragma once
// Fixed ids, folders and sizes of the level and target catalogs and the timed plinking course.
#include <array>
#include <string_view>

namespace velkaro::RuntimeBootstrap {

inline constexpr std::string_view BullseyeTargetId = "b6";
inline constexpr std::string_view CalibrationTargetId = "b8p";
inline constexpr int CalibrationTargetDistanceYards = 25;
inline constexpr std::string_view LevelDefinitionsResourceFolder = "Content/Levels";
inline constexpr std::string_view TargetDefinitionsResourceFolder = "Content/Targets";
inline constexpr int PlinkingTargetMinCount = 4;
inline constexpr int PlinkingTargetMaxCount = 9;
inline constexpr int TimedPlinkingSelectionMaxCount = 5;
// The course stands in two rows: up to three plates at the front, up to two (scoring double) behind.
inline constexpr int TimedPlinkingFrontRowCapacity = 3;
inline constexpr int TimedPlinkingBackRowCapacity = 2;
inline constexpr int TimedPlinkingFrontRowDistanceYards = 10;
inline constexpr int TimedPlinkingBackRowDistanceYards = 15;

// The order of the plinking targets in the menu and in the default course.
inline constexpr std::array<std::string_view, 8> TimedPlinkingTargetOrder{
    "plinking_hostage_steel", "plinking_texas_star", "plinking_spinning_plate_rack", "plinking_plate_rack",
    "plinking_duel_tree",     "plinking_popper",     "plinking_steel66",             "plinking_steel10inch",
};

} // namespace velkaro::RuntimeBootstrap
