#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

namespace vk {

void Mesh::SetVertices(std::vector<Vec3> vertices)
{
    vertices_ = std::move(vertices);
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<Vec3> normals)
{
    normals_ = std::move(normals);
    Touch();
}

void Mesh::SetUVs(std::vector<Vec2> uv)
{
    uv_ = std::move(uv);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors)
{
    colors_ = std::move(colors);
    Touch();
}

void Mesh::SetSubMeshCount(int count)
{
    submeshes_.resize(static_cast<size_t>(std::max(1, count)));
    Touch();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int submesh)
{
    if (submesh < 0) {
        Log::Warning("Mesh", "Submesh index " + std::to_string(submesh) + " is negative on '" + name_ + "'.");
        return;
    }
    if (submesh >= subMeshCount())
        submeshes_.resize(static_cast<size_t>(submesh) + 1);
    const size_t whole = indices.size() - indices.size() % 3;
    std::vector<std::uint32_t> kept;
    kept.reserve(whole);
    size_t dropped = indices.size() - whole;
    for (size_t i = 0; i < whole; i += 3) {
        const auto n = static_cast<std::uint32_t>(vertices_.size());
        if (indices[i] < n && indices[i + 1] < n && indices[i + 2] < n)
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
        else
            dropped += 3;
    }
    if (dropped)
        Log::Warning("Mesh", "Dropped " + std::to_string(dropped) + " invalid triangle indices on '" + name_ + "'.");
    submeshes_[static_cast<size_t>(submesh)] = std::move(kept);
    Touch();
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int submesh) const
{
    static const std::vector<std::uint32_t> none;
    if (submesh < 0 || submesh >= subMeshCount())
        return none;
    return submeshes_[static_cast<size_t>(submesh)];
}

std::vector<std::uint32_t> Mesh::triangles() const
{
    std::vector<std::uint32_t> all;
    for (const auto& s : submeshes_)
        all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::RecalculateNormals()
{
    std::vector<Vec3> n(vertices_.size(), Vec3(0));
    for (const auto& s : submeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vec3 a = vertices_[s[i]], b = vertices_[s[i + 1]], c = vertices_[s[i + 2]];
            // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out of the front.
            const Vec3 face = glm::cross(b - a, c - a);
            n[s[i]] += face;
            n[s[i + 1]] += face;
            n[s[i + 2]] += face;
        }
    for (Vec3& v : n) {
        const float len = glm::length(v);
        v = len > 1e-12f ? v / len : Vec3(0, 1, 0);
    }
    normals_ = std::move(n);
    Touch();
}

void Mesh::RecalculateBounds()
{
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo = vertices_.front(), hi = vertices_.front();
    for (const Vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::Clear()
{
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    submeshes_.assign(1, {});
    bounds_ = {};
    Touch();
}

} // namespace vk
