/*
 * Groups stored drill rounds into one series per drill and weapon, and judges a round against its
 * drill's pass rule. The series builder works on the list it is handed, while the personal best
 * loads the stored history on each call. The result line takes its verdict from the same pass
 * check, so the two agree. Ids are compared through IdsMatch, not with ==.
 */
#include "History/DrillProgress.h"

#include "Content/IdText.h"
#include "History/RoundHistory.h"
#include "engine/core/Format.h"

#include <algorithm>

namespace velkaro {

std::vector<DrillProgressSeries> BuildDrillProgress(const std::vector<RoundHistoryEntryData>& newestFirst)
{
    std::vector<DrillProgressSeries> series;
    std::vector<std::size_t> newest; // per series, the index of its newest round in newestFirst
    // Walking a newest-first list from the back adds rounds to each series oldest first. Testing
    // k-- > 0 keeps the unsigned index from wrapping, also for an empty list.
    for (std::size_t k = newestFirst.size(); k-- > 0;) {
        const RoundHistoryEntryData& e = newestFirst[k];
        if (TrimText(e.drillId).empty())
            continue;
        auto found = std::find_if(series.begin(), series.end(), [&](const DrillProgressSeries& s) {
            return IdsMatch(s.drillId, e.drillId) && IdsMatch(s.weaponId, e.weaponId);
        });
        if (found == series.end()) {
            // The id spelling and names stay those of the oldest round; later rounds add only
            // numbers.
            series.push_back({TrimText(e.drillId), TrimText(e.drillName), TrimText(e.weaponId), TrimText(e.weaponName), {}, {}, {}, e.score});
            found = series.end() - 1;
            newest.push_back(k);
        }
        // Each later round overwrites this with a smaller index, so it ends at the series' newest
        // round.
        newest[static_cast<std::size_t>(found - series.begin())] = k;
        found->scores.push_back(static_cast<float>(e.score));
        found->groupInches.push_back(e.hasGroup ? e.groupInches : 0.0f);
        float splits = 0;
        for (std::size_t i = 1; i < e.shots.size(); ++i)
            splits += e.shots[i].splitSeconds;
        // The first shot's split is left out of sum and divisor: 0.5 and 0.7 after it give 1.2 / 2
        // = 0.6.
        found->meanSplitSeconds.push_back(e.shots.size() > 1 ? splits / static_cast<float>(e.shots.size() - 1) : 0.0f);
        found->bestScore = std::max(found->bestScore, e.score);
    }
    // The drill shot last leads.
    std::vector<std::size_t> order(series.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Indices are sorted because newest is addressed by a series' original position: newest {4, 0}
    // gives order {1, 0}.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return newest[a] < newest[b]; });
    std::vector<DrillProgressSeries> sorted;
    sorted.reserve(series.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(series[i]));
    return sorted;
}

} // namespace velkaro

namespace velkaro::RuntimeBootstrap {

bool IsDrillPassed(const DrillDefinition& drill, int score, const std::vector<ShotRecord>& shots)
{
    if (static_cast<int>(shots.size()) < drill.shotCount || score < drill.passScore)
        return false;
    for (const ShotRecord& shot : shots) {
        if (drill.allShotsWithinPar && shot.afterPar)
            return false;
        // With a minimum above 0, a single miss fails the drill whatever the total.
        if (drill.minimumShotScore > 0 && (!shot.onTarget || shot.score < drill.minimumShotScore))
            return false;
    }
    return true;
}

std::string BuildDrillResultLine(const DrillDefinition& drill, int score, const std::vector<ShotRecord>& shots)
{
    const bool passed = IsDrillPassed(drill, score, shots);
    const long late = std::count_if(shots.begin(), shots.end(), [](const ShotRecord& s) { return s.afterPar; });
    std::string line = TrimText(drill.displayName) + ": " + (passed ? "PASS" : "FAIL") + " (" + std::to_string(score);
    if (drill.passScore > 0)
        line += ", " + std::to_string(drill.passScore) + " to pass";
    if (drill.parSeconds > 0) {
        // A par of 4.5 prints as "4.50 s", one of 12 as "12 s".
        const std::string par = vk::FormatFixed(drill.parSeconds, drill.parSeconds >= 10 ? 0 : 2) + " s";
        line += late == 0 ? ", all " + std::to_string(shots.size()) + " shots in " + par
                          : ", " + std::to_string(late) + " after the par of " + par;
    }
    return line + ")";
}

int GetDrillPersonalBest(std::string_view drillId, std::string_view weaponId)
{
    int best = -1;
    for (const RoundHistoryEntryData& entry : LoadRoundHistory())
        if (!entry.drillId.empty() && IdsMatch(entry.drillId, drillId) && IdsMatch(entry.weaponId, weaponId))
            best = std::max(best, entry.score);
    return best;
}

} // namespace velkaro::RuntimeBootstrap
