#pragma once
// The history screen's progress chart: per drill and weapon a card with the rounds' score, group size
// and mean split as three lines over the rounds (oldest left), each scaled to its own range, above the
// dated round cards.
#include "History/DrillProgress.h"

#include <memory>

namespace vk {
class RectTransform;
class Texture2D;
} // namespace vk

namespace velkaro::RuntimeBootstrap {

inline constexpr int ProgressChartWidth = 600;
inline constexpr int ProgressChartHeight = 150;

// The chart's picture: score green, group blue, mean split yellow, a dot on every round.
std::shared_ptr<vk::Texture2D> DrawDrillProgressChart(const DrillProgressSeries& series);
// One "DrillProgress_<n>" card per series at the start of `content`; nothing without drill rounds.
void AddDrillProgressCharts(vk::RectTransform* content, const std::vector<RoundHistoryEntryData>& newestFirst);

} // namespace velkaro::RuntimeBootstrap
