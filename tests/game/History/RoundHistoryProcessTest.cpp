// The round history under programs that die or share the data folder: kills at any moment of a round's
// save, and several programs recording into one folder at once. Each program is a forked child with an
// engine of its own; the test reads the folder afterwards as the next start of the game would.
#include "support/TestWorld.h"

#include "History/RoundHistory.h"
#include "History/RoundHistorySave.h"
#include "History/RoundHistorySnapshot.h"
#include "Session/RuntimeBootstrapState.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velkaro::test {
namespace {

namespace fs = std::filesystem;
using namespace RuntimeBootstrap;

int EnvOr(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text ? std::max(std::atoi(text), 1) : fallback;
}

vk::EngineOptions SharedFolder(const fs::path& data)
{
    vk::EngineOptions options;
    options.dataDirectory = data;
    options.waitForDataDirectory = true;
    return options;
}

// A child program that records rounds numbered from `first` (forever when count < 0), each with its
// snapshot and a settings save (every other round saved as a round's end does, on a thread of its own), and reports each recorded round's number on `ack` once it is stored.
pid_t StartRecorder(const fs::path& data, int first, int count, int ack)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    vk::Log::SetSink([](vk::LogLevel, const std::string&) {});
    ResetState();
    {
        vk::Engine engine(SharedFolder(data));
        vk::RenderTexture magnifier(96, 64);
        for (int i = 0; count < 0 || i < count; ++i) {
            const int score = first + i;
            if (i % 2) {
                // Every other round as a round's end saves it: off the frame, stored once waited for.
                SaveRoundInBackground(ReadRoundHistorySnapshotPicture(&magnifier),
                                      MakeRoundHistoryEntry(score, 0, true, 25, "", nullptr, nullptr, 1, 1.0f, 0, 10, false, "", "", {}));
                WaitForRoundHistorySave();
            } else {
                const std::string snapshot = CaptureRoundHistorySnapshot(&magnifier);
                RecordRoundHistory(score, 0, true, 25, snapshot, nullptr, nullptr, 1, 1.0f, 0, 10, false, "", "");
            }
            engine.settings().SetInt("gyro.test.rounds", score);
            engine.settings().Save();
            if (::write(ack, &score, sizeof score) != static_cast<ssize_t>(sizeof score))
                ::_exit(3);
        }
    }
    ::_exit(0);
}

std::vector<int> ReadAcks(int fd)
{
    std::vector<int> scores;
    int score = 0;
    while (::read(fd, &score, sizeof score) == static_cast<ssize_t>(sizeof score))
        scores.push_back(score);
    return scores;
}

// What the next start finds: a regular history that holds every acknowledged round (or has pushed it
// out for newer ones), pictures for all its entries, no temporaries left, settings that read.
// Returns how many entries the history holds.
size_t ExpectNothingLost(const fs::path& data, const std::set<int>& acknowledged)
{
    vk::Engine next(SharedFolder(data));
    const RoundHistoryRead read = ReadRoundHistoryFile();
    EXPECT_TRUE(read.shape == RoundHistoryRead::Shape::Regular || (read.shape == RoundHistoryRead::Shape::Missing && acknowledged.empty()))
        << read.problem;
    std::set<int> stored;
    int oldest = std::numeric_limits<int>::max();
    for (const RoundHistoryEntryData& e : read.entries) {
        stored.insert(e.score);
        oldest = std::min(oldest, e.score);
        EXPECT_TRUE(IsRoundHistorySnapshotFileName(e.targetSnapshotFile)) << e.score;
        EXPECT_TRUE(fs::exists(GetRoundHistoryImagesDirectoryPath() / e.targetSnapshotFile)) << e.targetSnapshotFile;
    }
    EXPECT_EQ(stored.size(), read.entries.size()) << "a round stored twice";
    for (const int score : acknowledged)
        EXPECT_TRUE(stored.count(score) || (read.entries.size() == MaxRoundHistoryEntries && score < oldest))
            << "round " << score << " lost";
    for (const auto& entry : fs::recursive_directory_iterator(data))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    if (!acknowledged.empty()) {
        EXPECT_GE(next.settings().GetInt("gyro.test.rounds", -1), 0);
    }
    return read.entries.size();
}

class RoundHistoryProcessTest : public ::testing::Test {
protected:
    RoundHistoryProcessTest() { ResetState(); }
    ~RoundHistoryProcessTest() override { ResetState(); }
    vk::test::TestWorld world;
    fs::path data = world.MakeTempDir("shared");
};

TEST_F(RoundHistoryProcessTest, KillsDuringSavesLoseNothing)
{
    const int kills = EnvOr("VELKARO_HISTORY_KILLS", 12);
    std::mt19937 random(34);
    std::set<int> acknowledged;
    int insideWrites = 0; // kills that left a write unfinished
    for (int trial = 0; trial < kills; ++trial) {
        SCOPED_TRACE("kill " + std::to_string(trial + 1));
        int ack[2];
        ASSERT_EQ(::pipe(ack), 0);
        const pid_t child = StartRecorder(data, 1000 * (trial + 1), -1, ack[1]);
        ::close(ack[1]);
        // Let it record a round or two, then kill it somewhere inside the next one.
        int first = 0;
        for (int round = 0, wanted = trial % 3; round < wanted; ++round)
            if (::read(ack[0], &first, sizeof first) == static_cast<ssize_t>(sizeof first))
                acknowledged.insert(first);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        for (const int score : ReadAcks(ack[0]))
            acknowledged.insert(score);
        ::close(ack[0]);
        for (const auto& entry : fs::recursive_directory_iterator(data))
            if (entry.path().extension() == ".tmp") {
                ++insideWrites;
                break;
            }
        ExpectNothingLost(data, acknowledged);
        if (HasFatalFailure() || HasFailure())
            return;
    }
    std::cout << kills << " kills (" << insideWrites << " inside a write), " << acknowledged.size()
              << " rounds acknowledged, none lost\n";
}

TEST_F(RoundHistoryProcessTest, ProgramsSharingTheFolderTakeTurns)
{
    const int trials = EnvOr("VELKARO_HISTORY_CONCURRENT_TRIALS", 1);
    constexpr int Programs = 3, Rounds = 10;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial + 1));
        fs::remove_all(data);
        fs::create_directories(data);
        int ack[2];
        ASSERT_EQ(::pipe(ack), 0);
        std::vector<pid_t> children;
        for (int p = 0; p < Programs; ++p)
            children.push_back(StartRecorder(data, 100 * (p + 1), Rounds, ack[1]));
        ::close(ack[1]);
        for (const pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::vector<int> acks = ReadAcks(ack[0]);
        ::close(ack[0]);
        EXPECT_EQ(acks.size(), static_cast<size_t>(Programs * Rounds));
        const std::set<int> acknowledged(acks.begin(), acks.end());
        EXPECT_EQ(ExpectNothingLost(data, acknowledged), static_cast<size_t>(Programs * Rounds));
        if (HasFailure())
            return;
    }
    std::cout << trials << " x " << Programs << " programs x " << Rounds << " rounds, none lost\n";
}

} // namespace
} // namespace velkaro::test
