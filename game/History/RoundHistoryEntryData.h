#pragma once
// One recorded round of the round history (RoundHistory.h), in the order its members are stored.
#include "Training/ShotRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velkaro {

struct RoundHistoryEntryData {
    std::int64_t timestampUnixSeconds = 0; // UTC
    int score = 0;
    int xCount = 0;
    float groupInches = 0;
    bool hasGroup = false; // always false for plinking
    int yards = 0;         // 10 to 50 when recorded
    // Name of the snapshot in the images folder ("round_<unix ms>.png"); "" when none. Read from the
    // file it is only ever used as a name inside that folder (RoundHistorySnapshot.h checks it).
    std::string targetSnapshotFile;
    std::string levelId;
    std::string levelName;
    std::string targetId;
    std::string targetName;
    std::string roundMode; // "bullseye" or "plinking" ("timed_plinking" is read as plinking)
    int targetCount = 0;
    float timeLimitSeconds = 0;
    std::string timeProfileLabel;
    float completionSeconds = 0;  // bullseye only
    std::string plinkingSummary; // PlinkingSummaryText.h form; plinking only
    // The pistol the round was shot with (catalog id and display name); empty in records made before
    // the history kept it.
    std::string weaponId;
    std::string weaponName;
    // The drill the round played (DrillCatalog.h); empty for the ordinary rounds and older records.
    std::string drillId;
    std::string drillName;
    // The shot timer's times and the aim traces, stored only when the round has shots
    // (RoundHistoryShots.h); empty in records made before the history kept them.
    std::vector<ShotRecord> shots;

    bool operator==(const RoundHistoryEntryData&) const = default;
};

} // namespace velkaro
