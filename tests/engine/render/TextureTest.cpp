/*
 * Exercises the CPU side of Texture2D with no renderer: pixel access, wrapping, PNG coding and
 * loading through Resources. Pixel writes change what GetPixel returns at once, while version()
 * moves on Apply, which is what marks new content for upload. Each test builds its own small
 * textures, so the tests can run in any order.
 */
#include "RenderTestSupport.h"
#include "support/TestWorld.h"

#include "engine/platform/Files.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(TextureTest, PixelsWrittenOnTheCpuReadBackAndApplyMarksTheUpload)
{
    Texture2D t(4, 2);
    EXPECT_EQ(t.GetPixel(1, 1), Color::Clear());
    const auto before = t.version();
    t.SetPixel(3, 1, {1, 0.5f, 0, 1});
    EXPECT_EQ(t.version(), before) << "only Apply makes CPU writes the GPU content";
    const Color c = t.GetPixel(3, 1);
    EXPECT_FLOAT_EQ(c.r, 1);
    // 0.5 * 255 is 127.5, which no 8-bit channel holds exactly, hence a tolerance of one step.
    EXPECT_NEAR(c.g, 0.5f, 1.0f / 255);
    t.Apply();
    EXPECT_GT(t.version(), before);
    t.SetPixel(4, 0, Color::White()); // outside: ignored
    t.SetPixel(-1, 0, Color::White());
    // Wrapped by repeat, x = 4 would land on column 0; clamped, x = -1 would too. This pixel
    // catches either.
    EXPECT_EQ(t.GetPixel(0, 0), Color::Clear());
}

TEST(TextureTest, WrapModeDecidesReadsOutsideTheTexture)
{
    Texture2D t(4, 1);
    // Red rises by a third per column, so a read's red value tells which column it came from.
    for (int x = 0; x < 4; ++x)
        t.SetPixel(x, 0, {x / 3.0f, 0, 0, 1});
    struct Case {
        TextureWrapMode mode;
        int x;
        int expected;
    };
    // Width 4: repeat takes 5 to 1 and -1 to 3, while mirror doubles the edge column, taking 4 to
    // 3 and -1 to 0.
    for (Case c : {Case{TextureWrapMode::Repeat, 5, 1}, Case{TextureWrapMode::Repeat, -1, 3},
                   Case{TextureWrapMode::Clamp, 9, 3}, Case{TextureWrapMode::Clamp, -4, 0},
                   Case{TextureWrapMode::Mirror, 4, 3}, Case{TextureWrapMode::Mirror, -1, 0}}) {
        t.wrapMode = c.mode;
        EXPECT_NEAR(t.GetPixel(c.x, 0).r, c.expected / 3.0f, 1e-2f) << static_cast<int>(c.mode) << " x=" << c.x;
    }
    t.wrapMode = TextureWrapMode::Clamp;
    // The centre lies midway between columns 1 and 2: (1/3 + 2/3) / 2 = 0.5.
    EXPECT_NEAR(t.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-2f);
}

TEST(TextureTest, PngRoundTripKeepsTheBottomLeftOrigin)
{
    Texture2D t(3, 2);
    // Opposite corners get different colours, so a flip along either axis fails the reads below.
    t.SetPixel(0, 0, {1, 0, 0, 1});
    t.SetPixel(2, 1, {0, 0, 1, 0.5f});
    const auto png = t.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    // A PNG stores the top row first: decoding it directly shows blue in its first row.
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.height(), 2);
    EXPECT_EQ(back.GetPixel(0, 0), (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(back.GetPixel(2, 1).b, 1);
    EXPECT_NEAR(back.GetPixel(2, 1).a, 0.5f, 1.0f / 255);
}

TEST(TextureTest, BadInputIsRefusedAndLogged)
{
    test::LogCapture log;
    Texture2D t(2, 2);
    t.Fill({0, 1, 0, 1});
    EXPECT_FALSE(t.LoadImage({1, 2, 3, 4, 5}));
    EXPECT_FALSE(t.LoadImage({}));
    EXPECT_EQ(t.width(), 2) << "a failed decode keeps the texture";
    EXPECT_EQ(t.GetPixel(1, 1), (Color{0, 1, 0, 1}));
    // Three colours for four pixels: the call must write none of them, not the first three.
    t.SetPixels(std::vector<Color>(3, Color::White()));
    EXPECT_EQ(t.GetPixel(0, 0), (Color{0, 1, 0, 1}));
    EXPECT_TRUE(log.Count("[Texture2D] Cannot decode image") > 0);
    EXPECT_TRUE(log.Count("[Texture2D] SetPixels got 3 colours") > 0);
    EXPECT_EQ(Texture2D(0, -3).width(), 1);
}

TEST(TextureTest, LoadsAPngResourceAndMissingOnesAreAbsent)
{
    test::TestWorld world;
    const auto root = world.MakeTempDir("assets");
    std::filesystem::create_directories(root / "Targets");
    Texture2D t(2, 2);
    t.Fill({0.2f, 0.4f, 0.6f, 1});
    const auto png = t.EncodeToPNG();
    ASSERT_TRUE(files::WriteAtomic(root / "Targets/Face.png", std::string(png.begin(), png.end())));
    ASSERT_TRUE(files::WriteAtomic(root / "Targets/Broken.png", "not a png"));
    Resources resources(root);
    // The resource name has no extension, though the file on disk is Face.png.
    auto loaded = Texture2D::Load(resources, "Targets/Face");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->hasMipMaps());
    EXPECT_NEAR(loaded->GetPixel(1, 1).g, 0.4f, 1.0f / 255);
    EXPECT_FALSE(Texture2D::Load(resources, "Targets/Missing"));
    test::LogCapture log;
    EXPECT_FALSE(Texture2D::Load(resources, "Targets/Broken"));
    EXPECT_TRUE(log.Count("Targets/Broken") > 0);
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace vk
