/*
 * Builds the box, quad, sphere and cylinder meshes and assembles scene objects from them. The
 * flat-sided shapes go through AddFace, which lays a grid of quads over a face given by its
 * normal, right and up directions. GetMesh and DefaultMaterial hand out function-local statics, so
 * altering one of those alters it for the objects sharing it, whereas TessellatedBox returns a new
 * mesh on each call. Create joins a shared mesh and the default material with a collider.
 */
#include "engine/render/Primitives.h"

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vk {

namespace {

// The same face with its grid lines at `across` along u and `up` along v (0 to 1, rising).
void AddFace(MeshBuilder& b, Vec3 n, Vec3 u, Vec3 v, const std::vector<float>& across, const std::vector<float>& up)
{
    // The face's lower left corner, half a unit out along n: the front face, with n = (0, 0, -1),
    // starts at (-0.5, -0.5, -0.5).
    const Vec3 corner = n * 0.5f - u * 0.5f - v * 0.5f;
    // Indices start after the vertices already in the builder, so several faces can share it. Each
    // face adds its own vertices, which keeps the normals flat at the box's edges.
    const auto first = static_cast<std::uint32_t>(b.vertices.size());
    const int columns = static_cast<int>(across.size()) - 1, rows = static_cast<int>(up.size()) - 1;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            // The grid position doubles as the texture coordinate, so uneven grid lines do not
            // stretch the texture.
            const Vec2 t(across[static_cast<size_t>(c)], up[static_cast<size_t>(r)]);
            b.AddVertex(corner + u * t.x + v * t.y, n, t);
        }
    const auto at = [&](int c, int r) { return first + static_cast<std::uint32_t>(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            b.AddQuad(at(c, r), at(c, r + 1), at(c + 1, r + 1), at(c + 1, r), n);
}

// One face of the box: centre along n, corners spanned by u (right seen from outside) and v (up), in
// a grid of `columns` x `rows` quads.
void AddFace(MeshBuilder& b, Vec3 n, Vec3 u, Vec3 v, int columns = 1, int rows = 1)
{
    // n cells need n + 1 lines. Both counts must be at least 1, since they are divisors below.
    std::vector<float> across(static_cast<size_t>(columns) + 1), up(static_cast<size_t>(rows) + 1);
    for (int c = 0; c <= columns; ++c)
        across[static_cast<size_t>(c)] = float(c) / float(columns);
    for (int r = 0; r <= rows; ++r)
        up[static_cast<size_t>(r)] = float(r) / float(rows);
    AddFace(b, n, u, v, across, up);
}

// The faces' spans in the order AddFace takes them: normal, right, up.
constexpr Vec3 BoxFaces[6][3] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                                 {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                 {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};

std::shared_ptr<Mesh> BuildBox()
{
    MeshBuilder b;
    for (const auto& face : BoxFaces)
        AddFace(b, face[0], face[1], face[2]);
    auto mesh = std::make_shared<Mesh>("Cube");
    b.ApplyTo(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> BuildQuad()
{
    MeshBuilder b;
    AddFace(b, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
    // AddFace puts the face at z = -0.5; the quad has to lie in the plane z = 0.
    for (Vec3& p : b.vertices)
        p.z = 0;
    auto mesh = std::make_shared<Mesh>("Quad");
    b.ApplyTo(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> BuildSphere()
{
    constexpr int Columns = 32, Rows = 16;
    MeshBuilder b;
    for (int r = 0; r <= Rows; ++r) {
        const float lat = -math::Pi / 2 + math::Pi * r / Rows;
        // The last column repeats the first one's positions with u = 1 instead of 0. Without it
        // the final strip would run the texture backwards from 31/32 to 0.
        for (int c = 0; c <= Columns; ++c) {
            const float lon = 2 * math::Pi * c / Columns;
            const Vec3 n{std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
            b.AddVertex(n * 0.5f, n, {float(c) / Columns, float(r) / Rows});
        }
    }
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            const auto i0 = static_cast<std::uint32_t>(r * (Columns + 1) + c);
            const auto i1 = i0 + 1, i2 = i0 + Columns + 1, i3 = i2 + 1;
            // The sum of the four corner normals points outwards through the patch, and serves as
            // the facing direction for both triangles.
            const Vec3 out = b.normals[i0] + b.normals[i1] + b.normals[i2] + b.normals[i3];
            // At the poles a whole row of vertices falls on one point. In the bottom row i0 and i1
            // coincide, in the top row i2 and i3, so the triangle using that pair has no area and
            // is left out.
            if (r > 0)
                b.AddTriangle(i0, i1, i3, out);
            if (r < Rows - 1)
                b.AddTriangle(i0, i3, i2, out);
        }
    auto mesh = std::make_shared<Mesh>("Sphere");
    b.ApplyTo(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> BuildCylinder()
{
    constexpr int Sides = 24;
    MeshBuilder b;
    // Each step adds a bottom vertex and then a top one, so side s starts at index 2 * s. The step
    // at s = Sides closes the texture seam.
    for (int s = 0; s <= Sides; ++s) {
        const float a = 2 * math::Pi * s / Sides;
        const Vec3 n{std::sin(a), 0, std::cos(a)};
        b.AddVertex(n * 0.5f + Vec3(0, -1, 0), n, {float(s) / Sides, 0});
        b.AddVertex(n * 0.5f + Vec3(0, 1, 0), n, {float(s) / Sides, 1});
    }
    for (int s = 0; s < Sides; ++s) {
        const auto i = static_cast<std::uint32_t>(2 * s);
        b.AddQuad(i, i + 1, i + 3, i + 2, b.normals[i] + b.normals[i + 2]);
    }
    // The caps need their own rim vertices, because their normals point along y while those of the
    // wall point sideways. Each cap is a fan around its centre.
    for (float y : {-1.0f, 1.0f}) {
        const Vec3 n{0, y, 0};
        const auto centre = b.AddVertex({0, y, 0}, n, {0.5f, 0.5f});
        const auto first = static_cast<std::uint32_t>(b.vertices.size());
        for (int s = 0; s <= Sides; ++s) {
            const float a = 2 * math::Pi * s / Sides;
            b.AddVertex({0.5f * std::sin(a), y, 0.5f * std::cos(a)}, n, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        for (int s = 0; s < Sides; ++s)
            b.AddTriangle(centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s) + 1, n);
    }
    auto mesh = std::make_shared<Mesh>("Cylinder");
    b.ApplyTo(*mesh);
    return mesh;
}

} // namespace

const std::shared_ptr<Mesh>& Primitives::GetMesh(PrimitiveType type)
{
    // The first call builds all four shapes, whichever one is asked for.
    static const std::shared_ptr<Mesh> box = BuildBox(), sphere = BuildSphere(), quad = BuildQuad(),
                                       cylinder = BuildCylinder();
    switch (type) {
    case PrimitiveType::Sphere: return sphere;
    case PrimitiveType::Quad: return quad;
    case PrimitiveType::Cylinder: return cylinder;
    case PrimitiveType::Box: break;
    }
    return box;
}

// `size` only decides where the cuts fall: the vertices stay within +-0.5, and the object's scale
// must supply the real size.
std::shared_ptr<Mesh> Primitives::TessellatedBox(Vec3 size, float cell, float growth, Vec3 from)
{
    constexpr int MaxSplits = 64;
    // Grid lines along one axis of the unit box (0 to 1 from its negative side): equal cells at most
    // `cell` long, or with growth, cells that lengthen with their distance from `from` outwards.
    const auto cuts = [&](int axis) {
        const float extent = std::abs(size[axis]);
        std::vector<float> at;
        if (growth > 0 && cell > 0 && std::isfinite(extent) && extent > 0 && std::isfinite(from[axis])) {
            // Distances here are in scaled units from the box's negative side: with extent 10,
            // from = 0 gives 5 and from = 2 gives 25. The walk starts at the nearest point on the
            // box, but cell lengths still use the distance to the true origin.
            const float origin = (from[axis] + 0.5f) * extent;
            const float start = std::clamp(origin, 0.0f, extent);
            // The cuts walk outwards both ways from the start. With extent 10, cell 1, growth 0.5
            // and from 0, `above` gets 6, 7.5, 9.75 and 10; the last gap of 0.25 is under half a
            // cell, so 9.75 goes. `below` mirrors it with 4, 2.5 and 0.
            std::vector<float> below, above;
            for (float p = start; p > 0 && below.size() <= MaxSplits;)
                below.push_back(p = std::max(0.0f, p - (cell + growth * std::abs(origin - p))));
            for (float p = start; p < extent && above.size() <= MaxSplits;)
                above.push_back(p = std::min(extent, p + cell + growth * std::abs(p - origin)));
            // A last sliver at either end joins its neighbour.
            for (std::vector<float>* side : {&below, &above})
                if (side->size() >= 2 && std::abs(side->back() - (*side)[side->size() - 2]) < 0.5f * cell)
                    side->erase(side->end() - 2);
            // Each walk may run one cut past MaxSplits, which is enough to fail this test. The
            // axis then falls back to the equal cells below.
            if (below.size() + above.size() <= MaxSplits) {
                // `below` was gathered from the start outwards, so it is reversed to make the
                // whole list rise.
                at.assign(below.rbegin(), below.rend());
                at.push_back(start);
                at.insert(at.end(), above.begin(), above.end());
                for (float& t : at)
                    t /= extent;
                // The ends are set exactly, so rounding in the division cannot open a gap between
                // neighbouring faces.
                at.front() = 0;
                at.back() = 1;
                return at;
            }
        }
        // Rounding up keeps cells within `cell`: extent 10 and cell 3 give 4 cells of 2.5, unless
        // MaxSplits caps the count. A cell of 0 or less, or a ratio that is not finite, leaves the
        // axis in one piece.
        const float parts = cell > 0 && std::isfinite(extent / cell) ? std::ceil(extent / cell) : 1.0f;
        const int n = std::clamp(static_cast<int>(parts), 1, MaxSplits);
        for (int i = 0; i <= n; ++i)
            at.push_back(float(i) / float(n));
        return at;
    };
    // Each axis is cut once and the faces share the result, so vertices of adjoining faces meet
    // along their common edge.
    const std::vector<float> lines[3] = {cuts(0), cuts(1), cuts(2)};
    // A face's span along a negative axis runs the lines the other way.
    const auto along = [&](Vec3 axis) {
        // Expects a direction along a single axis, as the spans in BoxFaces are.
        const int i = axis.x != 0 ? 0 : axis.y != 0 ? 1 : 2;
        std::vector<float> t = lines[i];
        // AddFace needs rising values from 0 to 1, so the list is both reversed and mirrored: 0,
        // 0.2, 1 becomes 0, 0.8, 1.
        if (axis[i] < 0) {
            std::reverse(t.begin(), t.end());
            for (float& x : t)
                x = 1 - x;
        }
        return t;
    };
    MeshBuilder b;
    for (const auto& face : BoxFaces)
        AddFace(b, face[0], face[1], face[2], along(face[1]), along(face[2]));
    auto mesh = std::make_shared<Mesh>("TessellatedCube");
    b.ApplyTo(*mesh);
    return mesh;
}

const std::shared_ptr<Material>& Primitives::DefaultMaterial()
{
    static const std::shared_ptr<Material> material = std::make_shared<Material>(ShaderKind::Lit, "Default-Material");
    return material;
}

SceneObject* Primitives::Create(Scene& scene, PrimitiveType type, std::string name, Transform* parent)
{
    SceneObject* object = scene.CreateObject(std::move(name), parent);
    object->AddComponent<MeshFilter>()->SetSharedMesh(GetMesh(type));
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(DefaultMaterial());
    // A value outside the enum would get the box mesh from GetMesh but no collider, so a new type
    // needs a case in both switches.
    switch (type) {
    case PrimitiveType::Box:
        object->AddComponent<BoxCollider>();
        break;
    case PrimitiveType::Sphere:
        object->AddComponent<SphereCollider>();
        break;
    case PrimitiveType::Quad:
    case PrimitiveType::Cylinder: {
        // No capsule shape exists, so the cylinder collides as its own triangles like the quad.
        const Mesh& mesh = *GetMesh(type);
        object->AddComponent<MeshCollider>()->SetMesh(mesh.vertices(), mesh.triangles());
        break;
    }
    }
    return object;
}

} // namespace vk
