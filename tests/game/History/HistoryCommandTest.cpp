// velkaro-sim --history prints the stored history as it is and leaves a damaged file alone.
#include "support/TestWorld.h"

#include "History/RoundHistory.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>

namespace velkaro::test {
namespace {

namespace fs = std::filesystem;

// Runs velkaro-sim with --history as a separate process and checks its exit code and output. The
// test stores a history from its own process and hands over the folder with --data-dir, so the two
// sides meet only in the stored file. The same folder serves first with a good file and then with
// a damaged one.
struct SimRun {
    int exitCode = -1;
    std::string out;
};

SimRun History(const std::string& arguments)
{
    SimRun run;
    // Error output is dropped so that the captured text is pure JSON.
    FILE* pipe = ::popen((std::string(VELKARO_SIM_PATH) + " --history " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // The exit status is meaningful only after a normal exit; a run ended by a signal reads as -1,
    // like a pipe that failed to open.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(HistoryCommandTest, PrintsTheStoredEntries)
{
    vk::test::TestWorld world;
    const fs::path dir = world.dataDirectory();
    RoundHistoryEntryData entry;
    entry.score = 95;
    entry.xCount = 3;
    entry.targetSnapshotFile = "round_1.png";
    entry.roundMode = "bullseye";
    ASSERT_TRUE(RuntimeBootstrap::SaveRoundHistory({entry}));

    const SimRun run = History("--data-dir " + dir.string());
    ASSERT_EQ(run.exitCode, 0);
    const auto json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json["entries"].size(), 1u);
    EXPECT_EQ(json["entries"][0]["score"], 95);
    EXPECT_EQ(json["entries"][0]["targetSnapshotFile"], "round_1.png");

    // A damaged file is reported, not set aside.
    std::ofstream(RuntimeBootstrap::GetRoundHistoryFilePath()) << "{\"entries\":[";
    // The temporary stream above closed at the end of its statement, so the cut-off text is on
    // disk before the program starts.
    EXPECT_EQ(History("--data-dir " + dir.string()).exitCode, 1);
    EXPECT_EQ(vk::files::ReadText(RuntimeBootstrap::GetRoundHistoryFilePath()).value_or(""), "{\"entries\":[");

    const fs::path empty = world.MakeTempDir("empty");
    // Comparing parsed values keeps whitespace out of the check. A folder with no history yields
    // an empty list.
    EXPECT_EQ(nlohmann::json::parse(History("--data-dir " + empty.string()).out), nlohmann::json::parse(R"({"entries":[]})"));
    EXPECT_EQ(History("--bogus").exitCode, 2);
}

} // namespace
} // namespace velkaro::test
