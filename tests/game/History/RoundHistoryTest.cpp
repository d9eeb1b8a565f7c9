// The round history store: what a recorded round looks like, the 120-entry limit and snapshot pruning,
// and that no fault of the file or of a save loses what was recorded.
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "Content/RangeLevelDefinition.h"
#include "Content/TargetDefinition.h"
#include "History/PlinkingSummaryText.h"
#include "History/RoundHistory.h"
#include "History/RoundHistorySave.h"
#include "History/RoundHistorySnapshot.h"
#include "Session/RuntimeBootstrapState.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <signal.h>
#include <sys/resource.h>

namespace velkaro::test {
namespace {

namespace fs = std::filesystem;
using namespace RuntimeBootstrap;

// Each test gets its own world and log capture, and the shared runtime state is reset around it,
// so that a thumbnail cache or active level left by one test cannot reach the next.
class RoundHistoryTest : public ::testing::Test {
protected:
    // The members below are built before this body runs and destroyed after the destructor's body,
    // so both resets happen while the world exists.
    RoundHistoryTest() { ResetState(); }
    ~RoundHistoryTest() override { ResetState(); }

    // Builds an entry without going through the recording code. The score doubles as the entry's
    // identity and also moves the timestamp, so Entry(90) is stamped 1700000090 and a higher score
    // is a newer round.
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
    // Goes through the full recording path, with its limit and snapshot pruning, where
    // SaveRoundHistory stores a list the test has made up. Level and target are null, so the
    // default names are filled in.
    static void RecordBullseye(int score, const std::string& snapshot = "", int yards = 25)
    {
        RecordRoundHistory(score, 1, true, yards, snapshot, nullptr, nullptr, 1, 1.5f, 0, 30, false, "", "");
    }
    fs::path Images() const { return GetRoundHistoryImagesDirectoryPath(); }
    // Creates missing parent folders and replaces a file that is already there. The stream is a
    // temporary, closed at the end of its statement, so the bytes can be read back as soon as this
    // returns. The default content is no real image; it serves tests that look at names and
    // existence.
    void Touch(const fs::path& path, const std::string& content = "png") const
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    // The marker keeps a missing file apart from an empty one, so comparing two reads cannot pass
    // because the file is gone.
    static std::string ReadAll(const fs::path& path) { return vk::files::ReadText(path).value_or("<missing>"); }
    // Keeps the order of the entries, so one comparison covers the count, the order and which
    // rounds they are.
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
    // The padding here and in the " Rapid Fire " label below must be trimmed before storing.
    level.levelId = "  outdoor ";
    level.displayName = "Outdoor Range";
    TargetDefinition target;
    target.targetId = "b8p";
    // A name of blanks counts as missing. The id and the name fall back separately, so the entry
    // keeps "b8p" but gets the default name "B6 Bullseye".
    target.displayName = " ";
    RecordRoundHistory(95, 3, true, 7, "round_1.png", &level, &target, 4, 2.25f, 40, 31.5f, false, "  Rapid Fire ", "ignored");
    RecordRoundHistory(-1, 0, false, 25, "", nullptr, nullptr, 1, 0, 0, 0, false, "", ""); // not a counted round
    // Out-of-range input is corrected rather than refused: the negative X count, group size and
    // times become 0, and 60 yards become 50. The 7 yards above are raised to 10 in the same way.
    RecordRoundHistory(80, -2, true, 60, "", nullptr, nullptr, 1, -1, -5, -3, false, " ", "");

    const auto entries = LoadRoundHistory();
    ASSERT_EQ(entries.size(), 2u);
    // The list runs from newest to oldest, so the round recorded last comes first.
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
    // Recording stamps the present time, so a lower bound is all that can be checked.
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
    // A bullseye round stores one target although 4 were passed, and below it drops the summary
    // text it was given.
    EXPECT_EQ(older.targetCount, 1);
    EXPECT_EQ(older.timeLimitSeconds, 40);
    EXPECT_EQ(older.timeProfileLabel, "Rapid Fire");
    EXPECT_EQ(older.completionSeconds, 31.5f);
    EXPECT_EQ(older.plinkingSummary, "");
}

TEST_F(RoundHistoryTest, ARecordedPlinkingRound)
{
    state.selection.activeLevelDefinition = std::make_shared<RangeLevelDefinition>();
    // With this level active the capture returns an empty name even though it gets a valid
    // texture, and it does not create the images folder, as the last check of the test confirms.
    state.selection.activeLevelDefinition->gameMode = LevelGameMode::TimedPlinking;
    vk::RenderTexture magnifier(400, 300);
    const std::string snapshot = CaptureRoundHistorySnapshot(&magnifier);
    EXPECT_EQ(snapshot, "");
    const std::string summary = SerializePlinkingSummary({{"Popper", 25, 3, false}});
    // The group size of 3 and the 42 seconds are passed on purpose: the stored plinking entry must
    // show no group and a completion time of 0, while the target count and the summary are kept.
    RecordRoundHistory(75, 4, true, 10, snapshot, state.selection.activeLevelDefinition.get(), nullptr, 5, 3, 60, 42, true, "Drill", summary);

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
    // The ordered variant keeps members as they stand in the text. The plain json type sorts its
    // keys and would hide a changed order.
    const auto root = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : root["entries"][0].items())
        keys.push_back(key);
    // A member added to the file form, renamed or moved has to be changed here too.
    EXPECT_EQ(keys, (std::vector<std::string>{"timestampUnixSeconds", "score", "xCount", "groupInches", "hasGroup", "yards",
                                              "targetSnapshotFile", "levelId", "levelName", "targetId", "targetName",
                                              "roundMode", "targetCount", "timeLimitSeconds", "timeProfileLabel",
                                              "completionSeconds", "plinkingSummary", "weaponId", "weaponName"}));

    // Missing members are zero values (older files lack the newer ones) and such a file is regular.
    RoundHistoryRead read = ParseRoundHistory(R"({"entries":[{"score":12}]})");
    EXPECT_EQ(read.shape, RoundHistoryRead::Shape::Regular);
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].score, 12);
    EXPECT_EQ(read.entries[0].weaponName, "");

    // Unknown members are ignored and wrong types read as zero values, but the read says so.
    read = ParseRoundHistory(R"({"entries":[{"score":12,"extra":[1,2],"yards":"far","hasGroup":1,
        "timestampUnixSeconds":99999999999999999999,"groupInches":1e300}],"version":3})");
    EXPECT_EQ(read.shape, RoundHistoryRead::Shape::Irregular);
    // The unknown top-level member is "version" and the unknown entry member is "extra". The four
    // wrong values are the text for yards, the number for hasGroup, a timestamp too large for 64
    // bits and a group size too large for a float.
    EXPECT_EQ(read.problem, "1 unknown top-level member(s), 4 value(s) of the wrong type, 1 unknown member(s)");
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].score, 12);
    EXPECT_EQ(read.entries[0].yards, 0);
    EXPECT_FALSE(read.entries[0].hasGroup);
    EXPECT_GE(read.entries[0].timestampUnixSeconds, 9000000000000000000LL); // saturated, not wrapped
    // 1e300 is far beyond the largest float, about 3.4e38, so it must read as a huge value and not
    // as zero.
    EXPECT_GT(read.entries[0].groupInches, 1e37f);
}

TEST_F(RoundHistoryTest, The121stRoundPushesOutTheOldestAndItsSnapshot)
{
    std::vector<RoundHistoryEntryData> entries;
    // Counts down because the stored list starts with the newest round: round 120 is first and
    // round 1, the next to be pushed out, is last.
    for (int i = 120; i >= 1; --i) {
        const std::string name = "round_" + std::to_string(i) + ".png";
        Touch(Images() / name);
        entries.push_back(Entry(i, name));
    }
    ASSERT_TRUE(SaveRoundHistory(entries));
    Touch(Images() / "round_121.png");
    // Makes 121 entries, so the one with score 1 falls off the end and round_1.png goes with it.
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
    // The list in memory still holds its 120 entries, so with the inserted one it is 121 long.
    // Saving it directly must apply the limit as recording does.
    ASSERT_TRUE(SaveRoundHistory(entries));
    EXPECT_EQ(LoadRoundHistory().size(), 120u);
}

TEST_F(RoundHistoryTest, OnlyTheSnapshotOfAnEntryPushedOutIsDeleted)
{
    // 119 entries without pictures, then the oldest two naming one; a stray picture nothing names.
    std::vector<RoundHistoryEntryData> entries;
    // These 118 entries and the two below fill the store to exactly 120, so the next recorded
    // round pushes out one entry, the one with score 1.
    for (int i = 0; i < 118; ++i)
        entries.push_back(Entry(300 - i));
    // Differs in case from the file round_5.png on disk. That picture has to stay because a kept
    // entry names it, whatever the spelling.
    entries.push_back(Entry(2, "Round_5.PNG"));
    entries.push_back(Entry(1, "round_6.png"));
    ASSERT_TRUE(SaveRoundHistory(entries));
    for (const char* name : {"round_5.png", "round_6.png", "round_7.png", "stray.PNG"})
        Touch(Images() / name);
    // A folder with a snapshot's name must survive the pruning like the pictures do.
    fs::create_directories(Images() / "round_8.png");
    // The key is spelt in another case than the entry's name. Dropping a picture must also drop
    // its cached thumbnail regardless of case, and leave the one of round_5.png alone.
    roundHistoryThumbnailCache[RoundHistoryThumbnailKey("ROUND_6.png", 50)] = std::make_shared<CachedImage>();
    roundHistoryThumbnailCache[RoundHistoryThumbnailKey("round_5.png", 50)] = std::make_shared<CachedImage>();

    RecordBullseye(400, "round_7.png");
    EXPECT_FALSE(fs::exists(Images() / "round_6.png")) << "pushed out with its entry";
    EXPECT_EQ(roundHistoryThumbnailCache.count(RoundHistoryThumbnailKey("ROUND_6.png", 50)), 0u);
    EXPECT_EQ(roundHistoryThumbnailCache.count(RoundHistoryThumbnailKey("round_5.png", 50)), 1u);
    for (const char* name : {"round_5.png", "round_7.png", "stray.PNG", "round_8.png"})
        EXPECT_TRUE(fs::exists(Images() / name)) << name;

    // A dropped entry whose picture a kept one names (ignoring case) leaves it.
    auto stored = LoadRoundHistory();
    // After the first push the oldest entry is the one with score 2. It now shares its picture
    // with the round of score 400, so pushing it out below must not delete the file that round
    // still shows.
    stored.back().targetSnapshotFile = "ROUND_7.PNG";
    ASSERT_TRUE(SaveRoundHistory(stored));
    RecordBullseye(401);
    EXPECT_TRUE(fs::exists(Images() / "round_7.png"));
    // Ordinary pruning is silent, even with a folder and a stray file among the pictures.
    EXPECT_EQ(log.Count("[MenuHistory]"), 0);
}

TEST_F(RoundHistoryTest, ASaveInterruptedAnywhereLeavesAReadableHistory)
{
    const std::vector<RoundHistoryEntryData> before = {Entry(70), Entry(60)};
    ASSERT_TRUE(SaveRoundHistory(before));
    const std::vector<RoundHistoryEntryData> after = {Entry(80), Entry(70), Entry(60)};
    const std::string next = SerializeRoundHistory(after);
    // Sits beside the history under a name derived from it, like the leftover of a save that was
    // killed. Loading must not mistake it for the history.
    const fs::path temp = GetRoundHistoryFilePath().string() + ".4242-0.tmp";

    // A kill before the rename leaves the new text, cut anywhere, beside the untouched old file.
    for (std::size_t cut = 0; cut <= next.size(); cut += 7) {
        // The first cut is empty and the following ones grow by 7 bytes, so the leftover ends in
        // the middle of names, numbers and strings.
        Touch(temp, next.substr(0, cut));
        ASSERT_EQ(Scores(LoadRoundHistory()), Scores(before)) << "cut at " << cut;
    }
    // After the rename the new history is whole.
    ASSERT_TRUE(SaveRoundHistory(after));
    EXPECT_EQ(Scores(LoadRoundHistory()), Scores(after));

    // A save that cannot write keeps the old file and says so (a file-size limit stands in for a full disk).
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write beyond the limit returns an error. By default the signal would
    // end the whole test program.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // 64 bytes are fewer than one serialized entry needs, so the save fails partway through
    // writing. Lowering just the soft limit lets the process raise it again afterwards.
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    RecordBullseye(99);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit is lifted before the checks, because it holds for all files the process writes.
    EXPECT_EQ(Scores(LoadRoundHistory()), Scores(after));
    EXPECT_EQ(log.Count("[MenuHistory] Failed to save round history: "), 1);
    // The failed save must not have damaged the file, or the load just above would have
    // complained.
    EXPECT_EQ(log.Count("Failed to load round history"), 0);
}

// Damage of every kind the player's disk or a hostile hand can do to the file. Whatever it is, no
// picture is deleted, the rounds recorded next are stored, what could be read is kept, and the damaged
// bytes survive: either still read as a regular history, or set aside byte for byte and logged.
TEST_F(RoundHistoryTest, DamagedHistoryTable)
{
    using Shape = RoundHistoryRead::Shape;
    // The first three are named by entries of the good history; round_999.png is named by none and
    // must survive as well.
    const std::vector<std::string> pictures = {"round_101.png", "round_102.png", "round_103.png", "round_999.png"};
    std::vector<RoundHistoryEntryData> good = {Entry(50, "round_101.png"), Entry(40, "round_102.png"), Entry(30, "round_103.png")};
    // Quotes and a backslash put escape sequences into the text, so that cuts and flipped bits can
    // land inside them.
    good[0].plinkingSummary = "a \"quoted\" \\ text";
    good[1].weaponName = "Glock 19";
    const std::string text = SerializeRoundHistory(good);
    // Replaces all occurrences and goes on searching behind the inserted text. Starting again at
    // the same place would never end where the replacement contains the searched text, as with
    // "score" in the extra member case.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string out = text;
        for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size()))
            out.replace(at, from.size(), to);
        return out;
    };
    // Has 30 entries more than the store keeps. The ones naming pictures come first, as the
    // newest.
    std::vector<RoundHistoryEntryData> longList;
    for (int i = 0; i < 150; ++i)
        longList.push_back(Entry(i, i < 3 ? pictures[static_cast<size_t>(i)] : ""));
    const std::string many = SerializeRoundHistory(longList);

    // The name appears in failure messages; the content is the exact bytes of the history file.
    struct Case {
        std::string name, content;
    };
    // The binary case passes its length because a string built from the literal alone would end at
    // the first zero byte. The huge case pads with as many blanks as the size limit allows, so its
    // brackets take it over the limit.
    std::vector<Case> cases = {
        {"empty", ""},
        {"whitespace", "  \n\t"},
        {"null", "null"},
        {"empty object", "{}"},
        {"null list", R"({"entries":null})"},
        {"misspelt key", replaced("\"entries\"", "\"entriez\"")},
        {"not an object", "[1,2,3]"},
        {"a string", "\"round_101.png\""},
        {"list not a list", R"({"entries":{"score":5}})"},
        {"item not an entry", R"({"entries":[{"score":5,"targetSnapshotFile":"round_101.png"},"round_102.png",null]})"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 12)},
        {"deeply nested", std::string(100000, '[') + std::string(100000, ']')},
        {"huge", "{\"entries\":[" + std::string(MaxRoundHistoryFileBytes, ' ') + "]}"},
        {"extra member", replaced("\"score\"", "\"bonus\":1,\"score\"")},
        {"misspelt member", replaced("\"targetSnapshotFile\"", "\"targetSnapshotFilf\"")},
        {"name of the wrong type", replaced("\"round_102.png\"", "102")},
        {"name changed", replaced("round_102.png", "round_103.png")},
        {"parent folder", replaced("round_101.png", "../settings.json")},
        {"absolute path", replaced("round_101.png", "/etc/passwd")},
        {"escaping name", replaced("round_101.png", "round_1.png/../../x.png")},
        {"name in other case", replaced("round_101.png", "ROUND_101.PNG")},
        {"more than 120 entries", many},
    };
    // A short run in CI; VELKARO_HISTORY_DAMAGE_STEP=1 tries every byte.
    const char* stepText = std::getenv("VELKARO_HISTORY_DAMAGE_STEP");
    // Text that is no number makes atoi return 0, which the lower bound turns into 1; a step of 0
    // would loop forever. The default of 29 is odd, so the bit chosen by position modulo 8 below
    // runs through all eight bits.
    const std::size_t step = stepText ? std::max(std::atoi(stepText), 1) : 29;
    for (std::size_t cut = 0; cut < text.size(); cut += step)
        cases.push_back({"cut at " + std::to_string(cut), text.substr(0, cut)});
    for (std::size_t at = 3; at < text.size(); at += step) {
        std::string flipped = text;
        // Flips one bit in each chosen byte, for example bit 3 of byte 3, then bit 0 of byte 32
        // and bit 5 of byte 61.
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << (at % 8)));
        cases.push_back({"bit " + std::to_string(at % 8) + " of byte " + std::to_string(at), flipped});
    }

    const fs::path file = GetRoundHistoryFilePath();
    int damaged = 0, irregular = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets what the previous case left in memory before the folder is rebuilt, so that this
        // case starts from its file alone.
        ResetState();
        fs::remove_all(world.dataDirectory());
        fs::create_directories(world.dataDirectory());
        for (const std::string& picture : pictures)
            Touch(Images() / picture);
        Touch(file, c.content);
        // Read before anything is recorded, so it tells what the reader can recover from the
        // damaged bytes. The checks below measure the store against it.
        const RoundHistoryRead expected = ReadRoundHistoryFile();
        // A capture for each case lets the counts below be exact; the fixture's own one would add
        // up over the whole table.
        vk::test::LogCapture capture;

        // The history screen opens first, then two rounds are recorded.
        EXPECT_EQ(LoadRoundHistory(), expected.entries);
        Touch(Images() / "round_201.png");
        Touch(Images() / "round_202.png");
        RecordBullseye(201, "round_201.png");
        RecordBullseye(202, "round_202.png");

        const auto stored = LoadRoundHistory();
        // Stops here if rounds are missing, since the next line reaches two entries into the list.
        ASSERT_GE(stored.size(), 2u);
        EXPECT_EQ(Scores({stored.begin(), stored.begin() + 2}), (std::vector<int>{202, 201}));
        // The two new rounds take two of the 120 places, so at most 118 recovered entries can
        // remain; the oldest beyond that are dropped.
        const std::size_t recovered = std::min<std::size_t>(expected.entries.size(), MaxRoundHistoryEntries - 2);
        // With both ends given, std::equal also compares the lengths, so a lost or an additional
        // entry fails too.
        EXPECT_TRUE(std::equal(expected.entries.begin(), expected.entries.begin() + static_cast<std::ptrdiff_t>(recovered),
                               stored.begin() + 2, stored.end()));
        for (const std::string& picture : pictures)
            EXPECT_TRUE(fs::exists(Images() / picture)) << picture;

        int copies = 0;
        // Counts the set-aside files whose bytes equal the damaged content. Two rounds were
        // recorded, yet exactly one copy may exist: the first save replaces the damage with a
        // regular file.
        for (const std::string& name : vk::files::List(world.dataDirectory()))
            if (name.rfind(file.filename().string() + ".corrupt-", 0) == 0)
                copies += ReadAll(world.dataDirectory() / name) == c.content;
        switch (expected.shape) {
        // A flipped bit inside a text value can leave a valid history. Nothing is lost then, so
        // neither a copy nor a message is wanted.
        case Shape::Regular:
            EXPECT_EQ(copies, 0);
            EXPECT_EQ(capture.Count("[MenuHistory]"), 0);
            break;
        // The entries could be read but something in the file was not as written. Saving would
        // lose that, hence the copy.
        case Shape::Irregular:
            ++irregular;
            EXPECT_EQ(copies, 1);
            EXPECT_EQ(capture.Count("[MenuHistory] The round history has faults (" + expected.problem + ")"), 1);
            break;
        default:
            ++damaged;
            EXPECT_EQ(copies, 1);
            EXPECT_EQ(capture.Count("[MenuHistory] Failed to load round history: " + expected.problem), 1);
            EXPECT_EQ(capture.Count("[MenuHistory] Kept the unreadable round history as "), 1);
            break;
        }
    }
    // The special shapes above are all damage, none reads as an empty history.
    EXPECT_GE(damaged, 13);
    // These are lower bounds because the number of cuts and flips depends on the step.
    EXPECT_GE(irregular, 8);
    std::cout << cases.size() << " damaged files: " << damaged << " unreadable, " << irregular << " read with faults\n";
}

TEST_F(RoundHistoryTest, OnlyAMissingFileOrTheWrittenEmptyShapeIsAnEmptyHistory)
{
    EXPECT_TRUE(LoadRoundHistory().empty());
    // The last form differs from the written one in its blanks and line breaks, which must not
    // count as damage.
    for (const std::string& content : {SerializeRoundHistory({}), std::string(R"({"entries":[]})"), std::string(" {\n\"entries\" : [ ] }\n")}) {
        Touch(GetRoundHistoryFilePath(), content);
        EXPECT_TRUE(LoadRoundHistory().empty()) << content;
        // Loading alone must leave the file as it is, byte for byte.
        EXPECT_EQ(ReadAll(GetRoundHistoryFilePath()), content);
    }
    EXPECT_EQ(log.Count("[MenuHistory]"), 0);
}

TEST_F(RoundHistoryTest, OnlyTheNewestSetAsideCopiesAreKept)
{
    // Years of damage: numbers far past any fixed limit, and gaps.
    for (const int n : {1, 2, 7, 998, 999, 1000, 5000})
        Touch(GetRoundHistoryFilePath().string() + ".corrupt-" + std::to_string(n), "old " + std::to_string(n));
    // Cannot be parsed, so recording the next round has to set it aside first.
    Touch(GetRoundHistoryFilePath(), "{broken");
    RecordBullseye(10);
    EXPECT_EQ(Scores(LoadRoundHistory()), (std::vector<int>{10}));
    // The new copy takes the highest number plus one, 5000 + 1, and not the first gap at 3. A
    // higher number therefore always means a later copy.
    EXPECT_EQ(ReadAll(GetRoundHistoryFilePath().string() + ".corrupt-5001"), "{broken");
    std::vector<std::string> kept;
    for (const std::string& name : vk::files::List(world.dataDirectory()))
        if (name.find(".corrupt-") != std::string::npos)
            kept.push_back(name.substr(name.rfind('-') + 1));
    // Sorted as text, which is why "1000" comes before "998" in the expected list.
    std::sort(kept.begin(), kept.end());
    // Eight copies less the five kept makes three removed: 1, 2 and 7. The age is judged by
    // number; in text order 7 would rank above 5001 and survive.
    EXPECT_EQ(kept, (std::vector<std::string>{"1000", "5000", "5001", "998", "999"}));
    EXPECT_EQ(log.Count("[MenuHistory] Only the newest 5 set-aside round histories are kept; removed 3 older."), 1);
}

// A round's end hands its picture and entry to a save off the frame. Whatever reads the history next sees
// the round with its snapshot on disk, a snapshot that could not be written leaves an entry without one,
// and an engine shut down while the save runs finishes it before it lets the folder go.
TEST_F(RoundHistoryTest, RoundsSavedOffTheFrame)
{
    // The snapshot name is left empty because the picture travels separately; the background save
    // enters the name once the file is written.
    auto entry = [](int score) {
        return MakeRoundHistoryEntry(score, 1, true, 25, "", nullptr, nullptr, 1, 1.5f, 0, 30, false, "", "", {});
    };
    vk::RenderTexture magnifier(120, 80);
    SaveRoundInBackground(ReadRoundHistorySnapshotPicture(&magnifier), entry(90));
    SaveRoundInBackground(ReadRoundHistorySnapshotPicture(&magnifier), entry(91)); // the first one is finished first
    SaveRoundInBackground(std::nullopt, entry(92));
    // Nothing waits explicitly here. The load itself has to let the pending save finish, or round
    // 92 could be missing.
    auto stored = LoadRoundHistory();
    ASSERT_EQ(Scores(stored), (std::vector<int>{92, 91, 90}));
    EXPECT_EQ(stored[0].targetSnapshotFile, "");
    for (const RoundHistoryEntryData& e : {stored[1], stored[2]}) {
        ASSERT_TRUE(IsRoundHistorySnapshotFileName(e.targetSnapshotFile)) << e.targetSnapshotFile;
        EXPECT_TRUE(fs::exists(Images() / e.targetSnapshotFile));
    }
    // Rounds saved back to back need different names, or the second picture would overwrite the
    // first.
    EXPECT_NE(stored[1].targetSnapshotFile, stored[2].targetSnapshotFile);
    // Looks at the file as well, so the rounds are known to be stored and not merely held in
    // memory.
    EXPECT_EQ(Scores(ReadRoundHistoryFile().entries), (std::vector<int>{92, 91, 90}));

    // The images folder blocked by a file: the round is kept without a picture, and it is said.
    const std::optional<vk::Image> picture = ReadRoundHistorySnapshotPicture(&magnifier);
    // A plain file in place of the folder makes writing a picture fail for any user, while changed
    // permissions would not stop root. The earlier pictures are moved away with their folder.
    fs::rename(Images(), world.dataDirectory() / "images-away");
    Touch(Images(), "not a folder");
    SaveRoundInBackground(picture, entry(93));
    stored = LoadRoundHistory();
    ASSERT_EQ(Scores(stored), (std::vector<int>{93, 92, 91, 90}));
    EXPECT_EQ(stored[0].targetSnapshotFile, "");
    EXPECT_EQ(log.Count("[MenuHistory] Failed to capture round snapshot: "), 1);

    // Quitting right after a round's end (a full-size picture, whose encoding takes a while): the
    // engine's shutdown waits for the save, so the folder holds the round once the engine is gone.
    const fs::path other = world.MakeTempDir("quit");
    {
        vk::EngineOptions options;
        options.dataDirectory = other;
        vk::Engine quitting(options);
        // Destroyed before the engine, as locals go in reverse order. The save works on the
        // picture already read from it.
        vk::RenderTexture large(1024, 1024);
        SaveRoundInBackground(ReadRoundHistorySnapshotPicture(&large), entry(94));
    }
    // Read straight from the folder's path, since the engine that wrote there is gone.
    const RoundHistoryRead read = ParseRoundHistory(ReadAll(other / RoundHistoryFileName));
    ASSERT_EQ(Scores(read.entries), (std::vector<int>{94}));
    EXPECT_TRUE(fs::exists(other / RoundHistoryImagesDirectoryName / read.entries[0].targetSnapshotFile));
}

TEST_F(RoundHistoryTest, ASecondProgramOnTheFolderChangesNothing)
{
    ASSERT_TRUE(SaveRoundHistory({Entry(70, "round_5.png")}));
    Touch(Images() / "round_5.png");
    // No entry names this picture, so it would show whether the second engine clears up files it
    // must not touch.
    Touch(Images() / "round_6.png");
    const std::string before = ReadAll(GetRoundHistoryFilePath());
    {
        vk::test::LogCapture capture;
        vk::EngineOptions options;
        options.dataDirectory = world.dataDirectory();
        vk::Engine second(options); // this world's engine holds the folder
        EXPECT_FALSE(second.dataDirectoryWritable());
        EXPECT_EQ(capture.Count("[Engine] Running read-only: another program is using "), 1);

        // Being read-only blocks writing, while the history stays readable.
        EXPECT_EQ(Scores(LoadRoundHistory()), (std::vector<int>{70}));
        vk::RenderTexture magnifier(64, 64);
        // The empty name tells the caller there is no picture, and the listing at the end shows
        // that no file was left.
        EXPECT_EQ(CaptureRoundHistorySnapshot(&magnifier), "");
        RecordBullseye(80);
        EXPECT_EQ(capture.Count("[MenuHistory] Failed to save round history: another program is using the data folder"), 1);
        second.settings().SetInt("gyro.test", 1);
        EXPECT_FALSE(second.settings().Save());
        // Saving fails again but the message is logged once, so repeated saves do not flood the
        // log.
        EXPECT_FALSE(second.settings().Save());
        EXPECT_EQ(capture.Count("[Settings] Settings are not saved: another program is using the data folder."), 1);
    }
    // Compared after the second engine is gone, so its shutdown is covered too.
    EXPECT_EQ(ReadAll(GetRoundHistoryFilePath()), before);
    EXPECT_EQ(vk::files::List(Images()), (std::vector<std::string>{"round_5.png", "round_6.png"}));
    EXPECT_FALSE(fs::exists(world.dataDirectory() / "settings.json"));
    // Closing the second engine must not take the folder away from the first.
    EXPECT_TRUE(world.engine().dataDirectoryWritable());
}

} // namespace
} // namespace velkaro::test
