// The shot timer's optional member of a history entry: stored with the round, absent from rounds
// without shots, and files written before it existed (or with it damaged) still read.
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "History/RoundHistory.h"
#include "Session/RuntimeBootstrapState.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velkaro::test {
namespace {

using namespace RuntimeBootstrap;

// Records rounds with and without shots, then checks both the raw JSON and the entries loaded from
// it; a second test feeds hand-written text straight to ParseRoundHistory. The fixture's members
// are built before its constructor body and destroyed after its destructor body, so both calls to
// ResetState run while the test world exists.
class RoundHistoryShotsTest : public ::testing::Test {
protected:
    RoundHistoryShotsTest() { ResetState(); }
    ~RoundHistoryShotsTest() override { ResetState(); }

    static ShotRecord Shot(int number, float time, float split)
    {
        ShotRecord s;
        s.number = number;
        s.timeSeconds = time;
        s.splitSeconds = split;
        s.resolved = true;
        s.score = 9;
        s.onTarget = true;
        s.hasHitPoint = true;
        s.hitPoint = {0.0123f, -0.0456f};
        // The samples run forward in time, and breakIndex 2 below picks the third one, whose time
        // is 0. The sample after it lies past the break.
        s.trace = {{-1.0f, {0.01f, 0.02f}}, {-0.0167f, {-0.00123f, 0.0004f}}, {0, {0, -0.002f}}, {0.0167f, {0, 0.03f}}};
        s.breakIndex = 2;
        s.holdMeters = 0.0124f;
        s.breakMoveMeters = 0.0031f;
        s.breakMoveDirection = {0, -1};
        return s;
    }

    vk::test::TestWorld world;
    vk::test::LogCapture log;
};

TEST_F(RoundHistoryShotsTest, ARoundsShotsAreStoredAndReadBack)
{
    const std::vector<ShotRecord> shots{Shot(1, 2.35f, 2.35f), Shot(2, 3.6667f, 1.3167f)};
    RecordRoundHistory(18, 0, true, 25, "", nullptr, nullptr, 1, 1.2f, 0, 4, false, "", "", shots);
    // Recorded second, so it comes first in the file: entries[0] is this round without shots,
    // entries[1] the one with them.
    RecordRoundHistory(7, 0, true, 25, "", nullptr, nullptr, 1, 1.2f, 0, 4, false, "", "");

    // The raw file is parsed here because a loaded entry has an empty shot list whether the member
    // is absent or empty.
    const auto root = nlohmann::ordered_json::parse(vk::files::ReadText(GetRoundHistoryFilePath()).value_or("{}"));
    EXPECT_FALSE(root["entries"][0].contains("shots")) << "a round without shots keeps the older form";
    ASSERT_TRUE(root["entries"][1].contains("shots"));

    const auto entries = LoadRoundHistory();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].shots.empty());
    const auto& read = entries[1].shots;
    ASSERT_EQ(read.size(), 2u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].number, shots[i].number);
        // The tolerance of half a millisecond allows times stored in whole milliseconds: 3.6667
        // may come back as 3.667, which is 0.0003 off.
        EXPECT_NEAR(read[i].timeSeconds, shots[i].timeSeconds, 5e-4f);
        EXPECT_NEAR(read[i].splitSeconds, shots[i].splitSeconds, 5e-4f);
        EXPECT_EQ(read[i].score, 9);
        EXPECT_TRUE(read[i].onTarget && read[i].hasHitPoint && read[i].resolved);
        EXPECT_NEAR(read[i].hitPoint.y, -0.0456f, 1e-6f);
        EXPECT_NEAR(read[i].holdMeters, 0.0124f, 1e-6f);
        EXPECT_NEAR(read[i].breakMoveMeters, 0.0031f, 1e-6f);
        // Compared exactly, since 0 and -1 have no rounding to allow for.
        EXPECT_EQ(read[i].breakMoveDirection, vk::Vec2(0, -1));
        EXPECT_EQ(read[i].breakIndex, 2);
        // Stops the test on a length mismatch, because the loop below indexes both traces by the
        // same number.
        ASSERT_EQ(read[i].trace.size(), shots[i].trace.size());
        for (std::size_t k = 0; k < read[i].trace.size(); ++k) {
            EXPECT_NEAR(read[i].trace[k].t, shots[i].trace[k].t, 5e-4f);
            // Trace points get a wider tolerance than the hit point: -0.00123 may come back as
            // -0.0012.
            EXPECT_NEAR(read[i].trace[k].p.x, shots[i].trace[k].p.x, 5e-5f);
            EXPECT_NEAR(read[i].trace[k].p.y, shots[i].trace[k].p.y, 5e-5f);
        }
    }
}

TEST_F(RoundHistoryShotsTest, FilesWrittenBeforeAndDamagedShotsStillRead)
{
    // As the version before the shot timer wrote it.
    RoundHistoryRead read = ParseRoundHistory(R"({"entries":[{"timestampUnixSeconds":1700000000,"score":91,"xCount":1,
        "groupInches":2.5,"hasGroup":true,"yards":25,"targetSnapshotFile":"","levelId":"indoor_range",
        "levelName":"Indoor Range","targetId":"b6","targetName":"B6 Bullseye","roundMode":"bullseye","targetCount":1,
        "timeLimitSeconds":0,"timeProfileLabel":"No timer","completionSeconds":30,"plinkingSummary":"",
        "weaponId":"m1911","weaponName":"M1911"}]})");
    // An absent shots member is not damage, so the file still counts as regular.
    EXPECT_EQ(read.shape, RoundHistoryRead::Shape::Regular);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].score, 91);
    EXPECT_TRUE(read.entries[0].shots.empty());

    struct Case {
        const char* name;
        const char* shots;
        std::size_t count;
        std::size_t traceSize;
    } cases[] = {
        {"not an array", R"("fast")", 0, 0},
        {"a shot that is not an object", R"([3, {"number":2,"time":1.5}])", 1, 0},
        {"a damaged trace", R"([{"number":1,"time":1.5,"trace":"-16,2,3 0,4","breakIndex":1}])", 1, 0},
        {"a break outside its trace", R"([{"number":1,"trace":"-16,2,3 0,4,5","breakIndex":7}])", 1, 2},
    };
    // Damage costs only the part it touches. The bare 3 is skipped and the shot after it kept. In
    // "-16,2,3 0,4" the second sample has two numbers instead of three, so the whole trace is
    // dropped. Index 7 does not fit a trace of two samples, so only the index is reset to -1 and
    // both samples stay.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case text is spliced in as raw JSON, so it must bring its own quotes or brackets.
        read = ParseRoundHistory(std::string(R"({"entries":[{"score":40,"shots":)") + c.shots + "}]}");
        EXPECT_EQ(read.shape, RoundHistoryRead::Shape::Irregular);
        ASSERT_EQ(read.entries.size(), 1u);
        EXPECT_EQ(read.entries[0].score, 40) << "the rest of the entry is kept";
        ASSERT_EQ(read.entries[0].shots.size(), c.count);
        // back() on an empty list is undefined, so the case that keeps no shots must skip these
        // checks.
        if (c.count) {
            EXPECT_EQ(read.entries[0].shots.back().trace.size(), c.traceSize);
            EXPECT_EQ(read.entries[0].shots.back().breakIndex, -1);
        }
    }
}

} // namespace
} // namespace velkaro::test
