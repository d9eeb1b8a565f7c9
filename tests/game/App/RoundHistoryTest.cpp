// The round history store: what a recorded round looks like, the 120-entry limit and snapshot pruning,
// and that no fault of the file or of a save loses what was recorded.
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "App/PlinkingSummaryText.h"
#include "App/RoundHistory.h"
#include "App/RoundHistorySnapshot.h"
#include "App/RuntimeBootstrapState.h"
#include "Content/RangeLevelDefinition.h"
#include "Content/TargetDefinition.h"
#include "engine/platform/Files.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace velkaro::test {
namespace {

namespace fs = std::filesystem;
using namespace RuntimeBootstrap;

// Runs the round history store against real files: rounds are recorded or saved, read back, and
// compared by score, by stored text and by which snapshot images remain. Recording adds a round in
// front of the stored list, and saving writes a temporary file that then replaces the old one,
// cuts the list to its limit and prunes images that no entry names. A file that cannot be
// understood is moved aside before a new one is started. The fixture clears the shared session
// state around each test.
class RoundHistoryTest : public ::testing::Test {
protected:
    RoundHistoryTest() { state = {}; }
    // The body runs before the members are destroyed, so whatever the state still holds is
    // released while the world exists.
    ~RoundHistoryTest() override { state = {}; }

    static RoundHistoryEntryData Entry(int score, const std::string& snapshot = "")
    {
        RoundHistoryEntryData e;
        e.timestampUnixSeconds = 1700000000 + score;
        e.score = score;
        e.yards = 25;
        e.targetSnapshotFile = snapshot;
        e.roundMode = "bullseye";
        return e;
    }
    static void RecordBullseye(int score, const std::string& snapshot = "", int yards = 25)
    {
        RecordRoundHistory(score, 1, true, yards, snapshot, nullptr, nullptr, 1, 1.5f, 0, 30, false, "", "");
    }
    fs::path Images() const { return GetRoundHistoryImagesDirectoryPath(); }
    void Touch(const fs::path& path, const std::string& content = "png") const
    {
        fs::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the content is
        // written before the test goes on. Binary mode keeps line breaks as given.
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string ReadAll(const fs::path& path) { return vk::files::ReadText(path).value_or("<missing>"); }
    static std::vector<int> Scores(const std::vector<RoundHistoryEntryData>& entries)
    {
        std::vector<int> out;
        for (const auto& e : entries)
            out.push_back(e.score);
        return out;
    }

    vk::test::TestWorld world;
    vk::test::LogCapture log;
};

TEST_F(RoundHistoryTest, ARecordedBullseyeRound)
{
    RangeLevelDefinition level;
    // Spaces around an id are trimmed, while a blank display name counts as missing: the target
    // keeps "b8p" as its id but gets the default name.
    level.levelId = "  outdoor ";
    level.displayName = "Outdoor Range";
    TargetDefinition target;
    target.targetId = "b8p";
    target.displayName = " ";
    // Seven yards is raised to 10, just as 60 is lowered to 50 in the third call. A bullseye round
    // stores one target, whatever count is passed, and drops the plinking summary.
    RecordRoundHistory(95, 3, true, 7, "round_1.png", &level, &target, 4, 2.25f, 40, 31.5f, false, "  Rapid Fire ", "ignored");
    RecordRoundHistory(-1, 0, false, 25, "", nullptr, nullptr, 1, 0, 0, 0, false, "", ""); // not a counted round
    // Negative values are stored as zero, a blank time label becomes "No timer", and the defaults
    // stand in for the absent level and target.
    RecordRoundHistory(80, -2, true, 60, "", nullptr, nullptr, 1, -1, -5, -3, false, " ", "");

    const auto entries = LoadRoundHistory();
    ASSERT_EQ(entries.size(), 2u);
    // The list is newest first, so the round recorded last leads it; the round scored -1 left no
    // entry.
    const RoundHistoryEntryData& newest = entries[0];
    EXPECT_EQ(newest.score, 80);
    EXPECT_EQ(newest.xCount, 0);
    EXPECT_EQ(newest.yards, 50);
    EXPECT_EQ(newest.groupInches, 0);
    EXPECT_EQ(newest.levelId, "indoor_range");
    EXPECT_EQ(newest.levelName, "Indoor Range");
    EXPECT_EQ(newest.targetId, "b6");
    EXPECT_EQ(newest.targetName, "B6 Bullseye");
    EXPECT_EQ(newest.timeLimitSeconds, 0);
    EXPECT_EQ(newest.completionSeconds, 0);
    EXPECT_EQ(newest.timeProfileLabel, "No timer");

    const RoundHistoryEntryData& older = entries[1];
    EXPECT_GT(older.timestampUnixSeconds, 1700000000);
    EXPECT_EQ(older.xCount, 3);
    EXPECT_TRUE(older.hasGroup);
    EXPECT_EQ(older.groupInches, 2.25f);
    EXPECT_EQ(older.yards, 10);
    EXPECT_EQ(older.targetSnapshotFile, "round_1.png");
    EXPECT_EQ(older.levelId, "outdoor");
    EXPECT_EQ(older.levelName, "Outdoor Range");
    EXPECT_EQ(older.targetId, "b8p");
    EXPECT_EQ(older.targetName, "B6 Bullseye");
    EXPECT_EQ(older.roundMode, "bullseye");
    EXPECT_EQ(older.targetCount, 1);
    EXPECT_EQ(older.timeLimitSeconds, 40);
    EXPECT_EQ(older.timeProfileLabel, "Rapid Fire");
    EXPECT_EQ(older.completionSeconds, 31.5f);
    EXPECT_EQ(older.plinkingSummary, "");
}

TEST_F(RoundHistoryTest, ARecordedPlinkingRound)
{
    state.activeLevelDefinition = std::make_shared<RangeLevelDefinition>();
    state.activeLevelDefinition->gameMode = LevelGameMode::TimedPlinking;
    vk::RenderTexture magnifier(400, 300);
    // A plinking round keeps no snapshot: although a texture is passed, the name comes back empty
    // and no images folder is created.
    const std::string snapshot = CaptureRoundHistorySnapshot(&magnifier);
    EXPECT_EQ(snapshot, "");
    const std::string summary = SerializePlinkingSummary({{"Popper", 25, 3, false}});
    // A group size of 3 and a completion time of 42 are passed, yet the entry has no group and a
    // time of 0. The target count and the summary are kept.
    RecordRoundHistory(75, 4, true, 10, snapshot, state.activeLevelDefinition.get(), nullptr, 5, 3, 60, 42, true, "Drill", summary);

    const auto entries = LoadRoundHistory();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].roundMode, "plinking");
    EXPECT_FALSE(entries[0].hasGroup);
    EXPECT_EQ(entries[0].completionSeconds, 0);
    EXPECT_EQ(entries[0].targetSnapshotFile, "");
    EXPECT_EQ(entries[0].targetCount, 5);
    EXPECT_EQ(entries[0].plinkingSummary, summary);
    EXPECT_FALSE(fs::exists(Images()));
}

TEST_F(RoundHistoryTest, FileFormMembersInOrder)
{
    ASSERT_TRUE(SaveRoundHistory({Entry(90, "round_5.png")}));
    const std::string text = ReadAll(GetRoundHistoryFilePath());
    EXPECT_NE(text.find('\n'), std::string::npos); // pretty-printed
    // The ordered type keeps members as written; the plain json type sorts them by key and would
    // hide a change of order.
    const auto root = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : root["entries"][0].items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"timestampUnixSeconds", "score", "xCount", "groupInches", "hasGroup", "yards",
                                              "targetSnapshotFile", "levelId", "levelName", "targetId", "targetName",
                                              "roundMode", "targetCount", "timeLimitSeconds", "timeProfileLabel",
                                              "completionSeconds", "plinkingSummary"}));

    // Readers take missing members as zero values, ignore unknown ones and shrug off wrong types.
    std::vector<RoundHistoryEntryData> entries;
    std::string error;
    // Two values have the wrong type, the text for yards and the number for hasGroup, and these
    // are the two the log counts. The timestamp and the group size are numbers too large for their
    // fields, which does not count as a wrong type.
    ASSERT_TRUE(ParseRoundHistory(R"({"entries":[{"score":12,"extra":[1,2],"yards":"far","hasGroup":1,
        "timestampUnixSeconds":99999999999999999999,"groupInches":1e300}],"version":3})", entries, error)) << error;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].score, 12);
    EXPECT_EQ(entries[0].yards, 0);
    EXPECT_FALSE(entries[0].hasGroup);
    EXPECT_GE(entries[0].timestampUnixSeconds, 9000000000000000000LL); // saturated, not wrapped
    EXPECT_GT(entries[0].groupInches, 1e37f);
    EXPECT_EQ(log.Count("[MenuHistory] 2 round history value(s) of the wrong type"), 1);
}

TEST_F(RoundHistoryTest, The121stRoundPushesOutTheOldestAndItsSnapshot)
{
    std::vector<RoundHistoryEntryData> entries;
    for (int i = 120; i >= 1; --i) {
        const std::string name = "round_" + std::to_string(i) + ".png";
        Touch(Images() / name);
        entries.push_back(Entry(i, name));
    }
    ASSERT_TRUE(SaveRoundHistory(entries));
    // Created only after the save, which would otherwise have pruned it as an image that no entry
    // names.
    Touch(Images() / "round_121.png");
    RecordBullseye(121, "round_121.png");

    const auto stored = LoadRoundHistory();
    ASSERT_EQ(stored.size(), 120u);
    EXPECT_EQ(stored.front().score, 121);
    EXPECT_EQ(stored.back().score, 2);
    EXPECT_FALSE(fs::exists(Images() / "round_1.png"));
    EXPECT_TRUE(fs::exists(Images() / "round_2.png"));
    EXPECT_TRUE(fs::exists(Images() / "round_121.png"));

    // A list longer than the limit is cut when saved.
    entries.insert(entries.begin(), Entry(500));
    ASSERT_TRUE(SaveRoundHistory(entries));
    EXPECT_EQ(LoadRoundHistory().size(), 120u);
}

TEST_F(RoundHistoryTest, PruningComparesNamesIgnoringCase)
{
    Touch(Images() / "round_5.png");
    Touch(Images() / "round_6.png");
    Touch(Images() / "stray.PNG");
    Touch(Images() / "notes.txt");
    fs::create_directories(Images() / "old.png");
    state.roundHistoryTextureCache["ROUND_6.png"] = std::make_shared<CachedImage>();
    state.roundHistoryTextureCache["round_5.png"] = std::make_shared<CachedImage>();

    // The entry matches round_5.png despite the different case, so that file stays. The other two
    // images have no entry and go, while the text file and the directory named like an image are
    // left alone.
    ASSERT_TRUE(SaveRoundHistory({Entry(1, "Round_5.PNG"), Entry(2, "")}));
    EXPECT_TRUE(fs::exists(Images() / "round_5.png"));
    EXPECT_FALSE(fs::exists(Images() / "round_6.png"));
    EXPECT_FALSE(fs::exists(Images() / "stray.PNG"));
    EXPECT_TRUE(fs::exists(Images() / "notes.txt"));
    EXPECT_TRUE(fs::is_directory(Images() / "old.png"));
    // Pruning an image also drops its cached texture, even when the cache key is written in
    // another case.
    EXPECT_EQ(state.roundHistoryTextureCache.count("ROUND_6.png"), 0u);
    EXPECT_EQ(state.roundHistoryTextureCache.count("round_5.png"), 1u);

    // No images folder: nothing to do.
    fs::remove_all(Images());
    EXPECT_TRUE(SaveRoundHistory({}));
    EXPECT_EQ(log.Count("[MenuHistory]"), 0);
}

TEST_F(RoundHistoryTest, ASaveInterruptedAnywhereLeavesAReadableHistory)
{
    const std::vector<RoundHistoryEntryData> before = {Entry(70), Entry(60)};
    ASSERT_TRUE(SaveRoundHistory(before));
    const std::vector<RoundHistoryEntryData> after = {Entry(80), Entry(70), Entry(60)};
    const std::string next = SerializeRoundHistory(after);
    const fs::path temp = GetRoundHistoryFilePath().string() + ".tmp";

    // A crash before the rename leaves the new text, cut anywhere, beside the untouched old file.
    for (std::size_t cut = 0; cut <= next.size(); cut += 7) {
        Touch(temp, next.substr(0, cut));
        ASSERT_EQ(Scores(LoadRoundHistory()), Scores(before)) << "cut at " << cut;
    }
    // After the rename the new history is whole.
    ASSERT_TRUE(SaveRoundHistory(after));
    EXPECT_EQ(Scores(LoadRoundHistory()), Scores(after));
    EXPECT_FALSE(fs::exists(temp));

    // A save that cannot write keeps the old file and says so.
    fs::create_directories(temp);
    // A directory with something in it can neither be opened as a file nor removed by a plain
    // delete, so the save cannot write its temporary file.
    fs::create_directories(temp / "blocker");
    RecordBullseye(99);
    EXPECT_EQ(Scores(LoadRoundHistory()), Scores(after));
    EXPECT_EQ(log.Count("[MenuHistory] Failed to save round history: "), 1);
    EXPECT_EQ(log.Count("Failed to load round history"), 0);
}

TEST_F(RoundHistoryTest, DamagedHistoryFilesAreSetAsideAndTheirSnapshotsKept)
{
    const std::string truncated = SerializeRoundHistory({Entry(50, "round_77.png"), Entry(40, "round_78.png")}).substr(0, 300);
    ASSERT_NE(truncated.find("round_77.png"), std::string::npos);
    struct Case {
        std::string name, content;
    };
    // One bad entry spoils the whole file, even next to a good one. The binary case gives its
    // length because its zero bytes would otherwise end the string. The huge case is valid JSON,
    // but its padding alone reaches the size limit and the rest goes past it.
    const std::vector<Case> cases = {
        {"truncated", truncated},
        {"not an object", "[1,2,3]"},
        {"entries not a list", R"({"entries":{"score":5}})"},
        {"entry not an object", R"({"entries":[{"score":5},"round_78.png"]})"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 12)},
        {"deeply nested", std::string(100000, '[') + std::string(100000, ']')},
        {"huge", "{\"entries\":[" + std::string(MaxRoundHistoryFileBytes, ' ') + "]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty directory lets each case use the name ending in corrupt-1 and removes the
        // images of the previous one.
        fs::remove_all(world.dataDirectory());
        Touch(GetRoundHistoryFilePath(), c.content);
        Touch(Images() / "round_77.png");
        Touch(Images() / "round_78.png");
        vk::test::LogCapture capture;

        EXPECT_TRUE(LoadRoundHistory().empty());
        EXPECT_EQ(capture.Count("[MenuHistory] Failed to load round history: "), 1);
        const fs::path aside = GetRoundHistoryFilePath().string() + ".corrupt-1";
        EXPECT_EQ(ReadAll(aside), c.content);
        EXPECT_FALSE(fs::exists(GetRoundHistoryFilePath()));

        // The next round starts a fresh history; nothing the damaged file names is pruned.
        RecordBullseye(10);
        // A second save has to spare the images too, when the damaged file is no longer the one
        // being replaced.
        RecordBullseye(11);
        EXPECT_EQ(Scores(LoadRoundHistory()), (std::vector<int>{11, 10}));
        EXPECT_EQ(ReadAll(aside), c.content);
        // An image survives only if the damaged text mentions it: "entry not an object" names
        // round_78.png alone, so round_77.png is pruned as usual.
        for (const std::string snapshot : {"round_77.png", "round_78.png"})
            EXPECT_EQ(fs::exists(Images() / snapshot), c.content.find(snapshot) != std::string::npos) << snapshot;
    }
}

TEST_F(RoundHistoryTest, BlankOrMissingFilesAreAnEmptyHistory)
{
    EXPECT_TRUE(LoadRoundHistory().empty());
    // These count as empty rather than damaged, so the file stays where it is and nothing is
    // logged.
    for (const std::string content : {"", "  \n\t", "null", "{}", R"({"entries":null})", R"({"entries":[]})"}) {
        Touch(GetRoundHistoryFilePath(), content);
        EXPECT_TRUE(LoadRoundHistory().empty()) << content;
        EXPECT_TRUE(fs::exists(GetRoundHistoryFilePath())) << content;
    }
    EXPECT_EQ(log.Count("[MenuHistory]"), 0);
}

TEST_F(RoundHistoryTest, AFileThatCannotBeSetAsideIsNeverReplaced)
{
    Touch(GetRoundHistoryFilePath(), "{broken");
    for (int n = 1; n < 1000; ++n)
        Touch(GetRoundHistoryFilePath().string() + ".corrupt-" + std::to_string(n), "");
    // The new round is given up here, because storing it would overwrite the only copy of the
    // damaged file.
    RecordBullseye(10);
    EXPECT_EQ(ReadAll(GetRoundHistoryFilePath()), "{broken");
    EXPECT_EQ(log.Count("[MenuHistory] Failed to save round history: "), 1);
}

} // namespace
} // namespace velkaro::test
