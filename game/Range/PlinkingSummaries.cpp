/*
 * Keeps the tally of hits per course target in the shared range state and turns it into lists and
 * text. Initialising replaces the whole list, and a target's position in it is the index under
 * which its hits are counted, so the list must exist before hits arrive and keep its order while
 * they do. Readers get copies sorted by row, which the text builder joins and totals.
 */
#include "Range/PlinkingSummaries.h"

#include "Content/IdText.h"
#include "Content/RoundRules.h"
#include "Range/PlinkingScoring.h"
#include "Range/RangeState.h"
#include "Targets/Target.h"
#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <memory>

namespace velkaro::RuntimeBootstrap {

namespace {

std::string NumberedTargetLabel(std::size_t index) { return vk::Format("Target {0}", static_cast<long long>(index + 1)); }

void AddSummary(std::string label, int points, bool doublePoints)
{
    auto summary = std::make_shared<PlinkingTargetSummary>();
    summary->label = std::move(label);
    summary->pointsPerHit = std::max(points, 1);
    summary->isDoublePoints = doublePoints;
    rangeState.plinking.plinkingTargetSummaries.push_back(std::move(summary));
}

} // namespace

void InitializePlinkingTargetSummariesFromSelections(const std::vector<TimedPlinkingSelectionEntry>& courseTargets)
{
    rangeState.plinking.plinkingTargetSummaries.clear();
    for (std::size_t i = 0; i < courseTargets.size(); ++i) {
        const TimedPlinkingSelectionEntry& entry = courseTargets[i];
        std::string label = TrimText(GetTimedPlinkingSelectionLabel(entry.definition.get(), entry.isBackRow));
        AddSummary(label.empty() ? NumberedTargetLabel(i) : std::move(label),
                   GetTimedPlinkingPointsPerHit(entry.definition.get(), entry.isBackRow), entry.isBackRow);
    }
    // Raised once the new list is complete, as after every rebuild or clear here. Recording a hit
    // leaves it unchanged, so it tells of a new list and not of new counts.
    ++rangeState.plinking.generation;
}

void InitializePlinkingTargetSummariesFromPoints(const std::vector<int>& pointsPerTarget)
{
    rangeState.plinking.plinkingTargetSummaries.clear();
    for (std::size_t i = 0; i < pointsPerTarget.size(); ++i)
        AddSummary(NumberedTargetLabel(i), pointsPerTarget[i], false);
    ++rangeState.plinking.generation;
}

void ClearPlinkingTargetSummaries()
{
    rangeState.plinking.plinkingTargetSummaries.clear();
    ++rangeState.plinking.generation;
}

void ResetPlinkingTargetSummaries() { ClearPlinkingTargetSummaries(); }

void RecordPlinkingTargetHit(int summaryIndex)
{
    // The negative test comes before the index is cast to size_t, where -1 would turn into a huge
    // position.
    if (!IsTimedPlinkingLevel() || summaryIndex < 0 ||
        summaryIndex >= static_cast<int>(rangeState.plinking.plinkingTargetSummaries.size()))
        return;
    if (const auto& summary = rangeState.plinking.plinkingTargetSummaries[static_cast<std::size_t>(summaryIndex)])
        ++summary->hitCount;
}

void HandlePlinkingTargetHit(Target* target, int /*score*/, bool /*isX*/)
{
    // Without a target the index is -1, which the range check refuses.
    RecordPlinkingTargetHit(target ? target->ReactiveTargetIndex() : -1);
}

std::vector<int> GetPlinkingTargetDisplayOrder()
{
    std::vector<int> order;
    const auto& summaries = rangeState.plinking.plinkingTargetSummaries;
    // Two passes keep list order within each row: front, back, front gives 0, 2, 1. Null entries
    // are left out, which lets the caller below dereference each index unchecked.
    for (bool backRow : {false, true})
        for (std::size_t i = 0; i < summaries.size(); ++i)
            if (summaries[i] && summaries[i]->isDoublePoints == backRow)
                order.push_back(static_cast<int>(i));
    return order;
}

std::vector<PlinkingTargetSummary> GetPlinkingTargetSummariesInDisplayOrder()
{
    std::vector<PlinkingTargetSummary> out;
    for (int index : GetPlinkingTargetDisplayOrder())
        out.push_back(*rangeState.plinking.plinkingTargetSummaries[static_cast<std::size_t>(index)]);
    return out;
}

std::string BuildPlinkingSummaryListText(const std::vector<PlinkingTargetSummary>& summaries, int fallbackTotal,
                                         bool richText)
{
    std::string text;
    long long total = 0;
    for (const PlinkingTargetSummary& summary : summaries) {
        const std::string label = TrimText(summary.label);
        const int hits = std::max(summary.hitCount, 0), points = std::max(summary.pointsPerHit, 1);
        // Each entry brings its own separator, so the total can follow directly. An empty label
        // also drops its space, leaving "3x25 | ".
        text += vk::Format("{0}{1}x{2}", label.empty() ? label : label + " ", hits, points) + " | ";
        // Widened before multiplying, so a large product does not overflow int. The total uses the
        // same bounded values as the printed entries and so matches them.
        total += static_cast<long long>(hits) * points;
    }
    if (summaries.empty())
        total = std::max(fallbackTotal, 0);
    text += vk::Format(richText ? "<color=#FF3B30><b>TOTAL: {0}</b></color>" : "TOTAL: {0}", total);
    return text;
}

} // namespace velkaro::RuntimeBootstrap
