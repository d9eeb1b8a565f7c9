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
// Lights this much farther along the lane than the nearest one still count as its row, and a row this
// little behind an object still counts as over it.
constexpr float RowDepth = 0.5f;

// A dark square whose edges fade out over the outer quarter each way: a penumbra, so a box's shadow
// does not end in a hard line. `lights` shadows overlap in the core, each as dark as gives the row's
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
            // The outline the light throws, as the box around the corners carried onto the floor.
            vk::Vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            for (int i = 0; i < 8; ++i) {
                const vk::Vec3 corner(i & 1 ? bounds.max().x : bounds.min().x, i & 2 ? bounds.max().y : bounds.min().y,
                                      i & 4 ? bounds.max().z : bounds.min().z);
                const float height = std::max(corner.y, floorY);
                const vk::Vec3 onFloor = light + (vk::Vec3(corner.x, height, corner.z) - light) * ((light.y - floorY) / (light.y - height));
                lo = glm::min(lo, vk::Vec2(onFloor.x, onFloor.z));
                hi = glm::max(hi, vk::Vec2(onFloor.x, onFloor.z));
            }
            // The fading rim lies outside the outline by a quarter of the quad's side each way.
            const vk::Vec2 rim = (hi - lo) * 0.25f + vk::Vec2(0.02f);
            lo -= rim;
            hi += rim;
            vk::MeshBuilder b;
            const float y = floorY + FloorLift;
            const auto at = [&](float x, float z, vk::Vec2 uv) { return b.AddVertex(space.InverseTransformPoint({x, y, z}), up, uv); };
            const auto p0 = at(lo.x, lo.y, {0, 0}), p1 = at(lo.x, hi.y, {0, 1}), p2 = at(hi.x, hi.y, {1, 1}), p3 = at(hi.x, lo.y, {1, 0});
            b.AddQuad(p0, p1, p2, p3, up);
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
