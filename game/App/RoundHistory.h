#pragma once
// The round history: one JSON file "round_history_v1.json" with at most 120 recorded rounds, newest
// first, and the folder "round_history_images" of their snapshot PNGs, both under the engine's data
// directory. EndRange records each counted round (RecordRoundHistory, after capturing its snapshot);
// the menu's history screen reads it (LoadRoundHistory) and formats it (RoundHistoryLabels.h).
//
// Nothing recorded is lost to a fault: the file is replaced atomically; a file that cannot be read as a
// history is moved aside ("round_history_v1.json.corrupt-<n>") before anything new is written, and no
// snapshot is pruned on the strength of a history that failed to load or that a set-aside file still
// names. Every failure is logged under "[MenuHistory]" and never interrupts the caller.
#include "App/RoundHistoryEntryData.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro {
struct RangeLevelDefinition;
struct TargetDefinition;
} // namespace velkaro

namespace velkaro::RuntimeBootstrap {

inline constexpr std::string_view RoundHistoryFileName = "round_history_v1.json";
inline constexpr std::string_view RoundHistoryImagesDirectoryName = "round_history_images";
inline constexpr std::string_view HistoryModeBullseye = "bullseye";
inline constexpr std::string_view HistoryModePlinking = "plinking";
inline constexpr std::string_view HistoryModeTimedPlinking = "timed_plinking";
inline constexpr int MaxRoundHistoryEntries = 120;
// A history file larger than this is not one the game wrote (120 entries take well under 1 MB).
inline constexpr std::uintmax_t MaxRoundHistoryFileBytes = 8u << 20;

std::filesystem::path GetRoundHistoryFilePath();
std::filesystem::path GetRoundHistoryImagesDirectoryPath();

// Records nothing for a negative score. Missing level or target values take the indoor range and
// "b6" names; the distance is clamped into 10 to 50 yards.
void RecordRoundHistory(int score, int xCount, bool hasGroup, int yards, const std::string& snapshotFile,
                        const RangeLevelDefinition* level, const TargetDefinition* target, int targetCount,
                        float groupInches, float timeLimitSeconds, float completionSeconds, bool timedPlinking,
                        const std::string& timeProfileLabel, const std::string& plinkingSummary);

// The stored entries (empty when there are none or the file is unreadable; an unreadable file is
// moved aside and logged).
std::vector<RoundHistoryEntryData> LoadRoundHistory();
// Reads the file without changing anything on disk: true with the entries (none when the file is
// missing or blank), false with the reason when it cannot be read as a history.
bool ReadRoundHistoryFile(std::vector<RoundHistoryEntryData>& entries, std::string& error);
// Writes the first 120 entries over the file; on success prunes the snapshots they no longer name
// (unless told not to). False (logged) when the file could not be written; the old file then stands.
bool SaveRoundHistory(const std::vector<RoundHistoryEntryData>& entries, bool pruneSnapshots = true);
// Deletes the PNGs in the images folder that no entry (and no set-aside history file) names, compared
// ignoring case, and drops them from the snapshot cache.
void PruneRoundHistorySnapshots(const std::vector<RoundHistoryEntryData>& entries);

// The file's JSON form (members in stored order) and its reading. Parsing fails (false, with the
// reason) for text that is not an object with an "entries" array of objects; blank text is an empty
// history. Members that are missing or of another type read as zero values.
std::string SerializeRoundHistory(const std::vector<RoundHistoryEntryData>& entries, bool pretty = true);
bool ParseRoundHistory(std::string_view text, std::vector<RoundHistoryEntryData>& entries, std::string& error);

} // namespace velkaro::RuntimeBootstrap
