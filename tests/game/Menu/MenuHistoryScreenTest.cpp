// The history screen decodes snapshot pictures only for the cards it shows, at the size it shows them.
#include "support/TestWorld.h"

#include "History/RoundHistory.h"
#include "History/RoundHistorySnapshot.h"
#include "Menu/MenuHistoryScreen.h"
#include "Menu/MenuHistoryThumbnailLoader.h"
#include "Session/RuntimeBootstrapState.h"
#include "engine/render/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velkaro::test {
namespace {

namespace fs = std::filesystem;
using namespace RuntimeBootstrap;

// Follows the pictures from disk to card: files are written, the list is built with every picture
// pending, and each decode lowers pendingCount and fills the shared thumbnail cache. The cache
// outlives the world, so the state is reset at both ends.
TEST(MenuHistoryScreenTest, ThumbnailsAreDecodedAsCardsComeIntoView)
{
    ResetState();
    vk::test::TestWorld world;
    world.input().SetScreen(1080, 1920);
    vk::Canvas* canvas = vk::ui::CreateCanvas(world.scene(), "MainMenu", nullptr, {1080, 1920}, 0.5f);
    MenuHistoryScreen screen = BuildMenuHistoryPanel(canvas->gameObject(), {});
    screen.panel->SetActive(true);

    // One picture, encoded once, serves all the cards. Its 1024 pixel side is far above the 188
    // allowed later, so a decode at full size would be noticed.
    const std::vector<std::uint8_t> png = vk::image::EncodePng(vk::Image{896, 1024, std::vector<std::uint8_t>(896 * 1024 * 4, 90)});
    fs::create_directories(GetRoundHistoryImagesDirectoryPath());
    std::vector<RoundHistoryEntryData> entries;
    for (int i = 0; i < 40; ++i) {
        RoundHistoryEntryData e;
        // Each entry is a minute older than the one before, so newest-first order equals the index
        // order and HistoryCard_39 is the last card.
        e.timestampUnixSeconds = 1700000000 - i * 60;
        e.score = 90;
        e.yards = 25;
        e.roundMode = "bullseye";
        e.weaponName = i % 2 ? "Glock 19" : "M1911";
        e.targetSnapshotFile = "round_" + std::to_string(1000 + i) + ".png";
        std::ofstream(GetRoundHistoryImagesDirectoryPath() / e.targetSnapshotFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        entries.push_back(e);
    }
    // The files written run from round_1000.png to round_1039.png, so this name matches none of
    // them.
    entries[3].targetSnapshotFile = "round_404.png"; // its picture is gone

    RebuildMenuHistoryList(screen, entries);
    MenuHistoryThumbnailLoader* loader = screen.thumbnails.Get();
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->pendingCount(), 40u);
    EXPECT_TRUE(roundHistoryThumbnailCache.empty()) << "opening the screen decodes nothing";

    // The cards need their laid-out positions before LoadVisible can tell which are in view; no
    // frame has run yet to do that.
    vk::Canvas::ForceUpdateCanvases(world.scene());
    loader->LoadVisible();
    EXPECT_EQ(loader->pendingCount(), 39u) << "one a frame";
    // Twenty frames at one picture each could finish twenty more, so a total below 15 shows that
    // the view sets the limit, not the time.
    for (int frame = 0; frame < 20; ++frame)
        world.Step();
    const size_t shownAtTop = 40 - loader->pendingCount();
    EXPECT_GT(shownAtTop, 3u);
    EXPECT_LT(shownAtTop, 15u) << "only the cards in view";
    for (const auto& [key, thumbnail] : roundHistoryThumbnailCache)
        EXPECT_LE(std::max(thumbnail->width, thumbnail->height), 188) << key;

    // Scrolled to the end, the last cards follow; the one whose picture is gone says so.
    screen.list->SetNormalizedPosition({0, 0});
    for (int frame = 0; frame < 20; ++frame)
        world.Step();
    // Fewer must be pending than the top left over: with 8 done there, fewer than 32.
    EXPECT_LT(loader->pendingCount(), 40 - shownAtTop);
    const vk::SceneObject* last = world.scene().Find("HistoryCard_39");
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->transform().Find("Thumbnail/Image"));
    bool saysMissing = false;
    for (const vk::Text* text : world.scene().FindObjectsOfType<vk::Text>(true))
        saysMissing |= text->text == "No snapshot";
    EXPECT_TRUE(saysMissing);

    // Each card names its pistol.
    const vk::SceneObject* card = world.scene().Find("HistoryCard_1");
    ASSERT_TRUE(card);
    const vk::Transform* details = card->transform().Find("Details");
    ASSERT_TRUE(details);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the name. Odd cards carry the Glock.
    EXPECT_EQ(details->gameObject().GetComponent<vk::Text>()->text.rfind("Glock 19\n", 0), 0u);
    ResetState();
}

} // namespace
} // namespace velkaro::test
