/*
 * Turns stored round entries into the strings the history cards show. Plinking and bullseye rounds
 * part ways at IsHistoryTimedPlinking, which the score and completion labels consult. The text
 * builders that take an entry accept null and answer with a fallback, so a caller needs no check
 * of its own.
 */
#include "History/RoundHistoryLabels.h"

#include "Content/IdText.h"
#include "History/PlinkingSummaryText.h"
#include "History/RoundHistory.h"
#include "Range/PlinkingSummaries.h"
#include "engine/core/Format.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {

std::string FormatScore(int score, int xCount)
{
    return xCount <= 0 ? std::to_string(score) : vk::Format("{0} ({1}X)", score, xCount);
}

bool IsHistoryTimedPlinking(const RoundHistoryEntryData* entry)
{
    return entry && (IdsMatch(entry->roundMode, HistoryModePlinking) || IdsMatch(entry->roundMode, HistoryModeTimedPlinking));
}

std::string FormatHistoryScore(const RoundHistoryEntryData* entry)
{
    if (!entry)
        return "0";
    // Only plinking scores are clamped: a stored -5 reads "0" here but "-5" for a bullseye round.
    if (IsHistoryTimedPlinking(entry))
        return std::to_string(std::max(entry->score, 0));
    return FormatScore(entry->score, entry->xCount);
}

std::string GetHistoryLevelLabel(const RoundHistoryEntryData* entry)
{
    if (!entry)
        return "Unknown Level";
    // Both values are trimmed before the test, so a name of blanks alone falls through to the id.
    for (const std::string* value : {&entry->levelName, &entry->levelId})
        if (std::string trimmed = TrimText(*value); !trimmed.empty())
            return trimmed;
    return "Unknown Level";
}

std::string GetHistoryTimeProfileLabel(const RoundHistoryEntryData* entry)
{
    if (!entry)
        return "No timer";
    if (std::string label = TrimText(entry->timeProfileLabel); !label.empty())
        return label;
    return entry->timeLimitSeconds > 0.1f ? vk::Format("{0:0}s", entry->timeLimitSeconds) : "No timer";
}

std::string FormatHistoryCompletionLabel(const RoundHistoryEntryData* entry)
{
    // The negated comparison also turns away NaN, which a plain <= test would let through to the
    // text.
    if (!entry || IsHistoryTimedPlinking(entry) || !(entry->completionSeconds > 0.01f))
        return "";
    return vk::Format("Completed in {0:0.0}s", entry->completionSeconds);
}

std::string BuildHistoryPlinkingSummaryText(const RoundHistoryEntryData* entry)
{
    if (!entry)
        return BuildPlinkingSummaryListText({}, 0, false);
    // Clamped as in FormatHistoryScore, so the fallback total cannot be negative.
    return BuildPlinkingSummaryListText(DeserializePlinkingSummary(entry->plinkingSummary), std::max(entry->score, 0), false);
}

} // namespace velkaro::RuntimeBootstrap
