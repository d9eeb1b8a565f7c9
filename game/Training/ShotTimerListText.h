#pragma once
// The texts of the result's shot list: one column per figure (shot number, ring or points, time from
// the start signal, split, hold and break movement), one line per shot under a header, and the
// round's summary lines. Shots after a drill's par time are marked red.
#include "Training/ShotRecord.h"

#include <array>
#include <string>
#include <vector>

namespace velkaro::ShotTimerListText {

inline constexpr std::size_t ColumnCount = 6;
using Columns = std::array<std::string, ColumnCount>;

// ringScoring names the score column "Ring", else "Points". Rich text.
Columns BuildColumns(const std::vector<ShotRecord>& shots, bool ringScoring);
// "First shot 1.84 s | Total 9.72 s | Mean split 0.98 s" and "Mean hold 14 mm | Mean break 3 mm"
// (the second only with traces); "" without shots.
std::string BuildSummary(const std::vector<ShotRecord>& shots, float parSeconds);
// "12 mm 6 o'clock"-style movement label; "-" without a trace.
std::string FormatBreakMove(const ShotRecord& shot);

} // namespace velkaro::ShotTimerListText
