/*
 * Tests how a plinking course is parsed, settled, toggled and stored. Text under two settings keys
 * goes through a load call into state.selection, where ids are matched to the catalog and the
 * course and its back row are cut or filled to fit. The tests then read that state, the settings
 * and the query functions. Toggles write the settled lists back, while loading and picking the
 * first plates leave the settings as they were. The fixture resolves the catalogs and activates
 * the level before each of its tests.
 */
#include "CatalogFixture.h"

#include "Content/PlinkingSelection.h"
#include "Content/RoundRules.h"

namespace velkaro::test {
namespace {

using namespace RuntimeBootstrap;
using Ids = std::vector<std::string>;

class PlinkingSelectionTest : public CatalogFixture {
protected:
    PlinkingSelectionTest()
    {
        ResolveShippedCatalogs();
        ActivateLevel("indoor_range_plinking");
    }

    // Writes raw text under both keys and reloads, so a case passes through the same parsing and
    // settling as saved preferences. Both keys are set on each call, so no back row is left over
    // from an earlier case.
    void Store(const std::string& selected, const std::string& back)
    {
        settings().SetString("gyro.plinking.selected_targets", selected);
        settings().SetString("gyro.plinking.selected_back_targets", back);
        LoadTimedPlinkingTargetSelectionPreferences();
    }

    // Whatever the lookup returns lives until the end of the full expression, so the pointer from
    // get() holds for the whole call.
    bool Toggle(const std::string& id) { return ToggleTimedPlinkingTargetSelection(FindTargetDefinitionById(id).get()); }
    bool ToggleBack(const std::string& id) { return ToggleTimedPlinkingBackRowSelection(FindTargetDefinitionById(id).get()); }
};

// Builds the stored form of a list. An empty result so far marks the first id and leaves out its
// separator, which relies on that id not being blank.
std::string Join(const Ids& ids)
{
    std::string out;
    for (const auto& id : ids)
        out += (out.empty() ? "" : "|") + id;
    return out;
}

TEST(ParseStoredTargetIds, TrimsDropsBlanksAndRepeats)
{
    struct Case {
        const char* serialized;
        Ids ids;
    };
    // In the fourth case the pieces are a, b, blank, B, A and c. The blank goes, B and A repeat
    // earlier ids when case is ignored, and the first spelling met is the one kept.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"a", {"a"}},
        {" a | b ||B| A |c", {"a", "b", "c"}},
        {"|", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RuntimeBootstrap::ParseStoredTargetIds(c.serialized), c.ids) << '"' << c.serialized << '"';
}

TEST(TargetIdLists, ContainAndRemoveIgnoringCase)
{
    // The padded third entry shows that stored ids are trimmed for the comparison as well as the
    // one asked for. Removal takes out both spellings, not just the first match.
    Ids ids = {"Popper", "plate", "POPPER "};
    EXPECT_TRUE(RuntimeBootstrap::ListContainsTargetId(&ids, " popper"));
    EXPECT_FALSE(RuntimeBootstrap::ListContainsTargetId(&ids, ""));
    EXPECT_FALSE(RuntimeBootstrap::ListContainsTargetId(nullptr, "popper"));
    RuntimeBootstrap::RemoveTargetId(&ids, "popper");
    EXPECT_EQ(ids, Ids{"plate"});
}

// The back row must hold what the front cannot: two plates of five, one of four, none of three or
// fewer. It may hold up to two in any case, and missing places are filled from the 4th selected
// plate on.
TEST_F(PlinkingSelectionTest, StoredSelectionsAreNormalised)
{
    struct Case {
        const char* name;
        std::string selected, back;
        Ids expectedSelected, expectedBack;
    };
    // Kept back row plates stay ahead of added ones. With five selected and only TexasStar stored
    // at the back, one place is open, so the 4th plate DuelTree is appended and the result is
    // TexasStar, DuelTree.
    const Case cases[] = {
        {"nothing stored: the first five of the menu order", "", "",
         {Hostage, TexasStar, Spinning, PlateRack, DuelTree}, {PlateRack, DuelTree}},
        {"repeats, blanks and unknown ids drop out", Popper + "|PLINKING_POPPER| |plinking_retired", "", {Popper}, {}},
        {"nothing valid left: the default course", "plinking_retired|b6", Popper, {Hostage, TexasStar, Spinning, PlateRack, DuelTree},
         {PlateRack, DuelTree}},
        {"five selected, no back row: the 4th and 5th", Join({Popper, Steel66, Steel10, DuelTree, TexasStar}), "",
         {Popper, Steel66, Steel10, DuelTree, TexasStar}, {DuelTree, TexasStar}},
        {"four selected may keep two at the back", Join({Popper, Steel66, Steel10, DuelTree}), Join({Popper, Steel66}),
         {Popper, Steel66, Steel10, DuelTree}, {Popper, Steel66}},
        {"four selected, no back row: the 4th", Join({Popper, Steel66, Steel10, DuelTree}), "", {Popper, Steel66, Steel10, DuelTree},
         {DuelTree}},
        {"a back row of plates not selected is dropped", Join({Popper, Steel66}), Join({Steel10, Hostage}), {Popper, Steel66}, {}},
        {"more than five: the first five", Join({Popper, Steel66, Steel10, DuelTree, TexasStar, Hostage, PlateRack}), "",
         {Popper, Steel66, Steel10, DuelTree, TexasStar}, {DuelTree, TexasStar}},
        {"five selected, back row short by one: the 4th fills it", Join({Popper, Steel66, Steel10, DuelTree, TexasStar}), TexasStar,
         {Popper, Steel66, Steel10, DuelTree, TexasStar}, {TexasStar, DuelTree}},
        {"back row holds at most two", Join({Popper, Steel66, Steel10, DuelTree, TexasStar}), Join({Popper, Steel66, Steel10}),
         {Popper, Steel66, Steel10, DuelTree, TexasStar}, {Popper, Steel66}},
        {"ids take the catalog's spelling", " Plinking_Popper |PLINKING_STEEL66", "plinking_popper ", {Popper, Steel66}, {Popper}},
    };
    // State is not cleared between cases, so each load has to replace the whole of the previous
    // course.
    for (const Case& c : cases) {
        Store(c.selected, c.back);
        EXPECT_EQ(state.selection.selectedPlinkingTargetIds, c.expectedSelected) << c.name;
        EXPECT_EQ(state.selection.selectedPlinkingBackRowTargetIds, c.expectedBack) << c.name;
        EXPECT_EQ(state.selection.activePlinkingTargetCount, static_cast<int>(c.expectedSelected.size())) << c.name;
        // The first plate of the course becomes the active target. Taking front() needs a
        // non-empty expected list, which every case has.
        EXPECT_EQ(GetActiveTargetDefinition()->targetId, c.expectedSelected.front()) << c.name;
        EXPECT_EQ(settings().GetString("gyro.plinking.selected_targets"), c.selected) << "loading stores nothing: " << c.name;
    }
}

TEST_F(PlinkingSelectionTest, TogglingPlatesIsStoredAndBounded)
{
    Store(Popper, "");
    EXPECT_FALSE(Toggle(Popper)) << "the last plate stays";
    EXPECT_FALSE(ToggleTimedPlinkingTargetSelection(nullptr));
    // An id of spaces alone is refused like a null definition.
    TargetDefinition blank;
    blank.targetId = "  ";
    EXPECT_FALSE(ToggleTimedPlinkingTargetSelection(&blank));

    // Plates are appended in the order they are toggled. The fourth puts DuelTree at the back, and
    // the fifth adds TexasStar, since the 4th plate already stands there.
    for (const std::string& id : {Steel66, Steel10, DuelTree, TexasStar})
        EXPECT_TRUE(Toggle(id)) << id;
    EXPECT_FALSE(Toggle(Hostage)) << "a sixth plate is refused";
    EXPECT_EQ(settings().GetString("gyro.plinking.selected_targets"), Join({Popper, Steel66, Steel10, DuelTree, TexasStar}));
    EXPECT_EQ(settings().GetString("gyro.plinking.selected_back_targets"), Join({DuelTree, TexasStar}));
    EXPECT_EQ(BuildTimedPlinkingMenuLabel(), "Plinking Targets: 5 selected | 2 x2");

    // From here the course shrinks from five plates to two. Four plates still need one at the
    // back, and DuelTree fills that place until it is removed itself.
    ASSERT_TRUE(Toggle(TexasStar));
    EXPECT_EQ(state.selection.selectedPlinkingBackRowTargetIds, Ids{DuelTree}) << "a removed plate leaves the back row too";
    ASSERT_TRUE(Toggle(DuelTree));
    ASSERT_TRUE(Toggle(Steel10));
    // The parentheses are needed because the preprocessor would split the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(state.selection.selectedPlinkingTargetIds, (Ids{Popper, Steel66}));
    EXPECT_FALSE(settings().HasKey("gyro.plinking.selected_back_targets")) << "an empty back row deletes its key";
    EXPECT_EQ(BuildTimedPlinkingMenuLabel(), "Plinking Targets: 2 selected | 0 x2");

    // What was stored is what the next start loads.
    state.selection.selectedPlinkingTargetIds.clear();
    LoadTimedPlinkingTargetSelectionPreferences();
    EXPECT_EQ(state.selection.selectedPlinkingTargetIds, (Ids{Popper, Steel66}));
}

TEST_F(PlinkingSelectionTest, TogglingTheBackRow)
{
    Store(Join({Popper, Steel66, Steel10, DuelTree, TexasStar}), "");
    ASSERT_EQ(state.selection.selectedPlinkingBackRowTargetIds, (Ids{DuelTree, TexasStar}));
    EXPECT_FALSE(ToggleBack(Hostage)) << "only selected plates can stand at the back";

    // The back row holds DuelTree, TexasStar. DuelTree leaves as the oldest entry and Popper joins
    // at the end, so order in this list decides who is displaced next.
    ASSERT_TRUE(ToggleBack(Popper));
    EXPECT_EQ(state.selection.selectedPlinkingBackRowTargetIds, (Ids{TexasStar, Popper})) << "a full back row gives up its first plate";
    EXPECT_TRUE(IsTimedPlinkingTargetInBackRow(" PLINKING_POPPER"));
    EXPECT_EQ(settings().GetString("gyro.plinking.selected_back_targets"), Join({TexasStar, Popper}));

    ASSERT_TRUE(ToggleBack(Popper));
    EXPECT_EQ(state.selection.selectedPlinkingBackRowTargetIds, (Ids{TexasStar, DuelTree}))
        << "five plates need two at the back, so the 4th steps in";

    // Brings the course down to three plates, which empties the back row and lifts the need to
    // keep anyone there.
    Toggle(TexasStar);
    Toggle(DuelTree);
    ASSERT_TRUE(ToggleBack(Steel66));
    EXPECT_EQ(state.selection.selectedPlinkingBackRowTargetIds, Ids{Steel66});
    ASSERT_TRUE(ToggleBack(Steel66));
    EXPECT_TRUE(state.selection.selectedPlinkingBackRowTargetIds.empty()) << "three plates fit the front row";
}

TEST_F(PlinkingSelectionTest, SelectionEntriesCarryTheirRow)
{
    // One back plate is enough for four selected, so the stored Steel66 stands alone and DuelTree
    // is not added.
    Store(Join({Popper, Steel66, Steel10, DuelTree}), Steel66);
    const auto entries = GetSelectedTimedPlinkingTargetSelections();
    // Must stop the test on a mismatch, because the loop indexes the four expected flags by entry
    // number.
    ASSERT_EQ(entries.size(), 4u);
    const bool backRows[] = {false, true, false, false};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].definition->targetId, state.selection.selectedPlinkingTargetIds[i]);
        EXPECT_EQ(entries[i].isBackRow, backRows[i]) << i;
    }
    EXPECT_EQ(TargetIds(GetSelectedTimedPlinkingTargetDefinitions()), (Ids{Popper, Steel66, Steel10, DuelTree}));
    EXPECT_TRUE(IsTimedPlinkingTargetSelected("plinking_steel10INCH"));
    EXPECT_FALSE(IsTimedPlinkingTargetSelected(Hostage));
}

TEST_F(PlinkingSelectionTest, ACourseOfTheFirstPlatesIsHeldToWhatACourseCanStand)
{
    struct Case {
        int asked, used;
    };
    // Requests are clamped to 1 through 5, and the return value is the count really used: -2 gives
    // 1 and 9 gives 5. Storing Popper anew each time gives the last check a known value.
    for (const Case c : {Case{3, 3}, Case{1, 1}, Case{0, 1}, Case{-2, 1}, Case{5, 5}, Case{9, 5}}) {
        Store(Popper, "");
        EXPECT_EQ(SelectFirstTimedPlinkingTargets(c.asked), c.used) << c.asked;
        const Ids menuOrder = {Hostage, TexasStar, Spinning, PlateRack, DuelTree};
        EXPECT_EQ(state.selection.selectedPlinkingTargetIds, Ids(menuOrder.begin(), menuOrder.begin() + c.used)) << c.asked;
        EXPECT_EQ(state.selection.activePlinkingTargetCount, c.used) << c.asked;
        EXPECT_EQ(settings().GetString("gyro.plinking.selected_targets"), Popper) << "nothing is stored";
    }
}

TEST_F(PlinkingSelectionTest, ACourseSetOutrightIsSettledLikeAnyChange)
{
    // A back row plate missing from the course is added to it here, so Steel10 becomes the third
    // plate. Loading stored text does the opposite and drops such a plate.
    SetTimedPlinkingCourse({Popper, "plinking_retired", Steel66}, {Steel10});
    EXPECT_EQ(state.selection.selectedPlinkingTargetIds, (Ids{Popper, Steel66, Steel10}));
    EXPECT_EQ(state.selection.selectedPlinkingBackRowTargetIds, (Ids{Steel10}));
    EXPECT_EQ(state.selection.activePlinkingTargetCount, 3);
}

TEST_F(PlinkingSelectionTest, NoPlinkingPlatesLeaveAnEmptyCourse)
{
    Store(Popper, Popper);
    // Takes the plates away after a valid course was loaded, so normalising must drop ids it had
    // accepted. With no plate left for the default course either, the count falls to 0, below the
    // minimum of 1 that SelectFirstTimedPlinkingTargets keeps.
    std::erase_if(state.catalog.availableTargets, [](const auto& t) { return t->targetId.starts_with("plinking_"); });
    NormalizeTimedPlinkingTargetSelections(true);
    EXPECT_TRUE(state.selection.selectedPlinkingTargetIds.empty());
    EXPECT_TRUE(state.selection.selectedPlinkingBackRowTargetIds.empty());
    EXPECT_EQ(state.selection.activePlinkingTargetCount, 0);
    EXPECT_EQ(settings().GetString("gyro.plinking.selected_targets"), Popper) << "nothing is stored";
    EXPECT_TRUE(GetSelectedTimedPlinkingTargetSelections().empty());
    EXPECT_FALSE(Toggle("plinking_steel"));
}

} // namespace
} // namespace velkaro::test
