#pragma once
// Texts of the menu's round history cards, from stored entries (RoundHistory.h). An absent entry reads
// as nothing to show.
#include "History/RoundHistoryEntryData.h"

#include <string>

namespace velkaro::RuntimeBootstrap {

// "95" or "95 (3X)".
std::string FormatScore(int score, int xCount);
// roundMode "plinking" or "timed_plinking", ignoring case.
bool IsHistoryTimedPlinking(const RoundHistoryEntryData* entry);
// Plinking scores show no X count.
std::string FormatHistoryScore(const RoundHistoryEntryData* entry);
// The level's name, else its id, else "Unknown Level".
std::string GetHistoryLevelLabel(const RoundHistoryEntryData* entry);
// The stored label, else "40s" from the time limit, else "No timer".
std::string GetHistoryTimeProfileLabel(const RoundHistoryEntryData* entry);
// "Completed in 12.3s" for a timed bullseye round; "" otherwise.
std::string FormatHistoryCompletionLabel(const RoundHistoryEntryData* entry);
// The stored plinking summary as one plain line with its total (the score when nothing can be read).
std::string BuildHistoryPlinkingSummaryText(const RoundHistoryEntryData* entry);

} // namespace velkaro::RuntimeBootstrap
