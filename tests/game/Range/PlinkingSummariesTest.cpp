// Plinking points by kind, row and distance; the round's summaries, their grid cells and summary line;
// and the summary text stored with a round.
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "Content/RangeLevelDefinition.h"
#include "Content/TargetDefinition.h"
#include "History/PlinkingSummaryText.h"
#include "Range/PlinkingScoring.h"
#include "Range/PlinkingSummaries.h"
#include "Session/RuntimeBootstrapState.h"
#include "Targets/ScoreSystem.h"
#include "Targets/Target.h"
#include "UI/PlinkingTargetGrid.h"
#include "UI/PlinkingTargetGridCell.h"

#include <gtest/gtest.h>

namespace velkaro::test {
namespace {

using namespace RuntimeBootstrap;

// Checks how plinking points and hit counts are worked out, shown and stored. Points depend on the
// kind of target and its row, or on distance for generated targets; they go into a list of
// summaries in the global state, which hits then count up by course index. The summary line and
// the grid cells read that list in display order, front row before back row, and the stored text
// carries the same four fields of each summary through a round trip. A list must be initialised
// before hits are recorded, and the grid texts built before they are refreshed.
std::shared_ptr<TargetDefinition> Plate(const std::string& id, const std::string& name, int flatScore = 10)
{
    auto t = std::make_shared<TargetDefinition>();
    t->targetId = id;
    t->displayName = name;
    t->flatScore = flatScore;
    return t;
}

class PlinkingSummariesTest : public ::testing::Test {
protected:
    // The mode matters as much as the reset: RecordPlinkingTargetHit counts nothing unless the
    // active level is a timed plinking one.
    PlinkingSummariesTest()
    {
        ResetState();
        SetLevel(LevelGameMode::TimedPlinking);
    }
    // The body runs before the members are destroyed, so the state lets go of the result panel
    // while the test world still exists.
    ~PlinkingSummariesTest() override { ResetState(); }

    // Installs a fresh definition with nothing but the mode set, so a test can also change the
    // mode halfway without touching its summaries.
    static void SetLevel(LevelGameMode mode)
    {
        state.selection.activeLevelDefinition = std::make_shared<RangeLevelDefinition>();
        state.selection.activeLevelDefinition->gameMode = mode;
    }

    // Popper and Duel Tree in front, Texas Star behind: the course order the builder passes.
    static void InitializeCourse()
    {
        // The star is second in the list although it stands behind, so course index and display
        // position differ: index 1 is shown last and index 2 second. Tests that mix the two up
        // would fail here.
        InitializePlinkingTargetSummariesFromSelections({{Plate("plinking_popper", "Popper"), false},
                                                         {Plate("plinking_texas_star", " Texas Star "), true},
                                                         {Plate("plinking_duel_tree", "Duel Tree"), false}});
    }

    vk::test::TestWorld world;
    vk::test::LogCapture log;
};

TEST_F(PlinkingSummariesTest, PointsByKindAndRow)
{
    struct Case {
        std::shared_ptr<TargetDefinition> definition;
        int front, back;
    };
    // Ids match without regard to case or surrounding blanks, as the padded star shows. A known
    // kind has fixed points, so steel66 stays at 10 despite its flat score of 99. An unknown id
    // uses its flat score, raised to at least 1, and no definition counts as 10. The back row
    // doubles the result after that minimum: 0 becomes 1, then 2.
    const std::vector<Case> cases = {
        {Plate("plinking_hostage_steel", "Hostage"), 50, 100},
        {Plate(" PLINKING_Texas_Star ", "Texas Star"), 40, 80},
        {Plate("plinking_duel_tree", ""), 30, 60},
        {Plate("plinking_spinning_plate_rack", ""), 30, 60},
        {Plate("plinking_popper", ""), 25, 50},
        {Plate("plinking_steel10inch", ""), 20, 40},
        {Plate("plinking_plate_rack", ""), 20, 40},
        {Plate("plinking_steel66", "", 99), 10, 20},
        {Plate("melon", "", 15), 15, 30},
        {Plate("melon", "", 0), 1, 2},
        {nullptr, 10, 20},
    };
    for (const Case& c : cases) {
        // The last case has no definition, so there is no id to print.
        SCOPED_TRACE(c.definition ? c.definition->targetId : "(none)");
        EXPECT_EQ(GetTimedPlinkingPointsPerHit(c.definition.get(), false), c.front);
        EXPECT_EQ(GetTimedPlinkingPointsPerHit(c.definition.get(), true), c.back);
    }
    // The name is trimmed and a blank one replaced by "Target" before the back row's "x2" is
    // added, so even a missing definition gets a usable label.
    EXPECT_EQ(GetTimedPlinkingSelectionLabel(Plate("plinking_texas_star", " Texas Star ").get(), true), "Texas Star x2");
    EXPECT_EQ(GetTimedPlinkingSelectionLabel(Plate("plinking_popper", "  ").get(), false), "Target");
    EXPECT_EQ(GetTimedPlinkingSelectionLabel(nullptr, true), "Target x2");
}

TEST_F(PlinkingSummariesTest, FallbackPointsGrowWithDistance)
{
    // The cases below hold raw pointers to this definition, so it has to outlive them.
    const auto ten = Plate("plate", "", 10);
    struct Case {
        const TargetDefinition* definition;
        float distance, min, max;
        int points;
    };
    // The score is the flat score plus the same again times the fraction of the range covered: 15
    // m in 10..20 gives 10 + 5. Distances outside the range count as its ends. A range of only 5
    // mm gives no bonus at all, even at 30 m, which avoids dividing by almost nothing.
    const std::vector<Case> cases = {
        {ten.get(), 10, 10, 20, 10},   {ten.get(), 20, 10, 20, 20},  {ten.get(), 15, 10, 20, 15},
        {ten.get(), 12.5f, 10, 20, 12}, // 2.5 rounds to the even 2
        {ten.get(), 17.5f, 10, 20, 18}, // 7.5 rounds to the even 8
        {ten.get(), 5, 10, 20, 10},    {ten.get(), 40, 10, 20, 20},  {ten.get(), 30, 10, 10.005f, 10},
        {nullptr, 20, 10, 20, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTimedPlinkingScoreForDistance(c.definition, c.distance, c.min, c.max), c.points)
            << c.distance << " m in " << c.min << ".." << c.max;
}

TEST_F(PlinkingSummariesTest, CourseSummariesCountHitsInDisplayOrder)
{
    InitializeCourse();
    ASSERT_EQ(state.plinking.plinkingTargetSummaries.size(), 3u);
    EXPECT_EQ(state.plinking.plinkingTargetSummaries[1]->label, "Texas Star x2");
    EXPECT_EQ(state.plinking.plinkingTargetSummaries[1]->pointsPerHit, 80);
    EXPECT_TRUE(state.plinking.plinkingTargetSummaries[1]->isDoublePoints);
    EXPECT_EQ(GetPlinkingTargetDisplayOrder(), (std::vector<int>{0, 2, 1}));

    // These are course indices, giving 3, 2 and 1 hits. The values -1, 3 and 99 lie outside the
    // three summaries and must be ignored, not stored or clamped to a neighbour.
    for (int index : {0, 0, 0, 1, 1, 2, -1, 3, 99})
        RecordPlinkingTargetHit(index);
    const auto ordered = GetPlinkingTargetSummariesInDisplayOrder();
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0].hitCount, 3);
    EXPECT_EQ(ordered[1].label, "Duel Tree");
    EXPECT_EQ(ordered[1].hitCount, 1);
    EXPECT_EQ(ordered[2].hitCount, 2);
    // The total is 3 * 25 + 1 * 30 + 2 * 80 = 265. The star's 80 is already doubled, so "x2" in
    // its label must not double it again.
    EXPECT_EQ(BuildPlinkingSummaryListText(ordered, 0, false), "Popper 3x25 | Duel Tree 1x30 | Texas Star x2 2x80 | TOTAL: 265");

    // Outside the plinking mode hits are not the course's.
    SetLevel(LevelGameMode::Bullseye);
    RecordPlinkingTargetHit(0);
    EXPECT_EQ(state.plinking.plinkingTargetSummaries[0]->hitCount, 3);

    // The reset removes the summaries themselves, not just their counts, so a new course has to
    // initialise them again.
    ResetPlinkingTargetSummaries();
    EXPECT_TRUE(state.plinking.plinkingTargetSummaries.empty());
}

TEST_F(PlinkingSummariesTest, TargetHitsAndTheHostagePenalty)
{
    InitializeCourse();
    ScoreSystem* score = world.scene().CreateObject("Root")->AddComponent<ScoreSystem>();
    score->Score = 100;
    Target* plate = world.scene().CreateObject("Plate")->AddComponent<Target>();
    // Index 2 ties the plate to the Duel Tree summary; the hostage's -1 below ties it to none, so
    // hitting it moves no count.
    plate->ConfigureReactiveTargetState(2, 30, &HandlePlinkingTargetHit);
    Target* hostage = world.scene().CreateObject("HostageSteel")->AddComponent<Target>();
    hostage->ConfigureReactiveTargetState(-1, 0, &HandlePlinkingTargetHit);

    // Calling the callbacks directly leaves out the normal scoring of a hit. They only count, so
    // the plate's 30 points don't reach the score.
    plate->hitScoredCallback(plate, 30, false);
    hostage->hitScoredCallback(hostage, 0, false);
    // A missing target must be ignored without touching any count.
    HandlePlinkingTargetHit(nullptr, 0, false);
    ApplyScoreAdjustment(HostageBackRowPenalty);
    ApplyScoreAdjustment(0);
    EXPECT_EQ(state.plinking.plinkingTargetSummaries[2]->hitCount, 1);
    EXPECT_EQ(state.plinking.plinkingTargetSummaries[0]->hitCount + state.plinking.plinkingTargetSummaries[1]->hitCount, 0);
    // The back-row penalty alone changes the score, 100 - 40 = 60; the adjustment by 0 leaves it
    // as it is.
    EXPECT_EQ(score->Score, 60);
    EXPECT_EQ(score->XCount, 0);
}

TEST_F(PlinkingSummariesTest, FallbackTargetsAreNumbered)
{
    // Labels are numbered from 1 by position. The 0 checks that a target is worth at least 1
    // point.
    InitializePlinkingTargetSummariesFromPoints({12, 0, 20});
    const auto ordered = GetPlinkingTargetSummariesInDisplayOrder();
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0].label, "Target 1");
    EXPECT_EQ(ordered[1].pointsPerHit, 1);
    EXPECT_EQ(ordered[2].label, "Target 3");
    EXPECT_FALSE(ordered[2].isDoublePoints);
    // An empty list replaces the three earlier summaries instead of leaving them in place.
    InitializePlinkingTargetSummariesFromPoints({});
    EXPECT_TRUE(state.plinking.plinkingTargetSummaries.empty());
}

TEST_F(PlinkingSummariesTest, SummaryLine)
{
    // The fields are label, points per hit, hits and the double flag. A blank label leaves just
    // the numbers, 0 points are shown as 1 and -4 hits as 0.
    const std::vector<PlinkingTargetSummary> summaries = {{"Popper", 25, 3, false}, {" Texas Star ", 80, 2, true},
                                                          {"  ", 10, 1, false}, {"Odd", 0, -4, false}};
    // The summaries win over the passed total of 999: 75 + 160 + 10 + 0 = 245. That argument is
    // used only when the list is empty, as the next two checks show, and never goes below 0.
    EXPECT_EQ(BuildPlinkingSummaryListText(summaries, 999, false), "Popper 3x25 | Texas Star 2x80 | 1x10 | Odd 0x1 | TOTAL: 245");
    EXPECT_EQ(BuildPlinkingSummaryListText({}, 120, false), "TOTAL: 120");
    EXPECT_EQ(BuildPlinkingSummaryListText({}, -5, false), "TOTAL: 0");
    // The last argument marks the total alone, in bold red; the entries before it stay plain.
    EXPECT_EQ(BuildPlinkingSummaryListText({{"Popper", 25, 1, false}}, 0, true),
              "Popper 1x25 | <color=#FF3B30><b>TOTAL: 25</b></color>");
}

TEST_F(PlinkingSummariesTest, GridCellsShowWithTheRoundResult)
{
    // The cells are placed in proportion to this overlay, so its size must be known before the
    // refresh that lays them out.
    state.plinkingGrid.plinkingTargetGridOverlayWidth = 1000;
    state.plinkingGrid.plinkingTargetGridOverlayHeight = 500;
    InitializeCourse();
    // What the display's grid does each frame: new cells for a new list, then the layout.
    BuildPlinkingTargetGridTexts();
    RefreshPlinkingTargetGridTexts();
    // The cells exist as soon as they are built but stay hidden until the result panel is there.
    ASSERT_EQ(state.plinkingGrid.plinkingTargetGridTexts.size(), 3u);
    EXPECT_EQ(state.plinkingGrid.plinkingTargetGridTexts[2]->name, "PlinkingTargetLabel_3");
    EXPECT_FALSE(state.plinkingGrid.plinkingTargetGridOverlayVisible);
    EXPECT_FALSE(state.plinkingGrid.plinkingTargetGridTexts[0]->visible);

    vk::SceneObject* result = world.scene().CreateObject("RoundCompletePanel");
    state.hud.roundCompletePanel = result;
    // Course index 1 is the star, so this hit has to show up in the third cell, as 1x80.
    RecordPlinkingTargetHit(1);
    // One refresh renews visibility, text and layout of the existing cells, so no rebuild is
    // needed after a hit.
    RefreshPlinkingTargetGridTexts();
    EXPECT_TRUE(state.plinkingGrid.plinkingTargetGridOverlayVisible);
    const auto& cells = state.plinkingGrid.plinkingTargetGridTexts;
    // Display order: Popper and Duel Tree in front, Texas Star behind.
    EXPECT_EQ(cells[0]->text, "Popper\n0x25");
    EXPECT_EQ(cells[0]->anchoredPosition, vk::Vec2(-280, 90));
    EXPECT_EQ(cells[0]->size, vk::Vec2(260, 110));
    EXPECT_EQ(cells[1]->text, "Duel Tree\n0x30");
    EXPECT_EQ(cells[1]->anchoredPosition, vk::Vec2(280, 90));
    EXPECT_EQ(cells[2]->text, "Texas Star x2\n1x80");
    EXPECT_EQ(cells[2]->anchoredPosition, vk::Vec2(-140, -90));
    EXPECT_EQ(cells[2]->size, vk::Vec2(240, 100));
    EXPECT_EQ(cells[2]->color.g, PlinkingTargetGridCell::BackRowColor.g);
    EXPECT_EQ(cells[0]->color.g, PlinkingTargetGridCell::FrontRowColor.g);

    // A small overlay keeps the cells readable.
    state.plinkingGrid.plinkingTargetGridOverlayWidth = 300;
    state.plinkingGrid.plinkingTargetGridOverlayHeight = 200;
    RefreshPlinkingTargetGridTexts();
    // Scaled down like the overlay, a front cell would be only 78 by 44. The sizes stop at 180 by
    // 80 in front and 180 by 76 behind.
    EXPECT_EQ(cells[0]->size, vk::Vec2(180, 80));
    EXPECT_EQ(cells[2]->size, vk::Vec2(180, 76));

    // The panel still exists, so this shows that its active flag decides whether the grid is
    // visible.
    result->SetActive(false);
    RefreshPlinkingTargetGridTexts();
    EXPECT_FALSE(state.plinkingGrid.plinkingTargetGridOverlayVisible);
}

TEST_F(PlinkingSummariesTest, StoredTextRoundTrip)
{
    // The quotes and the line break in the second label would break the stored text if they
    // weren't escaped.
    const std::vector<PlinkingTargetSummary> summaries = {{"Popper", 25, 3, false}, {"Texas \"Star\"\nx2", 80, 2, true}};
    const std::string text = SerializePlinkingSummary(summaries);
    EXPECT_EQ(text, "{\"entries\":[{\"label\":\"Popper\",\"pointsPerHit\":25,\"hitCount\":3,\"isDoublePoints\":false},"
                    "{\"label\":\"Texas \\\"Star\\\"\\nx2\",\"pointsPerHit\":80,\"hitCount\":2,\"isDoublePoints\":true}]}");
    const auto back = DeserializePlinkingSummary(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].label, "Popper");
    EXPECT_EQ(back[1].label, "Texas \"Star\"\nx2");
    EXPECT_EQ(back[1].pointsPerHit, 80);
    EXPECT_EQ(back[1].hitCount, 2);
    EXPECT_TRUE(back[1].isDoublePoints);
    // No summaries are stored as an empty string, not as an object with an empty list; reading
    // blank text gives an empty list again.
    EXPECT_EQ(SerializePlinkingSummary({}), "");
    EXPECT_EQ(log.Count("[RuntimeBootstrap]"), 0);
}

TEST_F(PlinkingSummariesTest, StoredTextThatDoesNotParse)
{
    struct Case {
        std::string text;
        std::vector<std::string> labels;
        std::vector<int> hits, points;
        int warnings;
    };
    // Text starting with a brace is read as JSON, and only broken JSON warns; a missing or wrongly
    // typed list is silently empty. Other text is split at the bars into hits x points. Labels
    // keep the place in the split, so "|3x25||x|2x80" gives Target 2 and Target 5. Parts with
    // three numbers, letters or too large a number are dropped, while -2x0 becomes 0 hits at 1
    // point. In the JSON list the 7 is skipped but keeps its place, and 1e300 hits stop at the
    // largest int.
    const std::vector<Case> cases = {
        {"", {}, {}, {}, 0},
        {"   ", {}, {}, {}, 0},
        {"{not json", {}, {}, {}, 1},
        {"{\"entries\":[{\"label\":\"Popper\",\"pointsPerHit\":25", {}, {}, {}, 1},
        {"{}", {}, {}, {}, 0},
        {"{\"entries\":\"3x25\"}", {}, {}, {}, 0},
        {"|3x25||x|2x80", {"Target 2", "Target 5"}, {3, 2}, {25, 80}, 0},
        {"3x25|2x80", {"Target 1", "Target 2"}, {3, 2}, {25, 80}, 0},
        {" 3 x 25 |-2x0|1x2x3|ax5|9999999999x5", {"Target 1", "Target 2"}, {3, 0}, {25, 1}, 0},
        {"{\"entries\":[{\"label\":\"  \",\"pointsPerHit\":-3,\"hitCount\":-1},7,{\"label\":5,\"hitCount\":1e300,"
         "\"pointsPerHit\":\"many\",\"isDoublePoints\":1}]}",
         {"Target 1", "Target 3"}, {0, 2147483647}, {1, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A capture for each case keeps one text's warning from being counted for the next.
        vk::test::LogCapture capture;
        const auto entries = DeserializePlinkingSummary(c.text);
        std::vector<std::string> labels;
        std::vector<int> hits, points;
        for (const auto& e : entries) {
            labels.push_back(e.label);
            hits.push_back(e.hitCount);
            points.push_back(e.pointsPerHit);
            // Holds for every case: plain text has no such flag, and the number 1 in the last JSON
            // isn't accepted as true.
            EXPECT_FALSE(e.isDoublePoints);
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(hits, c.hits);
        EXPECT_EQ(points, c.points);
        EXPECT_EQ(capture.Count("[RuntimeBootstrap] Failed to parse plinking summary json: "), c.warnings);
    }
}

} // namespace
} // namespace velkaro::test
