// Snapshots of the magnified target: scaling and writing on capture, and loading them back for the
// history screen without trusting what the history file or the images folder holds.
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "Content/RangeLevelDefinition.h"
#include "History/RoundHistory.h"
#include "History/RoundHistorySnapshot.h"
#include "Session/RuntimeBootstrapState.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderSystem.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velkaro::test {
namespace {

namespace fs = std::filesystem;
using namespace RuntimeBootstrap;

// Captures render textures into PNG files in the images folder, decodes those files to check size
// and opacity, and loads them back through the full-picture and thumbnail loaders. Other tests
// place hand-made files there to see which are refused and whether a warning is logged. Names tie
// the steps together: a capture returns a file name, or an empty string when there was nothing to
// capture, and the loaders take that name. State is reset before and after each test while the
// test world exists.
class RoundHistorySnapshotTest : public ::testing::Test {
protected:
    RoundHistorySnapshotTest() { ResetState(); }
    ~RoundHistorySnapshotTest() override { ResetState(); }

    fs::path Images() const { return GetRoundHistoryImagesDirectoryPath(); }
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        // An output stream does not create folders, so without this a test that has captured
        // nothing yet would write no file.
        fs::create_directories(Images());
        std::ofstream(Images() / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<std::uint8_t> Png(int width, int height)
    {
        // Four bytes per pixel, all 200. The cast comes first so that the product is computed in
        // size_t rather than int.
        vk::Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 200)};
        return vk::image::EncodePng(image);
    }
    // The picture a capture wrote, decoded straight from the file.
    vk::Image Written(const std::string& name) const
    {
        const auto bytes = vk::files::ReadBytes(Images() / name);
        // A missing or undecodable file becomes an empty image, which then fails the size checks
        // instead of being dereferenced.
        return bytes ? vk::image::Decode(*bytes).value_or(vk::Image{}) : vk::Image{};
    }

    vk::test::TestWorld world;
    vk::test::LogCapture log;
};

TEST_F(RoundHistorySnapshotTest, CaptureScalesTheLongerSideToAtMost1024)
{
    // The cast to a reference throws if the world runs another renderer, which fails the test at
    // once.
    auto& renderer = dynamic_cast<vk::NullRenderSystem&>(world.engine().renderer());
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // Both sides shrink by one factor: 1536 x 4096 is divided by 4 to 384 x 1024. 1000 x 600
    // already fits and stays. For 3001 x 3 the short side comes to about 1.02 and must end as 1,
    // not 0.
    for (const Case& c : std::vector<Case>{{2048, 1536, 1024, 768}, {1000, 600, 1000, 600}, {1536, 4096, 384, 1024},
                                           {3001, 3, 1024, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        vk::RenderTexture magnifier(c.width, c.height);
        // The renderer's count runs on across the cases, so each compares with the value just
        // before its own capture. One blit is expected even when the size does not change.
        const int blits = renderer.blitCount();
        const std::string name = CaptureRoundHistorySnapshot(&magnifier);
        ASSERT_TRUE(IsRoundHistorySnapshotFileName(name)) << name;
        EXPECT_EQ(renderer.blitCount(), blits + 1);
        EXPECT_EQ(renderer.lastBlit().source, &magnifier);
        const vk::Image picture = Written(name);
        EXPECT_EQ(picture.width, c.expectedWidth);
        EXPECT_EQ(picture.height, c.expectedHeight);
        // Pixel(0, 0) needs a picture with at least one pixel, so an empty one must stop the test
        // here.
        ASSERT_FALSE(picture.empty());
        EXPECT_EQ(picture.Pixel(0, 0)[3], 255); // an opaque picture of the view
    }
    EXPECT_EQ(vk::files::List(Images()).size(), 4u); // captures in one millisecond get names of their own
}

TEST_F(RoundHistorySnapshotTest, NothingToCapture)
{
    // The cast picks the overload, as a bare nullptr would fit both the texture and the camera
    // pointer.
    EXPECT_EQ(CaptureRoundHistorySnapshot(static_cast<const vk::RenderTexture*>(nullptr)), "");
    vk::SceneObject* cameraObject = world.scene().CreateObject("MagnifierCamera");
    auto* camera = cameraObject->AddComponent<vk::Camera>();
    EXPECT_EQ(CaptureRoundHistorySnapshot(camera), ""); // draws to the screen: no render image
    camera->targetTexture = std::make_shared<vk::RenderTexture>(640, 480);
    EXPECT_TRUE(IsRoundHistorySnapshotFileName(CaptureRoundHistorySnapshot(camera)));

    state.selection.activeLevelDefinition = std::make_shared<RangeLevelDefinition>();
    // The same camera has just produced a snapshot, so the empty name below can come only from the
    // level's mode.
    state.selection.activeLevelDefinition->gameMode = LevelGameMode::TimedPlinking;
    EXPECT_EQ(CaptureRoundHistorySnapshot(camera), "");
    // Having nothing to capture is a normal outcome and leaves no warning.
    EXPECT_EQ(log.Count("[MenuHistory]"), 0);
}

TEST_F(RoundHistorySnapshotTest, OnlyThumbnailsAreCached)
{
    vk::RenderTexture magnifier(300, 200);
    const std::string name = CaptureRoundHistorySnapshot(&magnifier);
    const auto picture = LoadRoundHistoryTexture(name);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 300);
    EXPECT_EQ(picture->height, 200);
    EXPECT_EQ(picture->rgba.size(), 300u * 200u * 4u);
    EXPECT_TRUE(roundHistoryThumbnailCache.empty()) << "a full picture is decoded for its one use";

    // 300 x 200 limited to 60 is scaled by 1/5, giving 60 x 40.
    const auto thumbnail = LoadRoundHistoryThumbnail(name, 60);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width, 60);
    EXPECT_EQ(thumbnail->height, 40);
    EXPECT_EQ(thumbnail->rgba.size(), 60u * 40u * 4u);
    EXPECT_EQ(LoadRoundHistoryThumbnail(name, 60), thumbnail);
    EXPECT_EQ(LoadRoundHistoryThumbnail(name, 400)->width, 300) << "never enlarged";

    // The history keeps a file whose name differs only in case; so does loading.
    Write("round_42.png", Png(8, 4));
    // The file on disk is in lower case, so on a case-sensitive file system the loader has to find
    // it by more than the exact name. The width of 8 shows that it was this file and not the 300
    // wide capture.
    const auto other = LoadRoundHistoryTexture("ROUND_42.PNG");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->width, 8);
    EXPECT_EQ(log.Count("[MenuHistory]"), 0);
}

TEST_F(RoundHistorySnapshotTest, MissingCorruptOversizedOrForeignSnapshots)
{
    fs::create_directories(Images());
    // A file outside the images folder, for the names below that try to climb out of it.
    std::ofstream(world.dataDirectory() / "secret.png", std::ios::binary) << "outside";
    Write("round_1.png", {});
    Write("round_2.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    auto truncated = Png(64, 64);
    // Half the bytes still begin with the PNG signature, so the damage shows only further in.
    truncated.resize(truncated.size() / 2);
    Write("round_3.png", truncated);
    // One pixel wider than the 1024 a capture may have.
    Write("round_4.png", Png(1025, 1));
    auto claimsHuge = Png(2, 2); // a tiny file whose header claims 30000 x 30000
    // In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, highest byte first;
    // 0x7530 is 30000. At four bytes a pixel such a picture would take 3.6 GB, so the claim has to
    // be refused before memory is set aside for it.
    claimsHuge[16] = 0, claimsHuge[17] = 0, claimsHuge[18] = 0x75, claimsHuge[19] = 0x30;
    claimsHuge[20] = 0, claimsHuge[21] = 0, claimsHuge[22] = 0x75, claimsHuge[23] = 0x30;
    Write("round_5.png", claimsHuge);
    // One byte over the limit, the smallest size that must be refused.
    Write("round_6.png", std::vector<std::uint8_t>(MaxRoundHistorySnapshotBytes + 1, 0));

    struct Case {
        std::string name;
        int warnings;
    };
    // No name, a missing file and an empty file are passed over silently; the rest log one warning
    // each. Several names begin like a good one, so the check has to cover the whole name, not
    // just its start.
    const std::vector<Case> cases = {
        {"", 0},
        {"round_404.png", 0},            // missing
        {"round_1.png", 0},              // empty
        {"round_2.png", 1},              // not a PNG
        {"round_3.png", 1},              // cut short
        {"round_4.png", 1},              // larger than a snapshot
        {"round_5.png", 1},              // claims a huge picture
        {"round_6.png", 1},              // too many bytes
        {"../secret.png", 1},            // hostile names from the history file
        {"/etc/passwd", 1},
        {"round_1.png/../../secret.png", 1},
        {"..", 1},
        {"round_.png", 1},
        {"round_1.png.exe", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case starts the count at zero, and the expected text includes the
        // name, so a warning about another file cannot match.
        vk::test::LogCapture capture;
        EXPECT_FALSE(LoadRoundHistoryTexture(c.name));
        EXPECT_EQ(capture.Count("[MenuHistory] Failed to load snapshot '" + c.name + "': "), c.warnings);
    }
    EXPECT_TRUE(roundHistoryThumbnailCache.empty());
}

TEST_F(RoundHistorySnapshotTest, SnapshotNames)
{
    // Any run of digits will do, and the case of the letters does not matter.
    for (const char* good : {"round_1.png", "round_1700000000123.png", "ROUND_5.PNG"})
        EXPECT_TRUE(IsRoundHistorySnapshotFileName(good)) << good;
    // At least one digit and nothing but digits is required, with no slash or backslash and no
    // blanks around the name.
    for (const char* bad : {"", "round_.png", "round_1.jpg", "round_-1.png", "x/round_1.png", "round_1\\.png", "..",
                            "round_12a.png", "round_1.png ", " round_1.png"})
        EXPECT_FALSE(IsRoundHistorySnapshotFileName(bad)) << bad;
}

} // namespace
} // namespace velkaro::test
