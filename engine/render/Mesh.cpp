/*
 * Stores vertex attributes and one triangle list per submesh, and keeps the bounds in step with
 * the vertices. The copying setters reuse the mesh's storage, which suits meshes rebuilt often,
 * while the moving ones take over the caller's. Triangle indices are checked against the vertex
 * count only when they are set, so vertices must go in first, and triangles must be set again
 * after the vertex list shrinks.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace vk {

namespace {
// Copies source into target's storage; growing, it at least doubles, so a mesh whose size creeps up
// frame by frame reallocates only now and then.
template <typename T> void CopyInto(std::vector<T>& target, const std::vector<T>& source)
{
    // Assigning a vector from its own range is not allowed, and there is nothing to copy anyway.
    if (&target == &source)
        return;
    // With room for 100, a source of 101 reserves 200 and a source of 500 reserves 500.
    if (target.capacity() < source.size())
        target.reserve(std::max(source.size(), 2 * target.capacity()));
    target.assign(source.begin(), source.end());
}
} // namespace

void Mesh::SetVertices(const std::vector<Vec3>& vertices)
{
    CopyInto(vertices_, vertices);
    RecalculateBounds();
    Touch();
}

void Mesh::SetVertices(std::vector<Vec3>&& vertices)
{
    vertices_ = std::move(vertices);
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(const std::vector<Vec3>& normals)
{
    CopyInto(normals_, normals);
    Touch();
}

void Mesh::SetNormals(std::vector<Vec3>&& normals)
{
    normals_ = std::move(normals);
    Touch();
}

void Mesh::SetUVs(const std::vector<Vec2>& uv)
{
    CopyInto(uv_, uv);
    Touch();
}

void Mesh::SetUVs(std::vector<Vec2>&& uv)
{
    uv_ = std::move(uv);
    Touch();
}

void Mesh::SetColors(const std::vector<Color>& colors)
{
    CopyInto(colors_, colors);
    Touch();
}

void Mesh::SetColors(std::vector<Color>&& colors)
{
    colors_ = std::move(colors);
    Touch();
}

void Mesh::Reserve(std::size_t vertexCount, std::size_t indexCount, int submesh)
{
    vertices_.reserve(vertexCount);
    normals_.reserve(vertexCount);
    uv_.reserve(vertexCount);
    colors_.reserve(vertexCount);
    // A negative index still leaves the vertex arrays reserved; only the index list is skipped.
    if (EnsureSubmesh(submesh))
        submeshes_[static_cast<size_t>(submesh)].reserve(indexCount);
}

void Mesh::SetSubMeshCount(int count)
{
    // At least one submesh remains, even for zero or a negative count; lowering the count discards
    // the last lists.
    submeshes_.resize(static_cast<size_t>(std::max(1, count)));
    Touch();
}

bool Mesh::EnsureSubmesh(int submesh)
{
    // Tested before the conversion to size_t, which would turn -1 into a huge index.
    if (submesh < 0) {
        Log::Warning("Mesh", "Submesh index " + std::to_string(submesh) + " is negative on '" + name_ + "'.");
        return false;
    }
    // Gaps are filled with empty lists: asking for submesh 3 when only 0 exists creates 1, 2 and
    // 3.
    if (submesh >= subMeshCount())
        submeshes_.resize(static_cast<size_t>(submesh) + 1);
    return true;
}

// Compacts the list in place; kept never passes i, so no unread index is overwritten. Of 8 indices
// the last 2 form no triangle, and if the second triangle is out of range too, 3 stay and 5 are
// reported.
void Mesh::DropInvalidTriangles(std::vector<std::uint32_t>& indices) const
{
    const size_t whole = indices.size() - indices.size() % 3;
    size_t dropped = indices.size() - whole;
    size_t kept = 0;
    const auto n = static_cast<std::uint32_t>(vertices_.size());
    for (size_t i = 0; i < whole; i += 3) {
        if (indices[i] < n && indices[i + 1] < n && indices[i + 2] < n) {
            indices[kept] = indices[i];
            indices[kept + 1] = indices[i + 1];
            indices[kept + 2] = indices[i + 2];
            kept += 3;
        } else {
            dropped += 3;
        }
    }
    indices.resize(kept);
    if (dropped)
        Log::Warning("Mesh", "Dropped " + std::to_string(dropped) + " invalid triangle indices on '" + name_ + "'.");
}

void Mesh::SetTriangles(const std::vector<std::uint32_t>& indices, int submesh)
{
    // The indices may be one of this mesh's own lists, which making room for another could move.
    for (const auto& own : submeshes_)
        if (&own == &indices && submesh >= subMeshCount()) {
            // The temporary copy selects the moving overload, which no longer depends on the list
            // being relocated.
            SetTriangles(std::vector<std::uint32_t>(indices), submesh);
            return;
        }
    if (!EnsureSubmesh(submesh))
        return;
    // Taken only after EnsureSubmesh, whose resize may move the lists and leave an earlier
    // reference dangling.
    auto& target = submeshes_[static_cast<size_t>(submesh)];
    CopyInto(target, indices);
    DropInvalidTriangles(target);
    Touch();
}

void Mesh::SetTriangles(std::vector<std::uint32_t>&& indices, int submesh)
{
    if (!EnsureSubmesh(submesh))
        return;
    auto& target = submeshes_[static_cast<size_t>(submesh)];
    // Moving a list onto itself could lose its contents, so then it is only checked again.
    if (&target != &indices)
        target = std::move(indices);
    DropInvalidTriangles(target);
    Touch();
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int submesh) const
{
    // Static, so the reference returned for an unknown submesh stays valid.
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
            // The cross product is left at its full length, twice the triangle's area, so larger
            // faces pull a shared normal further their way.
            n[s[i]] += face;
            n[s[i + 1]] += face;
            n[s[i + 2]] += face;
        }
    for (Vec3& v : n) {
        const float len = glm::length(v);
        // Vertices that no triangle uses, or whose faces cancel out, get an upward normal instead
        // of a division by zero.
        v = len > 1e-12f ? v / len : Vec3(0, 1, 0);
    }
    normals_ = std::move(n);
    Touch();
}

void Mesh::RecalculateBounds()
{
    // An empty list has no front() to start from, so the bounds return to their default.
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
    // One empty submesh, keeping the first one's storage for the mesh's next build.
    submeshes_.resize(1);
    submeshes_.front().clear();
    bounds_ = {};
    Touch();
}

} // namespace vk
