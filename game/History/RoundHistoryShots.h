#pragma once
// The stored form of a round's shot timer and aim traces: the history entry's optional "shots" member,
// an array with one object per shot. Times are in seconds, face positions and trace figures in metres
// (rounded to a tenth of a millimetre), the trace as one text of
// "milliseconds from the break,right,up" samples (tenths of a millimetre) separated by spaces.
// Readers that do not know the member skip it; an entry without it has no shots.
#include "Training/ShotRecord.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace velkaro::RoundHistoryShots {

nlohmann::ordered_json ToJson(const std::vector<ShotRecord>& shots);
// Values of the wrong type count one each in badValues and read as absent; a shot that is not an object
// is dropped (also counted).
std::vector<ShotRecord> FromJson(const nlohmann::ordered_json& shots, int& badValues);

} // namespace velkaro::RoundHistoryShots
