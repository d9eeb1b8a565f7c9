/*
 * Turns shot records into the result list's column texts and its summary. A record with a negative
 * breakIndex has no usable trace: it shows dashes for its aim figures and is left out of their
 * means. Times are printed with two decimals, and lengths are converted from metres to whole
 * millimetres.
 */
#include "Training/ShotTimerListText.h"

#include "Training/AimTraceMetrics.h"
#include "engine/core/Format.h"

#include <cmath>

namespace velkaro::ShotTimerListText {
namespace {

std::string Millimetres(float metres) { return vk::FormatFixed(static_cast<double>(metres) * 1000.0, 0) + " mm"; }

std::string Seconds(float s) { return vk::FormatFixed(static_cast<double>(s), 2); }

} // namespace

std::string FormatBreakMove(const ShotRecord& shot)
{
    if (shot.breakIndex < 0)
        return "-";
    const int clock = AimTraceMetrics::ClockPosition(shot.breakMoveDirection);
    std::string text = Millimetres(shot.breakMoveMeters);
    // Under half a millimetre the length rounds to "0 mm", so a direction would mean nothing. A
    // move of 0.003 m towards 6 gives "3 mm @6".
    if (clock > 0 && shot.breakMoveMeters >= 0.0005f)
        text += " @" + std::to_string(clock);
    return text;
}

Columns BuildColumns(const std::vector<ShotRecord>& shots, bool ringScoring)
{
    Columns c{"Shot", ringScoring ? "Ring" : "Points", "Time", "Split", "Hold", "Break"};
    for (const ShotRecord& shot : shots) {
        // The order matters: a dry press counts as resolved but has no score, and a flight still
        // under way must not be shown as a miss.
        std::string score = shot.dryFire ? "dry" : !shot.resolved ? "..." : !shot.onTarget ? "miss" : std::to_string(shot.score);
        if (shot.resolved && shot.onTarget && shot.isX)
            score += "X";
        const std::array<std::string, ColumnCount> row{std::to_string(shot.number), score, Seconds(shot.timeSeconds),
                                                      Seconds(shot.splitSeconds),
                                                      shot.breakIndex >= 0 ? Millimetres(shot.holdMeters) : "-",
                                                      FormatBreakMove(shot)};
        for (std::size_t i = 0; i < ColumnCount; ++i) {
            c[i] += '\n';
            // Each cell carries its own colour tags because the columns are separate strings. The
            // line break stays outside them, and every shot adds exactly one to each column, which
            // keeps the rows level.
            c[i] += shot.afterPar ? "<color=#ff5a5a>" + row[i] + "</color>" : row[i];
        }
    }
    return c;
}

std::string BuildSummary(const std::vector<ShotRecord>& shots, float parSeconds)
{
    if (shots.empty())
        return "";
    float splits = 0, hold = 0, move = 0;
    int traced = 0;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        if (i > 0)
            splits += shots[i].splitSeconds;
        // Only traced shots are summed and counted: holds of 12 and 16 mm beside one untraced shot
        // give a mean of 14 mm, not 9.
        if (shots[i].breakIndex >= 0) {
            hold += shots[i].holdMeters;
            move += shots[i].breakMoveMeters;
            ++traced;
        }
    }
    // The total is the last shot's time from the start signal, so it includes the wait before the
    // first shot.
    std::string text = "First " + std::string(shots.front().dryFire ? "press " : "shot ") +
                       Seconds(shots.front().timeSeconds) + " s | Total " + Seconds(shots.back().timeSeconds) + " s";
    if (shots.size() > 1)
        text += " | Mean split " + Seconds(splits / static_cast<float>(shots.size() - 1)) + " s";
    if (parSeconds > 0)
        text += " | Par " + Seconds(parSeconds) + " s";
    if (traced > 0)
        text += "\nMean hold " + Millimetres(hold / static_cast<float>(traced)) + " | Mean break movement " +
                Millimetres(move / static_cast<float>(traced));
    return text;
}

} // namespace velkaro::ShotTimerListText
