#include "Range/PlinkingSummaries.h"

#include "Content/IdText.h"
#include "Content/RoundRules.h"
#include "Range/PlinkingScoring.h"
#include "Range/PlinkingTargetGridCell.h"
#include "Session/RuntimeBootstrapState.h"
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
    state.plinking.plinkingTargetSummaries.push_back(std::move(summary));
}

bool IsRoundCompletePanelShown()
{
    const vk::SceneObject* panel = state.hud.roundCompletePanel.Get();
    return panel && panel->activeInHierarchy();
}

} // namespace

void InitializePlinkingTargetSummariesFromSelections(const std::vector<TimedPlinkingSelectionEntry>& courseTargets)
{
    state.plinking.plinkingTargetSummaries.clear();
    for (std::size_t i = 0; i < courseTargets.size(); ++i) {
        const TimedPlinkingSelectionEntry& entry = courseTargets[i];
        std::string label = TrimText(GetTimedPlinkingSelectionLabel(entry.definition.get(), entry.isBackRow));
        AddSummary(label.empty() ? NumberedTargetLabel(i) : std::move(label),
                   GetTimedPlinkingPointsPerHit(entry.definition.get(), entry.isBackRow), entry.isBackRow);
    }
    BuildPlinkingTargetGridTexts();
    RefreshPlinkingTargetGridTexts();
}

void InitializePlinkingTargetSummariesFromPoints(const std::vector<int>& pointsPerTarget)
{
    state.plinking.plinkingTargetSummaries.clear();
    for (std::size_t i = 0; i < pointsPerTarget.size(); ++i)
        AddSummary(NumberedTargetLabel(i), pointsPerTarget[i], false);
    BuildPlinkingTargetGridTexts();
    RefreshPlinkingTargetGridTexts();
}

void ClearPlinkingTargetSummaries()
{
    state.plinking.plinkingTargetSummaries.clear();
    BuildPlinkingTargetGridTexts();
    RefreshPlinkingTargetGridTexts();
}

void ResetPlinkingTargetSummaries() { ClearPlinkingTargetSummaries(); }

void RecordPlinkingTargetHit(int summaryIndex)
{
    if (!IsTimedPlinkingLevel() || summaryIndex < 0 ||
        summaryIndex >= static_cast<int>(state.plinking.plinkingTargetSummaries.size()))
        return;
    if (const auto& summary = state.plinking.plinkingTargetSummaries[static_cast<std::size_t>(summaryIndex)])
        ++summary->hitCount;
    RefreshPlinkingTargetGridTexts();
}

void HandlePlinkingTargetHit(Target* target, int /*score*/, bool /*isX*/)
{
    RecordPlinkingTargetHit(target ? target->ReactiveTargetIndex() : -1);
}

std::vector<int> GetPlinkingTargetDisplayOrder()
{
    std::vector<int> order;
    const auto& summaries = state.plinking.plinkingTargetSummaries;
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
        out.push_back(*state.plinking.plinkingTargetSummaries[static_cast<std::size_t>(index)]);
    return out;
}

void BuildPlinkingTargetGridTexts()
{
    state.plinking.plinkingTargetGridTexts.clear();
    for (std::size_t i = 0; i < state.plinking.plinkingTargetSummaries.size(); ++i) {
        auto cell = std::make_shared<PlinkingTargetGridCell>();
        cell->name = vk::Format("PlinkingTargetLabel_{0}", static_cast<long long>(i + 1));
        state.plinking.plinkingTargetGridTexts.push_back(std::move(cell));
    }
}

void RefreshPlinkingTargetGridTexts()
{
    const bool shown = IsTimedPlinkingLevel() && !state.plinking.plinkingTargetSummaries.empty() &&
                       (state.magnifier.magnifierTargetHeld || IsRoundCompletePanelShown());
    state.plinking.plinkingTargetGridOverlayVisible = shown;
    const float w = state.plinking.plinkingTargetGridOverlayWidth, h = state.plinking.plinkingTargetGridOverlayHeight;
    if (!shown || w <= 0 || h <= 0)
        return;

    std::vector<int> front, back;
    for (int index : GetPlinkingTargetDisplayOrder())
        (state.plinking.plinkingTargetSummaries[static_cast<std::size_t>(index)]->isDoublePoints ? back : front).push_back(index);
    std::vector<float> frontOffsets, backOffsets;
    switch (front.size()) {
    case 1: frontOffsets = {0}; break;
    case 2: frontOffsets = {-0.28f * w, 0.28f * w}; break;
    case 3: frontOffsets = {-0.28f * w, 0, 0.28f * w}; break;
    default: break;
    }
    switch (back.size()) {
    case 1: backOffsets = {-0.14f * w}; break;
    case 2: backOffsets = {-0.14f * w, 0.14f * w}; break;
    default: break;
    }

    auto& cells = state.plinking.plinkingTargetGridTexts;
    std::size_t next = 0;
    auto place = [&](const std::vector<int>& row, const std::vector<float>& offsets, vk::Vec2 size, float y) {
        for (std::size_t i = 0; i < row.size() && next < cells.size(); ++i, ++next) {
            PlinkingTargetGridCell* cell = cells[next].get();
            if (!cell)
                continue;
            const PlinkingTargetSummary& summary = *state.plinking.plinkingTargetSummaries[static_cast<std::size_t>(row[i])];
            if (i < offsets.size()) {
                cell->hasLayout = true;
                cell->anchoredPosition = {offsets[i], y};
                cell->size = size;
            }
            const std::string label = IsBlankText(summary.label) ? std::string("Target") : summary.label;
            cell->text = vk::Format("{0}\n{1}x{2}", label, summary.hitCount, summary.pointsPerHit);
            cell->color = summary.isDoublePoints ? PlinkingTargetGridCell::BackRowColor : PlinkingTargetGridCell::FrontRowColor;
            cell->visible = true;
        }
    };
    place(front, frontOffsets, {std::max(0.26f * w, 180.0f), std::max(0.22f * h, 80.0f)}, 0.18f * h);
    place(back, backOffsets, {std::max(0.24f * w, 180.0f), std::max(0.2f * h, 76.0f)}, -0.18f * h);
    for (; next < cells.size(); ++next)
        if (cells[next]) {
            cells[next]->text.clear();
            cells[next]->visible = false;
        }
}

std::string BuildPlinkingSummaryListText(const std::vector<PlinkingTargetSummary>& summaries, int fallbackTotal,
                                         bool richText)
{
    std::string text;
    long long total = 0;
    for (const PlinkingTargetSummary& summary : summaries) {
        const std::string label = TrimText(summary.label);
        const int hits = std::max(summary.hitCount, 0), points = std::max(summary.pointsPerHit, 1);
        text += vk::Format("{0}{1}x{2}", label.empty() ? label : label + " ", hits, points) + " | ";
        total += static_cast<long long>(hits) * points;
    }
    if (summaries.empty())
        total = std::max(fallbackTotal, 0);
    text += vk::Format(richText ? "<color=#FF3B30><b>TOTAL: {0}</b></color>" : "TOTAL: {0}", total);
    return text;
}

} // namespace velkaro::RuntimeBootstrap
