#include "Range/OverheadLightShadows.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace velkaro::RuntimeBootstrap {

namespace {

// How much of the floor's light one row of lights' shadow takes away where its lights' shadows
// overlap: the overhead light's share of the floor's light under the ambient.
constexpr float ShadowDarkness = 0.42f;
// Lifted off the floor so the depth test keeps it on top.
constexpr float FloorLift = 0.003f;
// The penumbra's width: a little at the object's foot, more the longer the shadow.
constexpr float PenumbraBase = 0.04f;
constexpr float PenumbraPerMetre = 0.12f;
// Lights this much farther along the lane than the nearest one still count as its row, and a row this
// little behind an object still counts as over it.
constexpr float RowDepth = 0.5f;

// A dark square whose edges fade out over the outer quarter each way; a shadow samples it across its
// middle, from its rim (u = 0, clear) to its core (u = 0.5, dark), so it does not end in a hard line. `lights` shadows overlap in the core, each as dark as gives the row's
// darkness where all of them fall together.
const std::shared_ptr<vk::Material>& ShadowMaterial(int lights)
{
    static std::map<int, std::shared_ptr<vk::Material>> materials;
    std::shared_ptr<vk::Material>& material = materials[std::max(lights, 1)];
    if (material)
        return material;
    static const std::shared_ptr<vk::Texture2D> texture = [] {
        constexpr int Side = 32;
        auto t = std::make_shared<vk::Texture2D>(Side, Side, true);
        const auto fade = [](float u) {
            const float edge = std::clamp(std::min(u, 1 - u) * 4, 0.0f, 1.0f);
            return edge * edge * (3 - 2 * edge);
        };
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / Side, v = (static_cast<float>(y) + 0.5f) / Side;
                t->SetPixel(x, y, {0, 0, 0, fade(u) * fade(v)});
            }
        t->wrapMode = vk::TextureWrapMode::Clamp;
        t->Apply();
        return t;
    }();
    material = std::make_shared<vk::Material>(vk::ShaderKind::Sprite, "OverheadLightShadow");
    material->mainTexture = texture;
    material->color = {1, 1, 1, 1 - std::pow(1 - ShadowDarkness, 1.0f / static_cast<float>(std::max(lights, 1)))};
    return material;
}

vk::SceneObject* FindUnder(vk::SceneObject* root, const std::string& name)
{
    std::vector<vk::MeshRenderer*> renderers;
    root->GetComponentsInChildren<vk::MeshRenderer>(renderers, true);
    for (vk::MeshRenderer* r : renderers)
        if (r->gameObject()->name() == name)
            return r->gameObject();
    return nullptr;
}

// The convex hull of points, counter-clockwise (seen from above with x right and z up the page).
std::vector<vk::Vec2> ConvexHull(std::vector<vk::Vec2> points)
{
    std::sort(points.begin(), points.end(), [](vk::Vec2 a, vk::Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3)
        return points;
    const auto cross = [](vk::Vec2 o, vk::Vec2 a, vk::Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<vk::Vec2> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 1e-9f)
            --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 1e-9f)
            --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

// The lights of the row that throws the shadow the eye sees: the nearest row over or ahead of `z`
// (downrange). A row behind an object throws its shadow behind the object, where the object hides it
// from the shooter; only when no row stands ahead is the nearest one behind taken.
std::vector<vk::Vec3> ShadowRow(const std::vector<vk::Vec3>& lights, float z)
{
    const auto nearestFrom = [&](bool aheadOnly) {
        float best = std::numeric_limits<float>::max();
        for (const vk::Vec3& light : lights)
            if (!aheadOnly || light.z >= z - RowDepth)
                best = std::min(best, std::abs(light.z - z));
        return best;
    };
    float nearest = nearestFrom(true);
    const bool ahead = nearest < std::numeric_limits<float>::max();
    if (!ahead)
        nearest = nearestFrom(false);
    std::vector<vk::Vec3> row;
    for (const vk::Vec3& light : lights)
        if ((!ahead || light.z >= z - RowDepth) && std::abs(std::abs(light.z - z) - nearest) <= RowDepth)
            row.push_back(light);
    return row;
}

} // namespace

std::vector<vk::SceneObject*> BakeOverheadLightShadows(vk::SceneObject* root, const std::vector<vk::Vec3>& lights,
                                                       const std::vector<std::string>& casters, float floorY)
{
    std::vector<vk::SceneObject*> made;
    if (!root)
        return made;
    const vk::Transform& space = root->transform();
    const vk::Vec3 up = glm::normalize(space.InverseTransformVector({0, 1, 0}));
    for (const std::string& name : casters) {
        vk::SceneObject* caster = FindUnder(root, name);
        if (!caster)
            continue;
        const vk::Bounds bounds = caster->GetComponent<vk::MeshRenderer>()->bounds();
        std::vector<vk::Vec3> row = ShadowRow(lights, bounds.center.z);
        // A light level with or under the object's top throws no shadow onto the floor from it.
        std::erase_if(row, [&](const vk::Vec3& light) { return light.y <= bounds.max().y + 0.05f; });
        int index = 0;
        for (const vk::Vec3& light : row) {
            // The outline the light throws: the hull of the corners carried from the light onto the floor.
            std::vector<vk::Vec2> corners;
            for (int i = 0; i < 8; ++i) {
                const vk::Vec3 corner(i & 1 ? bounds.max().x : bounds.min().x, std::max(i & 2 ? bounds.max().y : bounds.min().y, floorY),
                                      i & 4 ? bounds.max().z : bounds.min().z);
                const vk::Vec3 onFloor = light + (corner - light) * ((light.y - floorY) / (light.y - corner.y));
                corners.emplace_back(onFloor.x, onFloor.z);
            }
            const std::vector<vk::Vec2> hull = ConvexHull(std::move(corners));
            if (hull.size() < 3)
                continue;
            // The penumbra: a rim outside the outline fading to nothing, wider the farther the shadow
            // reaches from the object (the light is a tube, not a point).
            vk::Vec2 lo = hull.front(), hi = hull.front();
            for (vk::Vec2 p : hull)
                lo = glm::min(lo, p), hi = glm::max(hi, p);
            const float rim = PenumbraBase + PenumbraPerMetre * glm::length(hi - lo);
            vk::MeshBuilder b;
            const float y = floorY + FloorLift;
            const auto at = [&](vk::Vec2 p, float u) { return b.AddVertex(space.InverseTransformPoint({p.x, y, p.y}), up, {u, 0.5f}); };
            std::vector<std::uint32_t> inner, outer;
            for (size_t i = 0; i < hull.size(); ++i) {
                const vk::Vec2 prev = hull[(i + hull.size() - 1) % hull.size()], here = hull[i], next = hull[(i + 1) % hull.size()];
                // Counter-clockwise, so each edge's outward side is its right-hand one.
                const auto outward = [](vk::Vec2 d) { return glm::normalize(vk::Vec2(d.y, -d.x)); };
                const vk::Vec2 out = glm::normalize(outward(here - prev) + outward(next - here));
                inner.push_back(at(here, 0.5f));
                outer.push_back(at(here + out * rim, 0));
            }
            for (size_t i = 1; i + 1 < inner.size(); ++i)
                b.AddTriangle(inner[0], inner[i], inner[i + 1], up);
            for (size_t i = 0; i < inner.size(); ++i) {
                const size_t j = (i + 1) % inner.size();
                b.AddQuad(inner[i], outer[i], outer[j], inner[j], up);
            }
            const std::string shadowName = name + "_Shadow" + (index > 0 ? "_" + std::to_string(index) : std::string());
            auto mesh = std::make_shared<vk::Mesh>(shadowName);
            b.ApplyTo(*mesh);
            vk::SceneObject* shadow = root->scene().CreateObject(shadowName, &root->transform());
            shadow->AddComponent<vk::MeshFilter>()->SetSharedMesh(std::move(mesh));
            shadow->AddComponent<vk::MeshRenderer>()->SetSharedMaterial(ShadowMaterial(static_cast<int>(row.size())));
            made.push_back(shadow);
            ++index;
        }
    }
    return made;
}

} // namespace velkaro::RuntimeBootstrap
