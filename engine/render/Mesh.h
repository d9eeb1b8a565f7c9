#pragma once
// Geometry built in code: vertex streams (positions, normals, texture coordinates, colours) and one
// index list per submesh, three indices per triangle, wound clockwise seen from the front.
// Meshes are shared (std::shared_ptr) between filters and caches and live as long as their last user.
// Every change bumps version() so a drawing back end re-uploads only what changed.
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vk {

class Mesh {
public:
    explicit Mesh(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Setting positions recomputes the bounds. Streams of another length than the positions are
    // ignored when drawing (defaults are used instead), so they may be set in any order. A stream given
    // by reference is copied into the mesh's own storage, which is kept from one call to the next (a
    // mesh rebuilt every frame stops allocating once it has seen its largest size); one given as an
    // rvalue is taken over.
    void SetVertices(const std::vector<Vec3>& vertices);
    void SetVertices(std::vector<Vec3>&& vertices);
    void SetNormals(const std::vector<Vec3>& normals);
    void SetNormals(std::vector<Vec3>&& normals);
    void SetUVs(const std::vector<Vec2>& uv);
    void SetUVs(std::vector<Vec2>&& uv);
    void SetColors(const std::vector<Color>& colors);
    void SetColors(std::vector<Color>&& colors);
    // Room for this many vertices and indices (of the given submesh) before any is set.
    void Reserve(std::size_t vertexCount, std::size_t indexCount, int submesh = 0);

    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void SetSubMeshCount(int count);
    // Indices of one submesh; indices past the vertex list and a count not divisible by three are
    // dropped with a warning so a drawing back end never reads out of range.
    void SetTriangles(const std::vector<std::uint32_t>& indices, int submesh = 0);
    void SetTriangles(std::vector<std::uint32_t>&& indices, int submesh = 0);
    const std::vector<std::uint32_t>& GetTriangles(int submesh = 0) const;
    // All submeshes' indices in one list.
    std::vector<std::uint32_t> triangles() const;

    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void Clear();

    std::uint64_t version() const { return version_; }

    // Back-end data (the GPU copy); owned by whichever back end drew this mesh last.
    mutable std::shared_ptr<void> backendData;

private:
    void Touch() { ++version_; }
    // Makes room for the submesh; false (with a warning) when the index is negative.
    bool EnsureSubmesh(int submesh);
    // Drops the indices past the vertex list and a trailing incomplete triangle, in place.
    void DropInvalidTriangles(std::vector<std::uint32_t>& indices) const;

    std::string name_;
    std::vector<Vec3> vertices_, normals_;
    std::vector<Vec2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<std::uint32_t>> submeshes_{{}};
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

} // namespace vk
