#include "RenderTestSupport.h"
#include "support/TestWorld.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace vk {
namespace {

using test::ExpectNear;

TEST(MeshTest, PrimitiveBoundsAndOutwardFacingTriangles)
{
    struct Case {
        PrimitiveType type;
        Vec3 size;
    };
    for (Case c : {Case{PrimitiveType::Box, {1, 1, 1}}, Case{PrimitiveType::Sphere, {1, 1, 1}},
                   Case{PrimitiveType::Quad, {1, 1, 0}}, Case{PrimitiveType::Cylinder, {1, 2, 1}}}) {
        const Mesh& m = *Primitives::GetMesh(c.type);
        ExpectNear(m.bounds().center, {0, 0, 0});
        ExpectNear(m.bounds().size(), c.size, 1e-3f);
        // Front faces (clockwise, left-handed) agree with the stored normals: light and culling both
        // depend on it.
        const auto& tri = m.GetTriangles();
        ASSERT_FALSE(tri.empty());
        for (size_t i = 0; i < tri.size(); i += 3) {
            const Vec3 a = m.vertices()[tri[i]], b = m.vertices()[tri[i + 1]], cc = m.vertices()[tri[i + 2]];
            const Vec3 face = glm::cross(b - a, cc - a);
            if (glm::length(face) < 1e-8f)
                continue;
            EXPECT_GT(glm::dot(face, m.normals()[tri[i]] + m.normals()[tri[i + 1]] + m.normals()[tri[i + 2]]), 0)
                << m.name() << " triangle " << i / 3;
        }
    }
    EXPECT_EQ(Primitives::GetMesh(PrimitiveType::Quad)->normals().front(), Vec3(0, 0, -1));
}

TEST(MeshTest, TessellatedBoxKeepsTheUnitBoxAndSplitsItsFacesByTheCell)
{
    struct Case {
        Vec3 size;
        float cell;
        size_t quads; // over all six faces
    };
    for (Case c : {Case{{1, 1, 1}, 2, 6}, Case{{13.7f, 0.1f, 50.3f}, 0.5f, 2 * (28 * 64 + 28 * 1 + 64 * 1)},
                   Case{{2, 1, 0.5f}, 0.5f, 2 * (4 * 2 + 4 * 1 + 2 * 1)}, Case{{3, 3, 3}, 0, 6}}) {
        const auto mesh = Primitives::TessellatedBox(c.size, c.cell);
        const Mesh& unit = *Primitives::GetMesh(PrimitiveType::Box);
        ExpectNear(mesh->bounds().center, {0, 0, 0});
        ExpectNear(mesh->bounds().size(), {1, 1, 1}, 1e-5f);
        const auto& tri = mesh->GetTriangles();
        EXPECT_EQ(tri.size(), c.quads * 6) << c.size.x << " by " << c.cell;
        for (size_t i = 0; i < tri.size(); i += 3) {
            const Vec3 a = mesh->vertices()[tri[i]], b = mesh->vertices()[tri[i + 1]], cc = mesh->vertices()[tri[i + 2]];
            // Winding and normals as on the shared box: culling and light must not change.
            EXPECT_GT(glm::dot(glm::cross(b - a, cc - a), mesh->normals()[tri[i]]), 0);
            // No edge longer than a cell's diagonal once scaled (unless the 64-split limit holds it).
            if (c.cell > 0 && c.size.z < 50) {
                for (Vec3 edge : {b - a, cc - b, a - cc})
                    EXPECT_LE(glm::length(edge * c.size), c.cell * 1.4143f);
            }
        }
        EXPECT_EQ(mesh->normals().front(), unit.normals().front());
    }
}

TEST(MeshTest, TessellatedBoxCellsGrowAwayFromThePointAndEveryFaceSharesTheLines)
{
    // A floor 50 m long seen from 1.5 m inside its near end, and one seen from beyond that end.
    const Vec3 size{14, 0.2f, 50};
    const float cell = 1, growth = 0.12f;
    for (float fromZ : {-23.5f, -30.0f}) {
        const auto mesh = Primitives::TessellatedBox(size, cell, growth, {0, 0, fromZ / size.z});
        ExpectNear(mesh->bounds().center, {0, 0, 0});
        ExpectNear(mesh->bounds().size(), {1, 1, 1}, 1e-5f);
        const auto& tri = mesh->GetTriangles();
        for (size_t i = 0; i < tri.size(); i += 3) {
            const Vec3 a = mesh->vertices()[tri[i]], b = mesh->vertices()[tri[i + 1]], c = mesh->vertices()[tri[i + 2]];
            EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mesh->normals()[tri[i]]), 0);
        }
        // The lines along the length, per face that runs along it: the same on all four (no face's
        // corner falls on another's edge, where a crack would open).
        std::map<std::tuple<float, float, float>, std::set<float>> lines;
        for (size_t i = 0; i < mesh->vertices().size(); ++i) {
            const Vec3 n = mesh->normals()[i];
            if (n.z == 0)
                lines[{n.x, n.y, n.z}].insert(std::round(mesh->vertices()[i].z * size.z * 1000) / 1000);
        }
        ASSERT_EQ(lines.size(), 4u);
        for (const auto& [normal, zs] : lines)
            EXPECT_EQ(zs, lines.begin()->second);
        const std::vector<float> zs(lines.begin()->second.begin(), lines.begin()->second.end());
        EXPECT_FLOAT_EQ(zs.front(), -25);
        EXPECT_FLOAT_EQ(zs.back(), 25);
        for (size_t i = 1; i < zs.size(); ++i) {
            const float length = zs[i] - zs[i - 1];
            const float nearEnd = std::max(0.0f, std::min(std::abs(zs[i - 1] - fromZ), std::abs(zs[i] - fromZ)));
            // Never longer than the grown cell at its far side, never a sliver.
            EXPECT_LE(length, cell + growth * (nearEnd + length) + 1e-3f) << "at " << zs[i];
            EXPECT_GE(length, 0.5f * cell - 1e-3f) << "at " << zs[i];
        }
        // Far down they are several times as long as at the point.
        EXPECT_GT(zs.back() - zs[zs.size() - 2], 3 * cell);
        EXPECT_LT(zs.size(), 30u);
    }
    // Without a cell, growth changes nothing: the plain box.
    EXPECT_EQ(Primitives::TessellatedBox(size, 0, growth, {0, 0, -0.45f})->GetTriangles().size(), 36u);
}

TEST(MeshTest, RendererBoundsFollowTheTransform)
{
    test::TestWorld world;
    SceneObject* o = Primitives::Create(world.scene(), PrimitiveType::Box, "Wall");
    o->transform().SetPosition({0, 1.5f, 25});
    o->transform().SetLocalScale({0.2f, 3, 50});
    const Bounds b = o->GetComponent<MeshRenderer>()->bounds();
    ExpectNear(b.center, {0, 1.5f, 25});
    ExpectNear(b.size(), {0.2f, 3, 50}, 1e-3f);
    // A quarter turn about y swaps the x and z extents.
    o->transform().SetEulerAngles({0, 90, 0});
    ExpectNear(o->GetComponent<MeshRenderer>()->bounds().size(), {50, 3, 0.2f}, 1e-3f);
    o->GetComponent<MeshFilter>()->SetSharedMesh(nullptr);
    ExpectNear(o->GetComponent<MeshRenderer>()->bounds().size(), {0, 0, 0});
}

TEST(MeshTest, InvalidTrianglesAreDroppedAndNormalsRecomputed)
{
    test::LogCapture log;
    Mesh m("Tri");
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2, 0, 1, 7, 2}, 0);
    EXPECT_EQ(m.GetTriangles(0), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_TRUE(log.Count("[Mesh] Dropped 4 invalid triangle indices on 'Tri'") > 0);
    m.RecalculateNormals();
    ExpectNear(m.normals()[0], {0, 0, -1}); // seen clockwise from -z
    m.SetTriangles({2, 1, 0}, 2);
    EXPECT_EQ(m.subMeshCount(), 3);
    EXPECT_EQ(m.triangles().size(), 6u);
    EXPECT_TRUE(m.GetTriangles(5).empty());
    ExpectNear(m.bounds().max(), {1, 1, 0});
}

TEST(MeshTest, PrimitivesCarryTheirCollider)
{
    test::TestWorld world;
    EXPECT_TRUE(Primitives::Create(world.scene(), PrimitiveType::Box, "B")->GetComponent<BoxCollider>());
    EXPECT_TRUE(Primitives::Create(world.scene(), PrimitiveType::Sphere, "S")->GetComponent<SphereCollider>());
    SceneObject* quad = Primitives::Create(world.scene(), PrimitiveType::Quad, "Q");
    quad->transform().SetPosition({0, 0, 5});
    ASSERT_TRUE(quad->GetComponent<MeshCollider>());
    EXPECT_EQ(quad->GetComponent<MeshCollider>()->indices().size(), 6u);
}

TEST(MeshTest, ListsGivenByReferenceAreCopiedAndMayBeTheMeshsOwn)
{
    test::LogCapture log;
    Mesh m("Kept");
    const std::vector<Vec3> corners{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};
    const std::vector<std::uint32_t> indices{0, 1, 2, 2, 1, 9};
    m.SetVertices(corners);
    m.SetTriangles(indices);
    EXPECT_EQ(indices.size(), 6u) << "the caller's list is left as it was";
    EXPECT_EQ(m.GetTriangles(0), (std::vector<std::uint32_t>{0, 1, 2}));

    // The mesh's own list handed back, into a submesh that does not exist yet.
    m.SetTriangles(m.GetTriangles(0), 3);
    EXPECT_EQ(m.GetTriangles(3), (std::vector<std::uint32_t>{0, 1, 2}));
    m.SetTriangles(m.GetTriangles(3), 3);
    EXPECT_EQ(m.GetTriangles(3), (std::vector<std::uint32_t>{0, 1, 2}));

    // Built again and again from one builder, as a renderer rebuilding every frame does.
    MeshBuilder builder;
    for (int round = 0; round < 3; ++round) {
        const float x = static_cast<float>(round);
        const auto a = builder.AddVertex({x, 0, 0}, {0, 0, -1}, {0, 0});
        const auto b = builder.AddVertex({x, 1, 0}, {0, 0, -1}, {0, 1});
        const auto c = builder.AddVertex({x + 1, 1, 0}, {0, 0, -1}, {1, 1});
        if (round != 1)
            builder.AddTriangle(a, b, c, {0, 0, -1});
        builder.ApplyTo(m);
        EXPECT_EQ(m.vertexCount(), 3);
        EXPECT_EQ(m.subMeshCount(), 1);
        EXPECT_EQ(m.GetTriangles(0).size(), round != 1 ? 3u : 0u);
        ExpectNear(m.bounds().min(), {x, 0, 0});
        EXPECT_EQ(m.uv().size(), 3u);
    }
    EXPECT_TRUE(builder.vertices.empty());
}

} // namespace
} // namespace vk
