#pragma once
// The round history: one JSON file "round_history_v1.json" with at most 120 recorded rounds, newest
// first, and the folder "round_history_images" of their snapshot PNGs, both under the engine's data
// directory. EndRange saves each counted round off the frame (RoundHistorySave.h: its snapshot, then its
// entry); the menu's history screen reads it (LoadRoundHistory) and formats it (RoundHistoryLabels.h).
//
// Nothing recorded is lost to a fault:
// - the file is replaced atomically, and only by the program that holds the data directory (a second
//   program on the same folder records nothing and says so);
// - only a file of the shape the game writes is read as it is. A file that cannot be read as a history
//   (empty, truncated, `null`, `{}`, no "entries" list, ...) is moved aside byte for byte as
//   "round_history_v1.json.corrupt-<n>" and logged before anything new is written; one that can be read
//   but is not entirely of that shape (values of the wrong type, unknown members, more than 120
//   entries, foreign snapshot names) is read as far as it goes and an exact copy is set aside first;
// - a snapshot is deleted only when the entry naming it is pushed out by the 120-entry limit from a
//   history that was read cleanly, and never while a kept entry names it. Pictures that nothing names
//   are left alone.
// Every failure is logged under "[MenuHistory]" and never interrupts the caller.
#include "History/RoundHistoryEntryData.h"

#include <cstdint>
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
// "b6" names; the distance is clamped into 10 to 50 yards; the active weapon is noted with the round.
void RecordRoundHistory(int score, int xCount, bool hasGroup, int yards, const std::string& snapshotFile,
                        const RangeLevelDefinition* level, const TargetDefinition* target, int targetCount,
                        float groupInches, float timeLimitSeconds, float completionSeconds, bool timedPlinking,
                        const std::string& timeProfileLabel, const std::string& plinkingSummary,
                        std::vector<ShotRecord> shots = {});

// The entry RecordRoundHistory stores, made from the round's values and the active weapon and drill (on
// the main thread), and its storing (any thread, one at a time: see RoundHistorySave.h). A negative
// score is not recorded by the caller.
RoundHistoryEntryData MakeRoundHistoryEntry(int score, int xCount, bool hasGroup, int yards, const std::string& snapshotFile,
                                            const RangeLevelDefinition* level, const TargetDefinition* target, int targetCount,
                                            float groupInches, float timeLimitSeconds, float completionSeconds,
                                            bool timedPlinking, const std::string& timeProfileLabel,
                                            const std::string& plinkingSummary, std::vector<ShotRecord> shots);
void StoreRoundHistoryEntry(RoundHistoryEntryData entry);

// The stored entries (at most 120; empty when there are none or the file is unreadable). A damaged
// file is set aside and logged as described above (when this program owns the data directory). The
// program holding the data directory reads the file once and then keeps the entries in memory (updated
// by its saves); the file is read again only when it changed on disk or after ForgetKeptRoundHistory.
std::vector<RoundHistoryEntryData> LoadRoundHistory();
// Drops the kept entries (with the session's state): the next use reads the file.
void ForgetKeptRoundHistory();

// What reading a history text found.
struct RoundHistoryRead {
    enum class Shape {
        Missing,   // no file: an empty history
        Regular,   // exactly the shape the game writes
        Irregular, // read as far as it goes (problem says what was off); the text is kept aside first
        Damaged,   // not a history at all: no entries (problem says why)
        Unreadable // the file exists but could not be read (an I/O error): leave it alone
    };
    Shape shape = Shape::Missing;
    std::vector<RoundHistoryEntryData> entries; // at most 120
    std::string problem;
};
// Reads the text of a history file. Blank text, `null`, a root that is not an object, a missing or
// non-list "entries" are damage; entries beyond the 120th, list items that are not objects and snapshot
// names not of the game's form are not kept (the read is then irregular). What an irregular read keeps
// is regular when written again.
RoundHistoryRead ParseRoundHistory(std::string_view text);
// Reads the file without changing anything on disk.
RoundHistoryRead ReadRoundHistoryFile();
// The public reads and writes here first wait for a round being saved off the frame; these do not (for
// that save itself).
RoundHistoryRead ReadRoundHistoryFileNow();
bool SaveRoundHistoryNow(const std::vector<RoundHistoryEntryData>& entries);

// Writes the first 120 entries over the file (only when this program owns the data directory). False
// (logged) when the file could not be written; the old file then stands. Deletes no snapshot.
bool SaveRoundHistory(const std::vector<RoundHistoryEntryData>& entries);
// Deletes the snapshots of entries that were dropped from the history, except those that a kept entry
// still names (compared ignoring case) or that are not snapshot file names; drops them from the
// thumbnail cache.
void PruneRoundHistorySnapshots(const std::vector<RoundHistoryEntryData>& dropped,
                                const std::vector<RoundHistoryEntryData>& kept);

// The file's JSON form (members in stored order).
std::string SerializeRoundHistory(const std::vector<RoundHistoryEntryData>& entries, bool pretty = true);

} // namespace velkaro::RuntimeBootstrap
