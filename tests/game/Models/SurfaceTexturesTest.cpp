// The generated surface pictures: the committed files are the recipes' output, normal maps hold
// normals, the slides' grooves sit where the model cuts its serrations, a missing or broken file falls
// back to the recipe, the paper's fibre leaves the print readable, and the models' parts take their maps.
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "Models/ModelSurfaces.h"
#include "Models/PistolModels.h"
#include "Models/SurfaceTextures.h"
#include "engine/platform/Files.h"
#include "engine/platform/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace velkaro {
namespace {

// The fixture empties the texture cache before and after each test, because Get hands out cached
// textures and a test that counts fallback log lines would see none if an earlier test had already
// built the picture. The world member is ready before the constructor body runs and still alive
// during the destructor body, so both clears happen while the engine exists. The tests then look
// at a recipe's pixels directly, at what Get returns for its path, or at the materials and
// coordinates Dress leaves on a model.
class SurfaceTexturesTest : public ::testing::Test {
protected:
    SurfaceTexturesTest() { SurfaceTextures::ClearCache(); }
    ~SurfaceTexturesTest() override { SurfaceTextures::ClearCache(); }
    vk::test::TestWorld world; // its resources are the source tree's assets
};

TEST_F(SurfaceTexturesTest, CommittedFilesAreTheRecipesOutput)
{
    // Reads through the engine's resources instead of SurfaceTextures::Get, which would build a
    // missing picture in code and so compare the recipe with itself.
    const vk::Resources& resources = world.engine().resources();
    for (const auto& recipe : SurfaceTextures::All()) {
        const auto bytes = resources.LoadBytes(recipe.resourcePath, ".png");
        ASSERT_TRUE(bytes) << recipe.resourcePath << ": run velkaro-assets";
        const auto stored = vk::image::Decode(*bytes);
        ASSERT_TRUE(stored) << recipe.resourcePath;
        const vk::Image built = recipe.build();
        EXPECT_EQ(stored->width, built.width) << recipe.resourcePath;
        // Height needs no check of its own: with equal widths, equal byte vectors mean equal
        // heights. Comparing inside EXPECT_TRUE keeps a failure from printing every byte of both
        // pictures.
        EXPECT_TRUE(stored->rgba == built.rgba) << recipe.resourcePath << " is stale: run velkaro-assets";
    }
}

TEST_F(SurfaceTexturesTest, NormalMapsHoldUnitNormalsFacingOutAndColoursStayNearWhite)
{
    for (const auto& recipe : SurfaceTextures::All()) {
        const vk::Image image = recipe.build();
        ASSERT_FALSE(image.empty()) << recipe.resourcePath;
        double brightness = 0, worstLength = 0, lowestZ = 1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t* p = image.Pixel(x, y);
                // Maps a byte from 0..255 to -1..1, so the flat colour (128, 128, 255) becomes
                // about (0.004, 0.004, 1). A byte cannot store exactly 0, which is one reason the
                // length check below allows 0.02.
                const vk::Vec3 n = vk::Vec3(p[0], p[1], p[2]) / 127.5f - vk::Vec3(1);
                worstLength = std::max(worstLength, std::abs(static_cast<double>(glm::length(n)) - 1));
                lowestZ = std::min(lowestZ, static_cast<double>(n.z));
                // Adds the mean of the three channels as a share of white, so a pixel of (204,
                // 204, 204) adds 0.8. It is gathered for normal maps too but judged only for base
                // colours.
                brightness += (p[0] + p[1] + p[2]) / (3 * 255.0);
            }
        brightness /= static_cast<double>(image.width) * image.height;
        if (recipe.normalMap) {
            EXPECT_LT(worstLength, 0.02) << recipe.resourcePath;
            // A z of 0.3 is a lean of about 72 degrees from straight out.
            EXPECT_GT(lowestZ, 0.3) << recipe.resourcePath << ": a slope steeper than any surface has";
        } else {
            // A base colour multiplies the part's own: it shades, never tints it away.
            EXPECT_GT(brightness, 0.78) << recipe.resourcePath;
            EXPECT_LT(brightness, 0.98) << recipe.resourcePath;
        }
    }
}

// Red is the normal's lean along the slide: the flanks of each groove lean opposite ways, the flats between
// grooves and the slide beyond them are flat.
TEST_F(SurfaceTexturesTest, SlideGroovesSitWhereTheModelCutsItsSerrations)
{
    struct Case {
        std::string_view map;
        std::vector<SerrationBand> bands;
    };
    for (const Case& c : {Case{SurfaceTextures::M1911SlideNormal, {M1911RearSerrations}},
                          Case{SurfaceTextures::Glock19SlideNormal, {Glock19RearSerrations, Glock19FrontSerrations}}}) {
        const SurfaceTextures::Recipe* recipe = SurfaceTextures::Find(c.map);
        ASSERT_TRUE(recipe);
        const vk::Image image = recipe->build();
        // Turns a point in metres into a pixel by its share of the recipe's patch: a point a
        // quarter of the way along z lands in column 50 of a picture 200 wide. Rows grow with y,
        // without a flip. Subtracting 128 makes flat read as 0. Nothing here clamps, so the point
        // must lie inside the patch.
        const auto slopeAt = [&](float z, float y) {
            const int px = static_cast<int>((z - recipe->originMeters.x) / recipe->sizeMeters.x * static_cast<float>(image.width));
            const int py = static_cast<int>((y - recipe->originMeters.y) / recipe->sizeMeters.y * static_cast<float>(image.height));
            return static_cast<int>(image.Pixel(px, py)[0]) - 128;
        };
        for (const SerrationBand& b : c.bands) {
            const float pitch = (b.z1 - b.z0) / static_cast<float>(b.count), y = (b.y0 + b.y1) * 0.5f;
            // A groove fills SerrationGrooveShare of its pitch, so a quarter of its width from the
            // centre is the middle of a flank. With a 2 mm pitch and a share of 0.5, the groove is
            // 1 mm wide and the samples sit 0.25 mm either side of its centre.
            const float quarter = pitch * SerrationGrooveShare * 0.25f;
            for (int i = 0; i < b.count; ++i) {
                // Grooves are centred in their pitch, so the first lies half a pitch after z0 and
                // the band both starts and ends on a flat.
                const float centre = b.z0 + pitch * (static_cast<float>(i) + 0.5f);
                const int before = slopeAt(centre - quarter, y), after = slopeAt(centre + quarter, y);
                // Cut in, the flank before the centre faces along the slide, the one after back.
                EXPECT_GT(before, 30) << c.map << " groove " << i;
                EXPECT_LT(after, -30) << c.map << " groove " << i;
                // Half a pitch past the centre is the border with the next groove, or z1 itself
                // after the last one.
                EXPECT_LT(std::abs(slopeAt(centre + pitch * 0.5f, y)), 6) << c.map << " between grooves " << i;
            }
            EXPECT_LT(std::abs(slopeAt(b.z0 + pitch * 0.5f, b.y1 + 0.002f)), 6) << c.map << " above the grooves";
        }
        EXPECT_LT(std::abs(slopeAt(0.09f, 0)), 6) << c.map << " mid-slide";
    }
}

TEST_F(SurfaceTexturesTest, MissingOrBrokenFilesFallBackToTheRecipeWithOneLine)
{
    const auto root = world.MakeTempDir("no-textures");
    ASSERT_TRUE(vk::files::CreateDirectories(root / "Textures"));
    // Walnut exists but cannot be decoded, while Concrete is absent altogether, so the loop below
    // takes both ways into the fallback.
    ASSERT_TRUE(vk::files::WriteAtomic(root / "Textures" / "Walnut.png", std::string("not a picture")));
    vk::Resources resources(root);
    const vk::Image walnut = SurfaceTextures::Find(SurfaceTextures::Walnut)->build();
    vk::test::LogCapture log;
    for (std::string_view path : {SurfaceTextures::Concrete, SurfaceTextures::Walnut}) {
        auto texture = SurfaceTextures::Get(&resources, path);
        ASSERT_TRUE(texture) << path;
        EXPECT_TRUE(texture->hasMipMaps());
        // Compares pointers: the second call must return the cached texture. The line count that
        // follows comes after both calls, so a second build would also show there as 2.
        EXPECT_EQ(SurfaceTextures::Get(&resources, path), texture) << "built once";
        EXPECT_EQ(log.Count("Texture '" + std::string(path) + "' not loaded; building it in code."), 1) << path;
    }
    EXPECT_TRUE(SurfaceTextures::Get(&resources, SurfaceTextures::Walnut)->rawData() == walnut.rgba);
    // A path without a recipe has nothing to fall back to and gives null.
    EXPECT_FALSE(SurfaceTextures::Get(&resources, "Textures/Tartan"));
    // The slides' patches end with the slide; the rest repeat.
    EXPECT_EQ(SurfaceTextures::Get(&resources, SurfaceTextures::M1911SlideNormal)->wrapMode, vk::TextureWrapMode::Clamp);
    EXPECT_EQ(SurfaceTextures::Get(&resources, SurfaceTextures::Concrete)->wrapMode, vk::TextureWrapMode::Repeat);
}

// A sheet of ink and paper at the face's resolution: the fibre varies the paper, and every pixel keeps
// its side of a ring's edge.
TEST_F(SurfaceTexturesTest, PaperFibreVariesThePaperAndKeepsThePrint)
{
    // Filling with 255 makes every pixel opaque from the start; the loops below write only the
    // three colour channels, so the alpha check at the end can expect 255 everywhere.
    vk::Image sheet{200, 100, std::vector<std::uint8_t>(200 * 100 * 4, 255)};
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < 100; ++x) {
            std::uint8_t* p = sheet.Pixel(x, y);
            p[0] = p[1] = p[2] = 13; // ink
        }
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 100; x < 200; ++x)
            sheet.Pixel(x, y)[0] = sheet.Pixel(x, y)[1] = sheet.Pixel(x, y)[2] = 245; // paper
    // 0.0254 / 60 is about 0.00042 m, or 60 pixels to the inch, which makes the sheet roughly 85
    // mm wide.
    SurfaceTextures::AddPaperFibre(sheet, {0.0254f / 60, 0.0254f / 60});
    int inkWorst = 0, paperLowest = 255, paperHighest = 0;
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            const int v = sheet.Pixel(x, y)[0];
            if (x < 100)
                inkWorst = std::max(inkWorst, v);
            else
                paperLowest = std::min(paperLowest, v), paperHighest = std::max(paperHighest, v);
            EXPECT_EQ(sheet.Pixel(x, y)[3], 255);
        }
    // Ink starts at 13 and may rise by 2 at most, paper starts at 245 and may drop by 20 at most,
    // so at least 210 levels stay between them.
    EXPECT_LE(inkWorst, 15);
    EXPECT_GE(paperLowest, 225);
    EXPECT_GT(paperHighest - paperLowest, 4) << "the paper shows its fibre";
}

TEST_F(SurfaceTexturesTest, GunPartsTakeTheirMapsOnCoordinatesAcrossTheBore)
{
    struct Case {
        std::shared_ptr<vk::ModelTemplate> (*build)();
        const char* part;
        std::string_view normalMap; // empty: no map
        bool baseColour;
    };
    for (const Case& c : {Case{&BuildM1911Model, "Slide", SurfaceTextures::M1911SlideNormal, false},
                          Case{&BuildM1911Model, "Grip", SurfaceTextures::CheckeringNormal, true},
                          Case{&BuildM1911Model, "Trigger", {}, false},
                          Case{&BuildGlock19Model, "Slide", SurfaceTextures::Glock19SlideNormal, false},
                          Case{&BuildGlock19Model, "Grip", SurfaceTextures::StippleNormal, false},
                          Case{&BuildGlock19Model, "Frame", SurfaceTextures::StippleNormal, false},
                          Case{&BuildGlock19Model, "Barrel", {}, false}}) {
        // A fresh model for each case, since Dress changes the model it is given.
        auto model = c.build();
        ModelSurfaces::Dress(*model);
        const vk::ModelNode& node = model->node(model->FindNode(c.part));
        const vk::Material& m = *node.materials.front();
        // A part without a map ends here, because the remaining checks read the texture and its
        // recipe. Its baseColour value is therefore not tested.
        if (c.normalMap.empty()) {
            EXPECT_FALSE(m.normalTexture) << c.part;
            continue;
        }
        ASSERT_TRUE(m.normalTexture) << c.part;
        EXPECT_EQ(m.normalTexture->name(), c.normalMap) << c.part;
        EXPECT_EQ(m.mainTexture != nullptr, c.baseColour) << c.part;
        // Each vertex's coordinates are its (z, y), and the scale maps the recipe's patch onto 0..1.
        const vk::Vec3 p = node.mesh->vertices().front();
        EXPECT_EQ(node.mesh->uv().front(), vk::Vec2(p.z, p.y)) << c.part;
        const SurfaceTextures::Recipe* recipe = SurfaceTextures::Find(c.normalMap);
        // Scale is 1 / size and offset is -origin / size. For an origin of -0.01 and a size of
        // 0.04 they are 25 and 0.25, so -0.01 maps to 0 and 0.03 maps to 1.
        EXPECT_NEAR(m.mainTextureScale.x * recipe->sizeMeters.x, 1, 1e-5f) << c.part;
        EXPECT_NEAR(m.mainTextureOffset.y, -recipe->originMeters.y / recipe->sizeMeters.y, 1e-5f) << c.part;
    }
    // The polymer frame's texture is the grip's stipple, far shallower.
    auto glock = BuildGlock19Model();
    ModelSurfaces::Dress(*glock);
    // Grip and Frame share one normal picture, so the difference in depth can only live in each
    // material's normalScale, and the two parts cannot share a material.
    EXPECT_LT(glock->node(glock->FindNode("Frame")).materials.front()->normalScale, 0.5f);
    EXPECT_EQ(glock->node(glock->FindNode("Grip")).materials.front()->normalScale, 1.0f);
}

TEST_F(SurfaceTexturesTest, MeshesWithTheirOwnCoordinatesKeepThem)
{
    vk::Mesh own;
    own.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    own.SetUVs({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_FALSE(ModelSurfaces::ProjectAcrossTheBore(own));
    // Projection would have turned this vertex, (1, 0, 0), into (0, 0), so the old value proves
    // the coordinates were left alone.
    EXPECT_EQ(own.uv()[1], vk::Vec2(1, 0));
    vk::Mesh none;
    none.SetVertices({{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, {0, 1, 0}});
    EXPECT_TRUE(ModelSurfaces::ProjectAcrossTheBore(none));
    // The vertex (0.4, 0.5, 0.6) gives (z, y); x runs across the gun and is dropped.
    EXPECT_EQ(none.uv()[1], vk::Vec2(0.6f, 0.5f));
}

} // namespace
} // namespace velkaro
