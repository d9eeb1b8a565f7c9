// Reading the round history: a full history of 120 rounds, and a file far longer than the game writes
// (20,000 entries), of which only the 120 kept entries are read.
#include "History/RoundHistory.h"

#include <benchmark/benchmark.h>

namespace {

using namespace velkaro::RuntimeBootstrap;

std::string HistoryText(int entries)
{
    std::vector<velkaro::RoundHistoryEntryData> list(static_cast<size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        velkaro::RoundHistoryEntryData& e = list[static_cast<size_t>(i)];
        // Entries run from newest to oldest, a minute apart: entry 0 has 1700000000 and entry 1
        // has 1699999940.
        e.timestampUnixSeconds = 1700000000 - i * 60;
        e.score = 95;
        e.xCount = 3;
        e.groupInches = 1.25f;
        e.hasGroup = true;
        e.yards = 25;
        // Each entry gets its own file name, counting down from round_1700000000000.png. The LL
        // suffix makes the subtraction 64-bit, as the number does not fit in 32 bits.
        e.targetSnapshotFile = "round_" + std::to_string(1700000000000LL - i) + ".png";
        e.levelId = "indoor_range";
        e.levelName = "Indoor Range";
        e.targetId = "b6";
        e.targetName = "B6 Bullseye";
        e.roundMode = "bullseye";
        e.targetCount = 1;
        e.timeProfileLabel = "Slow Fire (No timer)";
        e.completionSeconds = 40.5f;
        e.weaponId = "glock19";
        e.weaponName = "Glock 19";
    }
    return SerializeRoundHistory(list);
}

void ParseHistory(benchmark::State& state)
{
    // The text is built once before the loop, so only parsing is timed. The bytes counter gives
    // the size of the whole input, including entries the parser does not keep.
    const std::string text = HistoryText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const RoundHistoryRead read = ParseRoundHistory(text);
        benchmark::DoNotOptimize(read.entries.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(ParseHistory)->Arg(120)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
