/*
 * Builds a strip of quads anew for each camera, since its sideways direction depends on where that
 * camera stands. PrepareMesh places two vertices per point, joins neighbouring pairs, fans the
 * caps out from the end pairs and then applies the builder to the one mesh it returns. The next
 * call overwrites that mesh, so a result holds for one camera only.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace vk {

namespace {
const std::shared_ptr<Material>& LineMaterial()
{
    // One instance serves every line that keeps the default, so changing it through one line
    // changes them all.
    static const std::shared_ptr<Material> m = std::make_shared<Material>(ShaderKind::Sprite, "Line");
    return m;
}
Color Mix(Color a, Color b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

LineRenderer::LineRenderer() { SetSharedMaterial(LineMaterial()); }

void LineRenderer::SetPosition(int index, Vec3 position)
{
    // An index outside the list is ignored; only SetPositions changes the number of points.
    if (index >= 0 && index < positionCount())
        positions_[static_cast<size_t>(index)] = position;
}

Mat4 LineRenderer::meshToWorldMatrix() const
{
    return useWorldSpace ? Mat4(1.0f) : transform().localToWorldMatrix();
}

Bounds LineRenderer::bounds() const
{
    if (positions_.empty())
        return {transform().position(), Vec3(0)};
    const Mat4 m = meshToWorldMatrix();
    Bounds b{Vec3(m * Vec4(positions_.front(), 1)), Vec3(0)};
    for (const Vec3& p : positions_)
        b.Encapsulate(Vec3(m * Vec4(p, 1)));
    b.extents += Vec3(std::max(startWidth, endWidth) * 0.5f);
    return b;
}

const Mesh* LineRenderer::PrepareMesh(const Camera& camera)
{
    builder_.Clear();
    if (positions_.size() < 2) {
        // Applying the emptied builder keeps an earlier, longer line's ribbon from being returned.
        builder_.ApplyTo(mesh_);
        return &mesh_;
    }
    // Work in the mesh's own space: the camera position taken there keeps the ribbon facing it.
    const Mat4 toMesh = glm::inverse(meshToWorldMatrix());
    const Vec3 eye = Vec3(toMesh * Vec4(camera.transform().position(), 1));
    float total = 0;
    std::vector<float>& along = along_;
    along.assign(positions_.size(), 0);
    for (size_t i = 1; i < positions_.size(); ++i)
        along[i] = total += glm::length(positions_[i] - positions_[i - 1]);
    const size_t n = positions_.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec3 p = positions_[i];
        // Inner points take the direction between both neighbours, which evens out the bend; the
        // ends are clamped to their single segment.
        const Vec3 tangent = positions_[std::min(i + 1, n - 1)] - positions_[i == 0 ? 0 : i - 1];
        const Vec3 toEye = eye - p;
        Vec3 side = glm::cross(tangent, toEye);
        const float len = glm::length(side);
        // The cross product vanishes when points coincide or the line runs straight at the eye, so
        // a fixed side replaces the division by zero.
        side = len > 1e-9f ? side / len : Vec3(1, 0, 0);
        // Points at distances 0, 1 and 4 get t of 0, 0.25 and 1. If all points coincide, their
        // index spreads t instead.
        const float t = total > 0 ? along[i] / total : float(i) / float(n - 1);
        const float w = math::Lerp(startWidth, endWidth, t) * 0.5f;
        const Color c = Mix(startColor, endColor, t);
        const Vec3 normal = glm::length(toEye) > 1e-9f ? glm::normalize(toEye) : Vec3(0, 0, -1);
        builder_.AddVertex(p - side * w, normal, {t, 0}, c);
        builder_.AddVertex(p + side * w, normal, {t, 1}, c);
        if (i > 0) {
            const auto k = static_cast<std::uint32_t>(2 * i);
            builder_.AddQuad(k - 2, k - 1, k + 1, k, toEye);
        }
    }
    if (numCapVertices > 0) {
        for (int end = 0; end < 2; ++end) {
            const size_t i = end == 0 ? 0 : n - 1;
            const Vec3 p = positions_[i];
            const Vec3 outward = glm::normalize(end == 0 ? positions_[0] - positions_[1] : positions_[n - 1] - positions_[n - 2]);
            const auto a = static_cast<std::uint32_t>(2 * i), b = a + 1;
            const Vec3 s = builder_.vertices[b] - p;
            const float w = glm::length(s);
            // Coinciding end points make outward NaN and a zero width leaves no radius; either way
            // this end gets no cap.
            if (w <= 0 || !std::isfinite(outward.x))
                continue;
            const Vec3 sn = s / w;
            const Color c = builder_.colors[a];
            const Vec3 toEye = eye - p;
            const auto centre = builder_.AddVertex(p, builder_.normals[a], {end == 0 ? 0.0f : 1.0f, 0.5f}, c);
            std::uint32_t prev = a;
            for (int k = 1; k <= numCapVertices; ++k) {
                // The arc runs from vertex a round to b, both already present, so the angles leave
                // out 0 and 180 degrees: three cap vertices fall at 45, 90 and 135.
                const float ang = math::Pi * k / (numCapVertices + 1);
                const Vec3 q = p + (-sn * std::cos(ang) + outward * std::sin(ang)) * w;
                const auto v = builder_.AddVertex(q, builder_.normals[a], {end == 0 ? 0.0f : 1.0f, 0.5f}, c);
                builder_.AddTriangle(centre, prev, v, toEye);
                prev = v;
            }
            builder_.AddTriangle(centre, prev, b, toEye);
        }
    }
    builder_.ApplyTo(mesh_);
    return &mesh_;
}

} // namespace vk
