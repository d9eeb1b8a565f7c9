/*
 * Checks the menu's decisions as plain function calls, with no menu built. The screen shape,
 * distance, back key and swipe rules take all they need as arguments. The level tests first
 * resolve the catalogs and then activate a level, because the functions they call read their
 * limits and labels from that shared selection. The last test turns unsorted rounds into the flat
 * list of headers and cards the history screen shows.
 */
#include "../Content/CatalogFixture.h"

#include "Menu/MenuHistoryScreen.h"
#include "Menu/MenuRules.h"
#include "Menu/MenuWeaponSwipeSelector.h"
#include "Range/RangeEnvironmentBuilder.h"

#include <gtest/gtest.h>

namespace velkaro::test {
namespace {

using namespace velkaro::RuntimeBootstrap;

TEST(MenuRules, CompactMenuForTallScreens)
{
    // The ratio is height over width, and reaching 1.9 is enough. With the zero width taken as 1,
    // the last case gives 2 / 1 = 2.
    EXPECT_TRUE(IsCompactMenu(1080, 2400));  // 2.22
    EXPECT_FALSE(IsCompactMenu(1080, 1920)); // 1.78
    EXPECT_TRUE(IsCompactMenu(1000, 1900));  // exactly 1.9
    EXPECT_TRUE(IsCompactMenu(0, 2));        // width taken as 1
}

TEST(MenuRules, DistanceSnapsToFiveYardGridInsideTheLevel)
{
    struct Case {
        int yards, minimum, maximum, defaultYards;
        bool locked;
        int expected;
    };
    // The distance is rounded to the nearest five and then held inside the limits, so an odd limit
    // can win over the grid: 49 rounds to 50 and comes back to 48, 11 rounds to 10 and goes up to
    // 12. A locked level ignores the request and returns its default.
    const Case cases[] = {
        {27, 10, 50, 25, false, 25}, {28, 10, 50, 25, false, 30}, {25, 10, 50, 25, false, 25},
        {12, 10, 50, 25, false, 10}, {13, 10, 50, 25, false, 15}, {47, 10, 50, 25, false, 45},
        {48, 10, 50, 25, false, 50}, {3, 10, 50, 25, false, 10},  {80, 10, 50, 25, false, 50},
        {21, 12, 48, 25, false, 20}, {11, 12, 48, 25, false, 12}, {49, 12, 48, 25, false, 48},
        {40, 10, 50, 25, true, 25},  {0, 10, 50, 15, true, 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapDistanceYards(c.yards, c.minimum, c.maximum, c.defaultYards, c.locked), c.expected)
            << c.yards << " yd in " << c.minimum << ".." << c.maximum << (c.locked ? " locked" : "");
}

TEST(MenuRules, BackKeyClosesTheTopmostThingFirst)
{
    MenuOpenState everything;
    everything.currentView = 2;
    everything.quitConfirmOpen = everything.historyPreviewOpen = everything.heightPopupOpen = true;
    everything.plinkingPopupOpen = everything.distancePopupOpen = everything.timePopupOpen = everything.typePopupOpen = true;

    // Closing each thing in the order the key reports leaves the next one on top.
    const MenuBackAction order[] = {MenuBackAction::HideQuitConfirm,    MenuBackAction::CloseHistoryPreview,
                                    MenuBackAction::CloseHeightPopup,   MenuBackAction::ClosePlinkingPopup,
                                    MenuBackAction::CloseDistancePopup, MenuBackAction::CloseTimePopup,
                                    MenuBackAction::CloseTypePopup,     MenuBackAction::ShowMainView,
                                    MenuBackAction::ShowQuitConfirm};
    MenuOpenState open = everything;
    // Each answer is applied to the state before the next question, so the loop walks down the
    // whole stack. A wrong answer stops the test, since the later steps build on it.
    for (MenuBackAction expected : order) {
        const MenuBackAction action = ResolveMenuBackAction(open);
        ASSERT_EQ(action, expected);
        switch (action) {
        case MenuBackAction::HideQuitConfirm: open.quitConfirmOpen = false; break;
        case MenuBackAction::CloseHistoryPreview: open.historyPreviewOpen = false; break;
        case MenuBackAction::CloseHeightPopup: open.heightPopupOpen = false; break;
        case MenuBackAction::ClosePlinkingPopup: open.plinkingPopupOpen = false; break;
        case MenuBackAction::CloseDistancePopup: open.distancePopupOpen = false; break;
        case MenuBackAction::CloseTimePopup: open.timePopupOpen = false; break;
        case MenuBackAction::CloseTypePopup: open.typePopupOpen = false; break;
        // View 0 is the main view; with nothing else open, it leads to the quit question as the
        // last answer.
        case MenuBackAction::ShowMainView: open.currentView = 0; break;
        case MenuBackAction::ShowQuitConfirm: break;
        }
    }
    // The quit question goes in front of everything: with it open, nothing else is closed first.
    MenuOpenState settings;
    settings.currentView = 1;
    settings.quitConfirmOpen = true;
    EXPECT_EQ(ResolveMenuBackAction(settings), MenuBackAction::HideQuitConfirm);
}

TEST(MenuRules, SwipeNeedsMostlyHorizontalTravel)
{
    using S = MenuWeaponSwipeSelector;
    EXPECT_EQ(S::ResolveSwipe({500, 500}, {400, 480}, 48), 1);   // left: next
    EXPECT_EQ(S::ResolveSwipe({400, 500}, {500, 520}, 48), -1);  // right: previous
    EXPECT_EQ(S::ResolveSwipe({500, 500}, {460, 500}, 48), 0);   // too short
    // The 60 pixels sideways pass the threshold of 48, but the 80 pixels of vertical travel
    // outweigh them.
    EXPECT_EQ(S::ResolveSwipe({500, 500}, {440, 580}, 48), 0);   // more vertical than horizontal
    // The threshold of 5 is raised to 20, so 22 pixels count and 15 do not, though both exceed 5.
    EXPECT_EQ(S::ResolveSwipe({500, 500}, {478, 500}, 5), 1);    // the floor is 20 pixels
    EXPECT_EQ(S::ResolveSwipe({500, 500}, {485, 500}, 5), 0);
}

class MenuLevelRules : public CatalogFixture {};

TEST_F(MenuLevelRules, DistanceOptionsAndStartDistanceFollowTheLevel)
{
    ResolveShippedCatalogs();
    ActivateLevel("indoor_range"); // 10 to 50 yd
    EXPECT_EQ(GetMenuDistanceOptions(), (std::vector<int>{10, 15, 20, 25, 30, 35, 40, 45, 50}));
    // With one argument, the limits come from the active level instead of the caller.
    EXPECT_EQ(SnapDistanceYards(27), 25);
    EXPECT_EQ(SnapDistanceYards(28), 30);
    // The distance is held to the level's 10 to 50 yards before conversion: 25 x 0.9144 = 22.86 m,
    // 60 becomes 50 and gives 45.72 m, 5 becomes 10 and gives 9.144 m.
    EXPECT_NEAR(GetMenuStartDistanceMeters(25), 22.86f, 1e-4f);
    EXPECT_NEAR(GetMenuStartDistanceMeters(60), 45.72f, 1e-4f);
    EXPECT_NEAR(GetMenuStartDistanceMeters(5), 9.144f, 1e-4f);
    EXPECT_EQ(GetMenuTypeLabel(nullptr), "Bullseye 10 shots");
    ActivateLevel("indoor_range_plinking");
    EXPECT_EQ(GetMenuTypeLabel(nullptr), "Plinking");
}

TEST_F(MenuLevelRules, StartDistanceNeverPassesTheFarWall)
{
    ResolveShippedCatalogs();
    ActivateLevel("indoor_range");
    // Raising the level's own limit to 80 lets 75 yards through it, so the cap in metres is what
    // decides. The options follow the cap too: 50 is the last five-yard step below 51.
    state.selection.activeLevelDefinition->maximumDistanceYards = 80;
    EXPECT_NEAR(GetMenuStartDistanceMeters(75), MaxTargetDistanceMeters, 1e-4f);
    EXPECT_EQ(GetMenuDistanceOptions().back(), 50) << "no option beyond the farthest stand (51 yd)";
}

TEST(MenuHistoryList, NewestFirstUnderDateLevelAndDistanceHeaders)
{
    // Three days apart, the two times fall on different local dates in every time zone.
    const std::int64_t dayOne = 1'700'000'000, dayTwo = dayOne + 3 * 86400;
    auto entry = [](std::int64_t when, const char* level, int yards) {
        RoundHistoryEntryData e;
        e.timestampUnixSeconds = when;
        e.levelName = level;
        e.yards = yards;
        return e;
    };
    std::vector<RoundHistoryEntryData> entries{entry(dayOne, "Range", 25), entry(dayTwo, "Range", 25),
                                               entry(dayTwo + 60, "Range", 15), entry(dayTwo + 120, "Course", 25),
                                               entry(dayTwo + 180, "Range", 25)};
    // The call sorts the caller's vector in place, and each card's number is an index into that
    // sorted order. Reordering the entries afterwards would make the cards point at the wrong
    // rounds.
    const auto items = BuildMenuHistoryListItems(entries);
    using K = MenuHistoryListItem::Kind;
    // Entries are sorted newest first: dayTwo+180, +120, +60, dayTwo, dayOne.
    ASSERT_EQ(entries[0].timestampUnixSeconds, dayTwo + 180);
    ASSERT_EQ(entries[4].timestampUnixSeconds, dayOne);
    // A group stands where its newest round puts it, and older rounds join it there: card 3
    // follows card 0 under 25 yd although 1 and 2 are newer. Groups do not reach across dates, so
    // Range and 25 yd appear again under the first day. Headers carry -1 as their index.
    const std::vector<MenuHistoryListItem> exact{
        {K::DateHeader, FormatHistoryLocalDate(dayTwo), -1},
        {K::LevelHeader, "Range", -1},
        {K::DistanceHeader, "25 yd", -1},
        {K::Card, "", 0},
        {K::Card, "", 3},
        {K::DistanceHeader, "15 yd", -1},
        {K::Card, "", 2},
        {K::LevelHeader, "Course", -1},
        {K::DistanceHeader, "25 yd", -1},
        {K::Card, "", 1},
        {K::DateHeader, FormatHistoryLocalDate(dayOne), -1},
        {K::LevelHeader, "Range", -1},
        {K::DistanceHeader, "25 yd", -1},
        {K::Card, "", 4},
    };
    EXPECT_EQ(items, exact);
}

} // namespace
} // namespace velkaro::test
