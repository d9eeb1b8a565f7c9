// Model templates: glTF round trip (names, hierarchy, placement, meshes, colours, finishes, hints),
// instancing (colliders only where asked), loading failures, and the solid shapes used to build models.
#include "support/TestWorld.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Resources.h"
#include "engine/render/MeshBuilderShapes.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelTemplate.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vk {
namespace {

// Builds the model most tests here share. Nodes take their indices in the order they are added: 0
// the root, 1 Slide, 2 Barrel_Locator, 3 Flash. Two tests reach Slide as node(1), so a node added
// before it would break them.
std::shared_ptr<ModelTemplate> SampleModel()
{
    auto model = std::make_shared<ModelTemplate>();
    model->name = "Sample";
    ModelNode root;
    root.name = "Sample";
    model->AddNode(root);

    MeshBuilder b;
    // The collider hint further down repeats this centre and size, so the box and its collider
    // cover the same space.
    meshshapes::AddBox(b, {0.01f, 0, 0.02f}, {0.02f, 0.01f, 0.05f}, 0.002f, {0.8f, 0.2f, 0.1f, 1});
    ModelNode part;
    part.name = "Slide";
    part.position = {0.1f, 0.2f, 0.3f};
    // Three different angles, and three different scales below, so that swapped axes cannot pass
    // for a correct round trip.
    part.rotation = math::Euler(10, 20, 30);
    part.scale = {1, 2, 3};
    part.mesh = std::make_shared<Mesh>("Slide");
    b.ApplyTo(*part.mesh);
    auto finish = std::make_shared<Material>(ShaderKind::Lit, "Steel");
    finish->smoothness = 0.4f;
    finish->metallic = 0.6f;
    part.materials = {finish};
    ModelColliderHint box;
    box.center = {0.01f, 0, 0.02f};
    box.size = {0.02f, 0.01f, 0.05f};
    part.collider = box;
    const int slide = model->AddNode(part);

    ModelNode locator;
    locator.name = "Barrel_Locator";
    locator.position = {-0.004f, 0.001f, 0.2f};
    locator.rotation = math::Euler(0, 90, 0);
    // The explicit parent makes this a child of Slide; Slide and Flash name no parent and end up
    // under the root, which the instancing test relies on with its paths "Slide" and
    // "Slide/Barrel_Locator".
    model->AddNode(locator, slide);

    ModelNode flash;
    flash.name = "Flash";
    ModelParticleHint particles;
    particles.burst = 7;
    particles.lifetime = {0.02f, 0.04f};
    particles.endSizeScale = 3;
    particles.worldSpace = true;
    // A sprite texture whose rows differ, so a file written upside down shows.
    auto sprite = std::make_shared<Texture2D>(4, 2, false);
    sprite->SetName("Star");
    sprite->Fill({1, 1, 1, 0});
    // The pixel beside it in the other row, (1, 0), keeps the zero alpha of the fill. The round
    // trip test reads both, so swapped rows would give alpha 0 where 1 is expected.
    sprite->SetPixel(1, 1, {1, 0.5f, 0, 1});
    sprite->Apply();
    particles.material = std::make_shared<Material>(ShaderKind::Sprite, "FlashSprite");
    particles.material->mainTexture = sprite;
    flash.particles = particles;
    flash.active = false;
    model->AddNode(flash);
    return model;
}

// Measures the distance between the two points rather than each component, and prints just the
// first one, so pass the value under test first.
void ExpectNear(Vec3 a, Vec3 b) { EXPECT_LT(glm::distance(a, b), 1e-5f) << a.x << "," << a.y << "," << a.z; }

// A nameless node in its parent's place with nothing on it is still a node of the written file.
TEST(ModelTemplateTest, GlbRoundTripKeepsABareNode)
{
    ModelTemplate model;
    model.name = "Bare";
    ModelNode root;
    root.name = "Root";
    model.root = model.AddNode(root);
    // A default ModelNode has no name, mesh, collider or particles; a writer that skipped empty
    // nodes would bring back one node instead of two.
    model.AddNode(ModelNode{}, model.root);
    std::string error;
    const auto copy = ModelTemplate::FromGlb(model.ToGlb(), "Bare", &error);
    ASSERT_TRUE(copy) << error;
    ASSERT_EQ(copy->nodes.size(), 2u);
    EXPECT_EQ(copy->node(copy->root).children.size(), 1u);
}

// Writes the sample to GLB bytes and reads them back in memory. The copy's nodes are looked up by
// name, so their order in the file does not matter.
TEST(ModelTemplateTest, GlbRoundTripKeepsTreePlacementMeshAndHints)
{
    const auto original = SampleModel();
    std::string error;
    const auto copy = ModelTemplate::FromGlb(original->ToGlb(), "Sample", &error);
    ASSERT_TRUE(copy) << error;
    ASSERT_EQ(copy->nodes.size(), original->nodes.size());
    EXPECT_EQ(copy->node(copy->root).name, "Sample");
    const ModelNode& slide = copy->node(copy->FindNode("Slide"));
    ExpectNear(slide.position, {0.1f, 0.2f, 0.3f});
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between them, so 0.99999 allows about half a degree.
    EXPECT_GT(std::abs(glm::dot(slide.rotation, math::Euler(10, 20, 30))), 0.99999f);
    ExpectNear(slide.scale, {1, 2, 3});
    ASSERT_TRUE(slide.mesh);
    const Mesh& before = *original->node(1).mesh;
    EXPECT_EQ(slide.mesh->vertexCount(), before.vertexCount());
    // Compared index for index: the file holds a mirrored model, and reading it must undo any
    // change of winding as well as of position.
    EXPECT_EQ(slide.mesh->triangles(), before.triangles());
    ExpectNear(slide.mesh->vertices()[5], before.vertices()[5]);
    ExpectNear(slide.mesh->normals()[5], before.normals()[5]);
    // The tolerance is one step of an 8-bit channel, as colours may lose that much in the file.
    EXPECT_NEAR(slide.mesh->colors()[0].r, 0.8f, 1 / 255.0f);
    ASSERT_EQ(slide.materials.size(), 1u);
    EXPECT_EQ(slide.materials[0]->name(), "Steel");
    EXPECT_NEAR(slide.materials[0]->smoothness, 0.4f, 1e-5f);
    EXPECT_NEAR(slide.materials[0]->metallic, 0.6f, 1e-5f);
    ASSERT_TRUE(slide.collider);
    ExpectNear(slide.collider->center, {0.01f, 0, 0.02f});
    ExpectNear(slide.collider->size, {0.02f, 0.01f, 0.05f});

    const ModelNode& locator = copy->node(copy->FindNode("Barrel_Locator"));
    ExpectNear(locator.position, {-0.004f, 0.001f, 0.2f});
    EXPECT_GT(std::abs(glm::dot(locator.rotation, math::Euler(0, 90, 0))), 0.99999f);
    EXPECT_FALSE(locator.mesh);
    const ModelNode& flash = copy->node(copy->FindNode("Flash"));
    ASSERT_TRUE(flash.particles);
    EXPECT_EQ(flash.particles->burst, 7);
    EXPECT_NEAR(flash.particles->endSizeScale, 3, 1e-6f);
    EXPECT_TRUE(flash.particles->worldSpace);
    ASSERT_TRUE(flash.particles->material);
    EXPECT_EQ(flash.particles->material->shader(), ShaderKind::Sprite);
    // The material holds its texture by a base type, and reading pixels needs the concrete
    // Texture2D.
    const auto* sprite = dynamic_cast<const Texture2D*>(flash.particles->material->mainTexture.get());
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->width(), 4);
    ASSERT_EQ(sprite->height(), 2);
    EXPECT_NEAR(sprite->GetPixel(1, 1).g, 0.5f, 1 / 255.0f);
    EXPECT_NEAR(sprite->GetPixel(1, 1).a, 1, 1 / 255.0f);
    EXPECT_NEAR(sprite->GetPixel(1, 0).a, 0, 1 / 255.0f);
    EXPECT_FALSE(flash.active);
}

// The round trip cannot catch a missing mirror, since writer and reader could both leave it out
// and still agree. This test therefore looks at the written bytes.
TEST(ModelTemplateTest, FileIsMirroredIntoGltfRightHandedFrame)
{
    // A viewer must see the model the right way round: engine +x (right) is glTF -x.
    auto model = SampleModel();
    auto bytes = model->ToGlb();
    // Built from a range because GLB is binary and may hold zero bytes, which would end a C string
    // early. Its JSON part is plain text, so a search finds it.
    const std::string text(bytes.begin(), bytes.end());
    // Slide sits at x = 0.1 and must be written as -0.1. Matching just the start of the number
    // leaves room for further digits.
    EXPECT_NE(text.find("\"translation\":[-0.1"), std::string::npos);
}

TEST(ModelTemplateTest, InstanceHasOneObjectPerNodeAndCollidersOnlyWhereAsked)
{
    test::TestWorld world;
    const auto model = SampleModel();
    SceneObject* root = model->Instantiate(world.scene());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "Sample");
    Transform* slide = root->transform().Find("Slide");
    ASSERT_TRUE(slide);
    EXPECT_TRUE(slide->gameObject().GetComponent<MeshRenderer>());
    EXPECT_TRUE(slide->gameObject().GetComponent<BoxCollider>());
    ASSERT_TRUE(root->transform().Find("Slide/Barrel_Locator"));
    // Asks for the base Collider, so a collider of any kind on the locator would fail.
    EXPECT_FALSE(root->transform().Find("Slide/Barrel_Locator")->gameObject().GetComponent<Collider>());
    Transform* flash = root->transform().Find("Flash");
    ASSERT_TRUE(flash);
    EXPECT_FALSE(flash->gameObject().activeSelf());
    EXPECT_TRUE(flash->gameObject().GetComponent<ParticleSystem>());

    // Slide carries the sample's one collider hint. Clearing it in the template leaves the second
    // instance with no collider at all, which shows that none is added merely because a node has a
    // mesh.
    model->node(1).collider.reset();
    SceneObject* plain = model->Instantiate(world.scene());
    std::vector<Collider*> colliders;
    plain->GetComponentsInChildren<Collider>(colliders, true);
    EXPECT_TRUE(colliders.empty());
}

TEST(ModelTemplateTest, MissingOrBrokenFilesLoadAsAbsentWithAReason)
{
    test::TestWorld world;
    const auto dir = world.MakeTempDir("models");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything loads it.
    std::ofstream(dir / "Broken.glb") << "not a model";
    Resources resources(dir);
    std::string error;
    EXPECT_FALSE(ModelTemplate::Load(resources, "Missing", &error));
    EXPECT_EQ(error, "missing");
    EXPECT_FALSE(ModelTemplate::Load(resources, "Broken", &error));
    EXPECT_FALSE(error.empty());

    const auto bytes = SampleModel()->ToGlb();
    // Binary mode matters: on Windows, text mode would expand newline bytes and corrupt the file.
    // It is written after Resources was created, so files that appear later must be found too.
    std::ofstream(dir / "Good.glb", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
    const auto good = ModelTemplate::Load(resources, "Good", &error);
    ASSERT_TRUE(good) << error;
    // The name comes from the load request, not from the "Sample" stored in the model.
    EXPECT_EQ(good->name, "Good");
}

// Numbers in a file can exceed what the fields hold, and converting a double beyond the range of
// int is undefined in C++. Here burst and maxParticles end up within 0 to 10000, fractions are cut
// (3.9 gives 3), an absent maxParticles gives 100, and an unusable material index gives no
// material.
TEST(ModelTemplateTest, ParticleHintsOutOfRangeAreBounded)
{
    struct Case {
        const char* particles;
        int burst, maxParticles;
        bool material;
    };
    const Case cases[] = {
        {R"({"burst":12000740580.5})", 10000, 100, false},
        {R"({"burst":-1e300,"maxParticles":1e300,"material":1e20})", 0, 10000, false},
        {R"({"burst":3.9,"maxParticles":-5,"material":-1e20})", 3, 0, false},
        {R"({"burst":7,"maxParticles":50,"material":0,"rate":1e300,"size":[1e300,2]})", 7, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.particles);
        // The file has a single empty material, so index 0 is the one valid choice.
        const std::string text = std::string(R"({"asset":{"version":"2.0"},"materials":[{}],"nodes":[{"extras":{"particles":)") +
                                 c.particles + "}}]}";
        std::string error;
        const auto model = ModelTemplate::FromGltfText(text, "Hints", {}, &error);
        ASSERT_TRUE(model) << error;
        const ModelNode& node = model->nodes.front();
        ASSERT_TRUE(node.particles);
        EXPECT_EQ(node.particles->burst, c.burst);
        EXPECT_EQ(node.particles->maxParticles, c.maxParticles);
        EXPECT_EQ(node.particles->material != nullptr, c.material);
        // A float ends near 3.4e38, so the 1e300 in the last case must be bounded rather than
        // become infinite.
        EXPECT_TRUE(std::isfinite(node.particles->rate));
        EXPECT_TRUE(std::isfinite(node.particles->size.x));
    }
}

// Every triangle must face the way its vertex normals point (outward), whatever the placement.
void ExpectOutwardFacing(const MeshBuilder& b)
{
    // An ASSERT leaves just this helper, and the calling test carries on with its next shape.
    ASSERT_FALSE(b.indices.empty());
    for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
        const Vec3 a = b.vertices[b.indices[i]], c1 = b.vertices[b.indices[i + 1]], c2 = b.vertices[b.indices[i + 2]];
        const Vec3 face = glm::cross(c1 - a, c2 - a);
        // The cross product's length is twice the triangle's area. The limit is tiny because the
        // shapes are measured in millimetres: legs of 0.001 still give 1e-6, while slivers have no
        // reliable direction.
        if (glm::length(face) < 1e-12f)
            continue;
        const Vec3 n = b.normals[b.indices[i]] + b.normals[b.indices[i + 1]] + b.normals[b.indices[i + 2]];
        ASSERT_GT(glm::dot(face, n), 0) << "triangle " << i / 3;
    }
}

// The mirrored placement is the hard case: its negative determinant turns triangles inside out
// unless the builder reverses their winding.
TEST(MeshBuilderShapesTest, ShapesAreClosedOutwardAndSizedAsAsked)
{
    struct Case {
        const char* name;
        Mat4 placement;
    };
    const Case cases[] = {{"identity", Mat4(1.0f)},
                          {"turned", glm::rotate(Mat4(1.0f), 0.7f, Vec3(0.2f, 1, 0.1f))},
                          {"mirrored", glm::scale(Mat4(1.0f), Vec3(-1, 1, 1))}};
    // An L-shaped (concave) outline, a lathe and a box.
    const std::vector<Vec2> l{{0, 0}, {0.1f, 0}, {0.1f, 0.02f}, {0.03f, 0.02f}, {0.03f, 0.08f}, {0, 0.08f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        meshshapes::AddExtrusion(b, l, -0.01f, 0.01f, 0.002f, Color::White(), c.placement);
        ExpectOutwardFacing(b);
        MeshBuilder lathe;
        meshshapes::AddCylinder(lathe, 0.005f, 0, 0.03f, 0.001f, 16, Color::White(), c.placement);
        ExpectOutwardFacing(lathe);
    }
    MeshBuilder b;
    meshshapes::AddExtrusion(b, l, -0.01f, 0.01f, 0.002f, Color::White());
    Mesh mesh;
    b.ApplyTo(mesh);
    // The bounds show the axes: the extrusion runs along x from -0.01 to 0.01, the outline's first
    // coordinate becomes z (up to 0.1) and its second y (up to 0.08). The 0.002 passed above must
    // not enlarge the shape.
    ExpectNear(mesh.bounds().min(), {-0.01f, 0, 0});
    ExpectNear(mesh.bounds().max(), {0.01f, 0.08f, 0.1f});
    // A simple outline of n corners splits into n - 2 triangles; the six corners here give 4
    // triangles, or 12 indices.
    EXPECT_EQ(meshshapes::Triangulate(l).size(), 3u * (l.size() - 2));
}

} // namespace
} // namespace vk
