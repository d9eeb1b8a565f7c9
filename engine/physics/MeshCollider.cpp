/*
 * Keeps a triangle list and finds the point on it nearest to a world point. SetMesh stores only
 * triangles whose indices lie inside the vertex list, so ClosestPoint can look vertices up without
 * checking. The search tries every triangle in world space, so its cost grows with the mesh.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <limits>

namespace vk {

namespace {

// Nearest point of triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
Vec3 ClosestOnTriangle(Vec3 p, Vec3 a, Vec3 b, Vec3 c)
{
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const Vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Only the face is left, and the three areas become weights that sum to 1. For a (0,0,0), b
    // (1,0,0), c (0,1,0) and p (0.25,0.25,1), va is 0.5 and vb and vc are 0.25, giving
    // (0.25,0.25,0).
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

} // namespace

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices)
{
    // Rounds down to whole triangles: of 7 indices 6 are read, and the leftover one triggers the
    // warning.
    const size_t whole = indices.size() / 3 * 3;
    std::vector<std::uint32_t> kept;
    kept.reserve(whole);
    bool dropped = whole != indices.size();
    for (size_t i = 0; i < whole; i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size()) {
            dropped = true;
            continue;
        }
        kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    if (dropped)
        Log::Warning("MeshCollider", "Dropped triangles with indices outside the vertex list.");
    vertices_ = std::move(vertices);
    indices_ = std::move(kept);
    ShapeChanged();
}

Vec3 MeshCollider::ClosestPoint(Vec3 worldPoint) const
{
    // Without triangles there is no surface, so the object's position stands in.
    if (indices_.empty())
        return gameObject()->transform().position();
    const Transform& t = gameObject()->transform();
    Vec3 best = worldPoint;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const Vec3 q = ClosestOnTriangle(worldPoint, t.TransformPoint(vertices_[indices_[i]]),
                                         t.TransformPoint(vertices_[indices_[i + 1]]),
                                         t.TransformPoint(vertices_[indices_[i + 2]]));
        // Squared distances order the same way as distances and save a root.
        const float d = glm::dot(q - worldPoint, q - worldPoint);
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    return best;
}

} // namespace vk
