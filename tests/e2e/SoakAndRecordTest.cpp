// The soak run (random input across rounds and screens, the weapon's invariants after every frame) and
// the recording of a session that replays to the same state.
#include "SimProcess.h"

#include <gtest/gtest.h>

namespace {

using velkaro::e2e::ScratchDirectory;
using velkaro::e2e::ShellQuote;
using velkaro::e2e::SimProcess;

TEST(Soak, ShortRunAcrossRoundsAndScreensStaysSound)
{
    const SimProcess run = SimProcess::Run("--soak --frames 4000 --rounds 8 --seed 11");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText << (run.lines.empty() ? "" : run.lines.back().dump());
    ASSERT_EQ(run.lines.size(), 1u);
    const auto& result = run.lines[0];
    EXPECT_TRUE(result["ok"].get<bool>());
    EXPECT_EQ(result["frames"], 4000);
    EXPECT_GE(result["rounds"].get<int>(), 4);
    EXPECT_GT(result["screens"].value("menu", 0), 0);
    EXPECT_GT(result["screens"].value("range", 0), 0);
    EXPECT_FALSE(result.contains("failure"));
}

TEST(Soak, BadOptionsAreUsageErrors)
{
    for (const char* args : {"--soak --frames 0", "--soak --seed x", "--soak --rounds -1", "--soak --bogus 1"}) {
        const SimProcess run = SimProcess::Run(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        EXPECT_TRUE(run.lines.empty()) << args;
    }
}

class Recording : public ::testing::Test {
protected:
    // Runs the script with --record, then the recording; both print their final state line.
    std::pair<nlohmann::json, nlohmann::json> RecordAndReplay(const std::string& script)
    {
        const SimProcess recorded = SimProcess::Run("--script - --state --record " + ShellQuote(file.string()), script);
        EXPECT_EQ(recorded.exitCode, 0) << recorded.stderrText;
        const SimProcess replayed = SimProcess::Run("--script " + ShellQuote(file.string()) + " --state");
        EXPECT_EQ(replayed.exitCode, 0) << replayed.stderrText;
        if (recorded.lines.empty() || replayed.lines.empty())
            return {};
        return {recorded.lines.back(), replayed.lines.back()};
    }

    std::string RecordingText() const
    {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    const ScratchDirectory scratch{"velkaro-record"};
    const std::filesystem::path file = scratch.path / "recording.jsonl";
};

// A bullseye round through the session's actions, the aim moving between trigger presses, a pause, the
// back key and the round's end: the replay arrives at the same screen, score, timer, aim and weapon.
TEST_F(Recording, BullseyeRoundReplaysToTheSameState)
{
    std::string script = R"({"do":"select","level":"indoor_range","target":"b6","distanceYards":15}
{"do":"start"}
{"do":"frames","n":30}
)";
    for (int shot = 0; shot < 10; ++shot) {
        script += R"({"do":"attitude","euler":[)" + std::to_string(0.2 * (shot % 3) - 0.2) + "," +
                  std::to_string(0.15 * (shot % 4) - 0.2) + ",0]}\n";
        script += R"({"do":"frames","n":6}
{"do":"volume"}
{"do":"frames","n":10}
)";
    }
    script += R"({"do":"pause"}
{"do":"frames","n":10}
{"do":"resume"}
{"do":"touch","id":0,"phase":"began","x":540,"y":1200}
{"do":"touch","id":0,"phase":"moved","x":900,"y":1210}
{"do":"frames","n":2}
{"do":"touch","id":0,"phase":"ended","x":900,"y":1210}
{"do":"frames","n":120}
)";
    const auto [recorded, replayed] = RecordAndReplay(script);
    ASSERT_TRUE(recorded.contains("score")) << recorded.dump();
    EXPECT_EQ(recorded["screen"], "range");
    EXPECT_EQ(replayed, recorded);
    const std::string text = RecordingText();
    EXPECT_NE(text.find(R"({"do":"seed","value":)"), std::string::npos);
    EXPECT_NE(text.find(R"("dt":)"), std::string::npos);
}

// Raw input: taps that begin and end between two frames, a drag, a finger that begins and moves
// before its first frame, key taps and holds, pointer moves and clicks, recorded from what each frame
// read and replayed through the script's own actions.
TEST_F(Recording, RawInputReplaysToTheSameState)
{
    const std::string script = R"({"do":"frames","n":5}
{"do":"touch","id":0,"phase":"began","x":500,"y":900}
{"do":"touch","id":0,"phase":"ended","x":500,"y":900}
{"do":"frames","n":3}
{"do":"touch","id":1,"phase":"began","x":100,"y":100}
{"do":"touch","id":1,"phase":"moved","x":160,"y":130}
{"do":"frames","n":1}
{"do":"touch","id":1,"phase":"moved","x":300,"y":200}
{"do":"touch","id":2,"phase":"began","x":800,"y":1500}
{"do":"frames","n":2}
{"do":"touch","id":1,"phase":"ended","x":320,"y":210}
{"do":"key","key":"Escape"}
{"do":"key","key":"A","pressed":true}
{"do":"mouse","x":40,"y":50}
{"do":"mouse","x":60,"y":70,"button":0,"pressed":true}
{"do":"attitude","euler":[3,-4,0]}
{"do":"frames","n":4}
{"do":"key","key":"A","pressed":false}
{"do":"mouse","x":60,"y":70,"button":0,"pressed":false}
{"do":"frames","n":2}
{"do":"state"}
)";
    const auto [recorded, replayed] = RecordAndReplay(script);
    ASSERT_TRUE(recorded.contains("frame"));
    EXPECT_EQ(recorded["touches"], 1); // finger 2 is still down
    EXPECT_EQ(replayed, recorded);
}

} // namespace
