/*
 * Builds closed solids by appending vertices and triangles to a MeshBuilder that may already hold
 * other shapes. Boxes and cylinders only prepare an outline, then go through the extrusion or the
 * lathe. Both of those clean the outline, turn it counter-clockwise so that edge normals point
 * outward, and emit separate vertices for each edge so that sharp corners can keep split normals.
 * They note the buffer sizes before adding anything, because the final placement step must
 * transform only what they added themselves. No state is kept between calls.
 */
#include "engine/render/MeshBuilderShapes.h"

#include <algorithm>
#include <cmath>

namespace vk::meshshapes {
namespace {

constexpr float Pi = 3.14159265358979f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Returns the fallback for a vector too short to have a direction, where the division would give
// infinities or NaN.
Vec2 SafeNormalize(Vec2 v, Vec2 fallback)
{
    const float l = glm::length(v);
    return l > 1e-9f ? v / l : fallback;
}

// Outward normal of the edge a -> b of a counter-clockwise outline.
Vec2 EdgeNormal(Vec2 a, Vec2 b)
{
    // Turning the edge by -90 degrees points outward only for a counter-clockwise outline: the
    // bottom edge (0,0) to (1,0) gives (0,-1). Callers therefore fix the winding first.
    const Vec2 d = b - a;
    return SafeNormalize({d.y, -d.x}, {0, 1});
}

// Normal at one end of an edge: shared with the neighbouring edge when the corner is gentle.
Vec2 CornerNormal(Vec2 edge, Vec2 neighbour, float smoothAngle)
{
    // Rounding can push the dot product of two unit vectors slightly past 1, for which acos
    // returns NaN.
    const float cosine = std::clamp(glm::dot(edge, neighbour), -1.0f, 1.0f);
    // Both edges at a corner compute the same normalized sum, so their separate vertices shade as
    // one smooth surface. With a limit of 35, a 20 degree bend is smoothed and a 90 degree one
    // stays hard.
    if (std::acos(cosine) * 180.0f / Pi < smoothAngle)
        return SafeNormalize(edge + neighbour, edge);
    return edge;
}

// Drops consecutive repeats, including last points that coincide with the first, since the outline
// closes itself and a zero-length edge has no normal.
std::vector<Vec2> Cleaned(const std::vector<Vec2>& outline)
{
    std::vector<Vec2> out;
    for (Vec2 p : outline)
        if (out.empty() || glm::distance(out.back(), p) > 1e-7f)
            out.push_back(p);
    while (out.size() > 1 && glm::distance(out.front(), out.back()) <= 1e-7f)
        out.pop_back();
    return out;
}

// Carries what was added since firstVertex/firstIndex through the placement.
void Place(MeshBuilder& b, size_t firstVertex, size_t firstIndex, const Mat4& m)
{
    if (m == Mat4(1.0f))
        return;
    // The inverse transpose keeps normals perpendicular to their surface under non-uniform scale,
    // where the plain matrix would tilt them. It needs an invertible placement, so no axis may be
    // scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    for (size_t i = firstVertex; i < b.vertices.size(); ++i) {
        b.vertices[i] = Vec3(m * Vec4(b.vertices[i], 1.0f));
        const Vec3 n = normalMatrix * b.normals[i];
        const float l = glm::length(n);
        b.normals[i] = l > 1e-9f ? n / l : Vec3(0, 1, 0);
    }
    if (glm::determinant(glm::mat3(m)) < 0) // a mirror turns the faces inside out: turn them back
        for (size_t i = firstIndex; i + 2 < b.indices.size(); i += 3)
            std::swap(b.indices[i + 1], b.indices[i + 2]);
}

// Expects a, b, c counter-clockwise. The comparisons are strict, so a point exactly on an edge
// counts as outside and does not block an ear.
bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c)
{
    return Cross(b - a, p - a) > 0 && Cross(c - b, p - b) > 0 && Cross(a - c, p - c) > 0;
}

} // namespace

float SignedArea(const std::vector<Vec2>& outline)
{
    // Shoelace sum with the last point joined to the first. The unit square (0,0), (1,0), (1,1),
    // (0,1) adds 0 + 1 + 1 + 0 and returns 1; reversed it returns -1, and an empty outline returns
    // 0.
    float area = 0;
    for (size_t i = 0; i < outline.size(); ++i)
        area += Cross(outline[i], outline[(i + 1) % outline.size()]);
    return area * 0.5f;
}

// Works on a ring of indices, so the results still refer to the caller's order even when the ring
// is reversed. An outline of n points yields n - 2 triangles, for example 4 for an L of six
// corners, and fewer than three points yield none.
std::vector<int> Triangulate(const std::vector<Vec2>& outline)
{
    std::vector<int> result;
    std::vector<int> ring(outline.size());
    for (size_t i = 0; i < ring.size(); ++i)
        ring[i] = static_cast<int>(i);
    if (SignedArea(outline) < 0)
        std::reverse(ring.begin(), ring.end());
    size_t guard = 0;
    while (ring.size() > 3 && guard++ < outline.size() * outline.size()) {
        bool clipped = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            const int ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i], ic = ring[(i + 1) % ring.size()];
            const Vec2 a = outline[static_cast<size_t>(ia)], b = outline[static_cast<size_t>(ib)],
                       c = outline[static_cast<size_t>(ic)];
            // A reflex or flat corner is not an ear. It stays in the ring until clipping its
            // neighbours makes it convex or the fan below takes it.
            if (Cross(b - a, c - b) <= 1e-12f)
                continue;
            bool empty = true;
            for (int other : ring)
                if (other != ia && other != ib && other != ic && InsideTriangle(outline[static_cast<size_t>(other)], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty)
                continue;
            result.insert(result.end(), {ia, ib, ic});
            // Erasing shifts the ring and changes both neighbours' corners, so the search starts
            // again from the beginning.
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) { // degenerate rest (collinear points): close it as a fan
            for (size_t i = 1; i + 1 < ring.size(); ++i)
                result.insert(result.end(), {ring[0], ring[i], ring[i + 1]});
            return result;
        }
    }
    if (ring.size() == 3)
        result.insert(result.end(), {ring[0], ring[1], ring[2]});
    return result;
}

void AddExtrusion(MeshBuilder& b, const std::vector<Vec2>& profile, float x0, float x1, float bevel, Color color,
                  const Mat4& placement, float smoothAngle)
{
    std::vector<Vec2> p = Cleaned(profile);
    if (p.size() < 3)
        return;
    if (SignedArea(p) < 0)
        std::reverse(p.begin(), p.end());
    if (x1 < x0)
        std::swap(x0, x1);
    // Two bevels take at most 90% of the width, so the side wall never vanishes: a width of 2
    // allows a bevel of 0.9 and leaves a wall of 0.2.
    bevel = std::clamp(bevel, 0.0f, (x1 - x0) * 0.45f);
    const size_t firstVertex = b.vertices.size(), firstIndex = b.indices.size();
    const size_t n = p.size();
    std::vector<Vec2> normal(n), inset(n);
    for (size_t i = 0; i < n; ++i)
        normal[i] = EdgeNormal(p[i], p[(i + 1) % n]);
    for (size_t i = 0; i < n; ++i) {
        // normal[i] belongs to the edge from point i to i + 1, so the edges meeting at point i are
        // i - 1 and i.
        const Vec2 before = normal[(i + n - 1) % n], after = normal[i];
        const Vec2 miter = SafeNormalize(before + after, after);
        // Dividing by the cosine moves both adjoining edges inward by the full bevel. At a square
        // corner the cosine is 0.707, so the point moves 1.414 bevels along the diagonal, one
        // along each axis. The floor of 0.35 limits the move to about 2.86 bevels at very sharp
        // corners.
        const float length = bevel / std::max(glm::dot(miter, after), 0.35f);
        inset[i] = p[i] - miter * length;
    }
    auto at = [](float x, Vec2 q) { return Vec3(x, q.y, q.x); };
    auto dir = [](Vec2 q) { return Vec3(0, q.y, q.x); };
    const float xa = x0 + bevel, xb = x1 - bevel;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const Vec2 e = normal[i];
        const Vec2 na = CornerNormal(e, normal[(i + n - 1) % n], smoothAngle);
        const Vec2 nb = CornerNormal(e, normal[j], smoothAngle);
        // The quad is wound by the edge's own normal, not by the smoothed corner normals, which
        // may lean away from the flat face.
        const Vec3 towards = dir(e);
        const auto a0 = b.AddVertex(at(xa, p[i]), dir(na), {p[i].x, p[i].y}, color);
        const auto a1 = b.AddVertex(at(xb, p[i]), dir(na), {p[i].x, p[i].y}, color);
        const auto b1 = b.AddVertex(at(xb, p[j]), dir(nb), {p[j].x, p[j].y}, color);
        const auto b0 = b.AddVertex(at(xa, p[j]), dir(nb), {p[j].x, p[j].y}, color);
        b.AddQuad(a0, a1, b1, b0, towards);
        if (bevel <= 0)
            continue;
        for (float side : {1.0f, -1.0f}) {
            const float outer = side > 0 ? xb : xa, cap = side > 0 ? x1 : x0;
            const Vec3 axis(side, 0, 0);
            // The wall normal and the axis are perpendicular unit vectors, so their sum is never
            // zero and leans 45 degrees between wall and cap.
            const auto o0 = b.AddVertex(at(outer, p[i]), glm::normalize(dir(na) + axis), {p[i].x, p[i].y}, color);
            const auto c0 = b.AddVertex(at(cap, inset[i]), glm::normalize(dir(na) + axis), {inset[i].x, inset[i].y}, color);
            const auto c1 = b.AddVertex(at(cap, inset[j]), glm::normalize(dir(nb) + axis), {inset[j].x, inset[j].y}, color);
            const auto o1 = b.AddVertex(at(outer, p[j]), glm::normalize(dir(nb) + axis), {p[j].x, p[j].y}, color);
            b.AddQuad(o0, c0, c1, o1, towards + axis);
        }
    }
    const std::vector<Vec2>& capOutline = bevel > 0 ? inset : p;
    // One triangulation serves both caps; AddTriangle flips the order for the cap facing the other
    // way. The caps get their own vertices because their normals point along x.
    const std::vector<int> triangles = Triangulate(capOutline);
    for (float side : {1.0f, -1.0f}) {
        const float x = side > 0 ? x1 : x0;
        const auto base = static_cast<std::uint32_t>(b.vertices.size());
        for (Vec2 q : capOutline)
            b.AddVertex(at(x, q), {side, 0, 0}, {q.x, q.y}, color);
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
            b.AddTriangle(base + static_cast<std::uint32_t>(triangles[t]), base + static_cast<std::uint32_t>(triangles[t + 1]),
                          base + static_cast<std::uint32_t>(triangles[t + 2]), {side, 0, 0});
    }
    Place(b, firstVertex, firstIndex, placement);
}

void AddLathe(MeshBuilder& b, const std::vector<Vec2>& profile, int segments, Color color, const Mat4& placement,
              float smoothAngle)
{
    // The profile stays open, so its first and last points are not merged as in Cleaned. Negative
    // radii are clamped to the axis.
    std::vector<Vec2> p;
    for (Vec2 q : profile)
        if (p.empty() || glm::distance(p.back(), q) > 1e-7f)
            p.push_back({std::max(q.x, 0.0f), q.y});
    if (p.size() < 2)
        return;
    // Outward normals need the outline (closed along the axis) counter-clockwise in (r, z).
    std::vector<Vec2> closed = p;
    // SignedArea joins the last point back to the first. The profile (0,0), (1,0), (1,2), (0,2)
    // has area 2, and its edge at radius 1 gets the outward normal (1,0).
    if (SignedArea(closed) < 0)
        std::reverse(p.begin(), p.end());
    segments = std::max(segments, 3);
    const size_t firstVertex = b.vertices.size(), firstIndex = b.indices.size();
    const size_t n = p.size();
    std::vector<Vec2> normal(n - 1);
    for (size_t i = 0; i + 1 < n; ++i)
        normal[i] = EdgeNormal(p[i], p[i + 1]);
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec2 na = i > 0 ? CornerNormal(normal[i], normal[i - 1], smoothAngle) : normal[i];
        const Vec2 nb = i + 2 < n ? CornerNormal(normal[i], normal[i + 1], smoothAngle) : normal[i];
        const auto base = static_cast<std::uint32_t>(b.vertices.size());
        // The column at k = segments repeats the positions of k = 0 with u = 1 instead of 0, so
        // the texture does not run backwards across the last segment. Eight segments make 18
        // vertices per profile edge.
        for (int k = 0; k <= segments; ++k) {
            const float a = 2 * Pi * static_cast<float>(k) / static_cast<float>(segments);
            const float c = std::cos(a), s = std::sin(a);
            const float u = static_cast<float>(k) / static_cast<float>(segments);
            b.AddVertex({p[i].x * c, p[i].x * s, p[i].y}, {na.x * c, na.x * s, na.y}, {u, p[i].y}, color);
            b.AddVertex({p[i + 1].x * c, p[i + 1].x * s, p[i + 1].y}, {nb.x * c, nb.x * s, nb.y}, {u, p[i + 1].y}, color);
        }
        for (int k = 0; k < segments; ++k) {
            // Vertices alternate between the edge's start and end, so a0 and a1 share one angle
            // and b0 and b1 the next.
            const std::uint32_t a0 = base + static_cast<std::uint32_t>(k * 2), a1 = a0 + 1, b0 = a0 + 2, b1 = a0 + 3;
            const float a = 2 * Pi * (static_cast<float>(k) + 0.5f) / static_cast<float>(segments);
            const Vec3 towards(normal[i].x * std::cos(a), normal[i].x * std::sin(a), normal[i].y);
            // On the axis all columns meet in one point, so a quad there would contain a triangle
            // without area. Such an edge gets one triangle per segment, and an edge lying along
            // the axis gets none.
            if (p[i].x > 1e-7f || p[i + 1].x > 1e-7f) {
                if (p[i].x <= 1e-7f)
                    b.AddTriangle(a0, a1, b1, towards);
                else if (p[i + 1].x <= 1e-7f)
                    b.AddTriangle(a0, a1, b0, towards);
                else
                    b.AddQuad(a0, a1, b1, b0, towards);
            }
        }
    }
    Place(b, firstVertex, firstIndex, placement);
}

std::vector<Vec2> ChamferedRect(Vec2 min, Vec2 max, float chamfer)
{
    // max must not lie below min on either axis, since std::clamp needs ordered limits. The cap of
    // 45% leaves at least a tenth of the shorter side uncut.
    chamfer = std::clamp(chamfer, 0.0f, std::min(max.x - min.x, max.y - min.y) * 0.45f);
    if (chamfer <= 0)
        return {min, {max.x, min.y}, max, {min.x, max.y}};
    return {{min.x + chamfer, min.y}, {max.x - chamfer, min.y}, {max.x, min.y + chamfer}, {max.x, max.y - chamfer},
            {max.x - chamfer, max.y}, {min.x + chamfer, max.y}, {min.x, max.y - chamfer}, {min.x, min.y + chamfer}};
}

void AppendArc(std::vector<Vec2>& points, Vec2 center, float radius, float fromDegrees, float toDegrees, int steps)
{
    // Both ends are included, so 0 to 90 degrees in 2 steps appends three points, at 0, 45 and 90.
    // An end below the start runs clockwise.
    steps = std::max(steps, 1);
    for (int i = 0; i <= steps; ++i) {
        const float a = (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(steps)) * Pi / 180.0f;
        points.push_back(center + radius * Vec2(std::cos(a), std::sin(a)));
    }
}

void AddBox(MeshBuilder& b, Vec3 center, Vec3 size, float bevel, Color color, const Mat4& placement)
{
    // A third is below the 45% limits applied later to the profile and to the extrusion, so
    // neither shrinks the bevel further and all twelve edges are cut equally.
    const float limit = std::min({size.x, size.y, size.z}) / 3.0f;
    bevel = std::clamp(bevel, 0.0f, limit);
    const Vec2 half(size.z * 0.5f, size.y * 0.5f);
    const Vec2 c(center.z, center.y);
    // The chamfers meet the faces at 45 degrees, above the 30 degree limit, so every face is
    // shaded flat.
    AddExtrusion(b, ChamferedRect(c - half, c + half, bevel), center.x - size.x * 0.5f, center.x + size.x * 0.5f, bevel,
                 color, placement, 30.0f);
}

void AddCylinder(MeshBuilder& b, float radius, float z0, float z1, float bevel, int segments, Color color,
                 const Mat4& placement)
{
    if (z1 < z0)
        std::swap(z0, z1);
    // Radius 1 and height 1 allow a bevel of 0.45, which leaves a wall 0.1 high and a flat cap of
    // radius 0.55.
    bevel = std::clamp(bevel, 0.0f, std::min(radius, (z1 - z0) * 0.5f) * 0.9f);
    // Starting and ending at radius 0 closes both ends.
    std::vector<Vec2> profile{{0, z0}};
    if (bevel > 0)
        profile.insert(profile.end(), {{radius - bevel, z0}, {radius, z0 + bevel}, {radius, z1 - bevel}, {radius - bevel, z1}});
    else
        profile.insert(profile.end(), {{radius, z0}, {radius, z1}});
    profile.push_back({0, z1});
    AddLathe(b, profile, segments, color, placement, 30.0f);
}

} // namespace vk::meshshapes
