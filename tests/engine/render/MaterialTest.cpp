/*
 * Checks how materials get their values: from the defaults of a shader kind, from JSON text, and
 * from asset files with textures. Problems in the input are reported through the log, so the tests
 * for bad input capture it and compare both the messages and the values left in the material. The
 * last test covers how renderers share a material until one asks for its own.
 */
#include "RenderTestSupport.h"
#include "support/TestWorld.h"

#include "engine/platform/Files.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(MaterialTest, ShaderKindsSetTheirPipelineDefaults)
{
    struct Case {
        ShaderKind kind;
        int queue;
        bool zWrite, blended;
        CullMode cull;
    };
    // The two blended kinds draw in the later queue and leave the depth buffer unwritten, so they
    // do not hide what is blended after them.
    for (Case c : {Case{ShaderKind::Lit, 2000, true, false, CullMode::Back},
                   Case{ShaderKind::Unlit, 2000, true, false, CullMode::Back},
                   Case{ShaderKind::UnlitTransparent, 3000, false, true, CullMode::Back},
                   Case{ShaderKind::Sprite, 3000, false, true, CullMode::Off}}) {
        Material m(c.kind);
        EXPECT_EQ(m.renderQueue, c.queue) << Material::ShaderKindName(c.kind);
        EXPECT_EQ(m.zWrite, c.zWrite);
        EXPECT_EQ(m.blended(), c.blended);
        EXPECT_EQ(m.cullMode, c.cull);
        // Names and kinds must convert both ways, since JSON assets name their shader as text.
        EXPECT_EQ(Material::ParseShaderKind(Material::ShaderKindName(c.kind)), c.kind);
    }
}

TEST(MaterialTest, JsonAssetSetsEveryMember)
{
    auto m = Material::FromJson(R"({"name": "Trim", "shader": "UnlitTransparent", "color": [0.95, 0.82, 0.22],
        "emission": [0.5, 0.5, 0.4], "smoothness": 0.08, "metallic": 0.5, "renderQueue": 3019,
        "zTest": false, "zWrite": true, "cull": "Off", "textureScale": [2, 3], "textureOffset": [0.5, 0],
        "pixelLights": false, "floats": {"_OcclusionStrength": 0.65}})",
                                "Materials/Trim");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name(), "Trim");
    EXPECT_EQ(m->shader(), ShaderKind::UnlitTransparent);
    // The JSON gives three numbers, so alpha is filled in as 1.
    EXPECT_EQ(m->color, (Color{0.95f, 0.82f, 0.22f, 1}));
    EXPECT_EQ(m->emissionColor, (Color{0.5f, 0.5f, 0.4f, 1}));
    EXPECT_FLOAT_EQ(m->smoothness, 0.08f);
    EXPECT_EQ(m->renderQueue, 3019);
    EXPECT_FALSE(m->zTest);
    EXPECT_TRUE(m->zWrite) << "explicit members override the kind's defaults";
    EXPECT_EQ(m->cullMode, CullMode::Off);
    EXPECT_FALSE(m->perPixelLights);
    EXPECT_EQ(m->mainTextureScale, Vec2(2, 3));
    EXPECT_TRUE(m->HasFloat("_OcclusionStrength"));
    EXPECT_FLOAT_EQ(m->GetFloat("_OcclusionStrength"), 0.65f);
    // The "smoothness" member sets its own field and adds no entry under this name to the named
    // floats.
    EXPECT_FALSE(m->HasFloat("_Glossiness"));
}

TEST(MaterialTest, BadInputFallsBackWithOneLinePerProblem)
{
    struct Case {
        const char* json;
        bool loads;
        const char* logged;
    };
    // Text that is not a JSON object gives no material at all. A bad member costs that member
    // alone, and the material still loads.
    for (Case c : {Case{"{not json", false, "is not a JSON object"}, Case{"[1, 2]", false, "is not a JSON object"},
                   Case{R"({"shader": "Glossy"})", true, "\"shader\" is not one of"},
                   Case{R"({"color": [1, "red", 0]})", true, "\"color\" is not an array of numbers"},
                   Case{R"({"color": [1]})", true, "\"color\" is not an array of numbers of the right length"},
                   Case{R"({"renderQueue": 2.5})", true, "\"renderQueue\" is not a whole number"},
                   Case{R"({"zWrite": "yes"})", true, "\"zWrite\" is not true or false"},
                   Case{R"({"cull": 2})", true, "\"cull\" is not one of"},
                   Case{R"({"floats": {"_Bump": "x"}})", true, "\"floats._Bump\" is not a number"}}) {
        // A new capture for each case, so the counts below start from zero.
        test::LogCapture log;
        auto m = Material::FromJson(c.json, "Materials/Bad");
        EXPECT_EQ(static_cast<bool>(m), c.loads) << c.json;
        EXPECT_TRUE(log.Count(c.logged) > 0) << c.json;
        // Exactly one line carries the asset's name, so a problem is neither repeated nor lost
        // among others.
        EXPECT_EQ(log.Count("[Material] 'Materials/Bad'"), 1) << c.json;
        if (m) {
            // Each case that loads holds a single bad member, so everything in it must equal the
            // defaults, including the member that was refused.
            EXPECT_EQ(m->shader(), ShaderKind::Lit);
            EXPECT_EQ(m->color, Color::White());
            EXPECT_EQ(m->renderQueue, renderqueue::Geometry);
        }
    }
}

TEST(MaterialTest, LoadsFromResourcesWithItsTexture)
{
    test::TestWorld world;
    const auto root = world.MakeTempDir("assets");
    std::filesystem::create_directories(root / "Materials");
    Texture2D t(2, 2);
    const auto png = t.EncodeToPNG();
    ASSERT_TRUE(files::WriteAtomic(root / "Materials/Wood.png", std::string(png.begin(), png.end())));
    // The file exists but cannot be decoded, which is a different failure from the missing
    // "Materials/Nothing" that Lost.json also names.
    ASSERT_TRUE(files::WriteAtomic(root / "Materials/Bump.png", std::string("not a picture")));
    ASSERT_TRUE(files::WriteAtomic(root / "Materials/Wood.json",
                                   R"({"shader": "Lit", "texture": "Materials/Wood", "normalTexture": "Materials/Wood",
                                       "normalScale": 0.5})"));
    ASSERT_TRUE(files::WriteAtomic(root / "Materials/Lost.json",
                                   R"({"texture": "Materials/Nothing", "normalTexture": "Materials/Bump"})"));
    Resources resources(root);
    // Paths carry no extension: the same "Materials/Wood" finds the JSON as a material and the PNG
    // as a texture.
    auto wood = Material::Load(resources, "Materials/Wood");
    ASSERT_TRUE(wood);
    ASSERT_TRUE(wood->mainTexture);
    EXPECT_EQ(wood->mainTexture->width(), 2);
    ASSERT_TRUE(wood->normalTexture);
    EXPECT_FLOAT_EQ(wood->normalScale, 0.5f);
    EXPECT_FALSE(Material::Load(resources, "Materials/Missing"));
    // Capturing starts after the other loads, so the messages counted below come from Lost alone.
    test::LogCapture log;
    auto lost = Material::Load(resources, "Materials/Lost");
    // Lost textures do not fail the load; the material comes back with both of them empty.
    ASSERT_TRUE(lost);
    EXPECT_FALSE(lost->mainTexture);
    EXPECT_FALSE(lost->normalTexture) << "an undecodable normal map leaves the surface flat";
    EXPECT_TRUE(log.Count("texture 'Materials/Nothing' is missing") > 0);
    EXPECT_TRUE(log.Count("normalTexture 'Materials/Bump' is missing or unreadable; drawing the surface flat") > 0);
    std::filesystem::remove_all(root);
}

TEST(MaterialTest, RendererMaterialIsAPrivateCopy)
{
    test::TestWorld world;
    SceneObject* a = Primitives::Create(world.scene(), PrimitiveType::Box, "A");
    SceneObject* b = Primitives::Create(world.scene(), PrimitiveType::Box, "B");
    auto* ra = a->GetComponent<MeshRenderer>();
    // Asking for material() gives this renderer its own copy. Both boxes start from the shared
    // default, so without the copy the red would show on B and on every primitive made later.
    Material* own = ra->material();
    own->color = {1, 0, 0, 1};
    // A second call must return the same copy, or changes made through the first pointer would be
    // lost.
    EXPECT_EQ(ra->material(), own) << "the copy is made once";
    EXPECT_EQ(b->GetComponent<MeshRenderer>()->sharedMaterial()->color, Color::White());
    EXPECT_EQ(Primitives::DefaultMaterial()->color, Color::White());
}

} // namespace
} // namespace vk
