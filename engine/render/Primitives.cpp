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

namespace vk {

namespace {

// One face of the box: centre along n, corners spanned by u (right seen from outside) and v (up), in
// a grid of `columns` x `rows` quads.
void AddFace(MeshBuilder& b, Vec3 n, Vec3 u, Vec3 v, int columns = 1, int rows = 1)
{
    const Vec3 corner = n * 0.5f - u * 0.5f - v * 0.5f;
    const auto first = static_cast<std::uint32_t>(b.vertices.size());
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            const Vec2 t(float(c) / float(columns), float(r) / float(rows));
            b.AddVertex(corner + u * t.x + v * t.y, n, t);
        }
    const auto at = [&](int c, int r) { return first + static_cast<std::uint32_t>(r * (columns + 1) + c); };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            b.AddQuad(at(c, r), at(c, r + 1), at(c + 1, r + 1), at(c + 1, r), n);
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
            const Vec3 out = b.normals[i0] + b.normals[i1] + b.normals[i2] + b.normals[i3];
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

std::shared_ptr<Mesh> Primitives::TessellatedBox(Vec3 size, float cell)
{
    constexpr int MaxSplits = 64;
    const auto splits = [&](Vec3 axis) {
        const float extent = std::abs(glm::dot(glm::abs(axis), size));
        const float parts = cell > 0 && std::isfinite(extent / cell) ? std::ceil(extent / cell) : 1.0f;
        return std::clamp(static_cast<int>(parts), 1, MaxSplits);
    };
    MeshBuilder b;
    for (const auto& face : BoxFaces)
        AddFace(b, face[0], face[1], face[2], splits(face[1]), splits(face[2]));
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
