#pragma once
// Accumulates vertices and triangles for meshes built in code (primitives, lines, text, particles).
// AddTriangle winds each triangle so that its front (clockwise) side faces `towards`.
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace vk {

struct MeshBuilder {
    std::vector<Vec3> vertices, normals;
    std::vector<Vec2> uv;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;

    std::uint32_t AddVertex(Vec3 p, Vec3 n, Vec2 t, Color c = Color::White())
    {
        vertices.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        colors.push_back(c);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 towards)
    {
        const Vec3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (glm::dot(face, towards) >= 0)
            indices.insert(indices.end(), {a, b, c});
        else
            indices.insert(indices.end(), {a, c, b});
    }
    // Quad of four corners in order around its edge.
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vec3 towards)
    {
        AddTriangle(a, b, c, towards);
        AddTriangle(a, c, d, towards);
    }
    void Reserve(std::size_t vertexCount, std::size_t indexCount)
    {
        vertices.reserve(vertexCount);
        normals.reserve(vertexCount);
        uv.reserve(vertexCount);
        colors.reserve(vertexCount);
        indices.reserve(indexCount);
    }
    void Clear()
    {
        vertices.clear();
        normals.clear();
        uv.clear();
        colors.clear();
        indices.clear();
    }
    // Copies the content into the mesh (as one submesh, into the mesh's kept storage) and leaves the
    // builder empty but with its capacity: rebuilding a mesh every frame allocates nothing once both
    // have seen the largest size.
    void ApplyTo(Mesh& mesh)
    {
        mesh.Clear();
        mesh.SetVertices(vertices);
        mesh.SetNormals(normals);
        mesh.SetUVs(uv);
        mesh.SetColors(colors);
        mesh.SetTriangles(indices, 0);
        Clear();
    }
};

} // namespace vk
