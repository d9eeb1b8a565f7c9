#include "Range/KeyLightShadows.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <limits>

namespace velkaro::RuntimeBootstrap {

namespace {

// How much of the floor's light a shadow takes away: the key light's share of it under the fill and
// the ambient.
constexpr float ShadowDarkness = 0.42f;
// Lifted off the floor so the depth test keeps it on top.
constexpr float FloorLift = 0.003f;

// A dark square whose edges fade out over the outer quarter each way: a penumbra, so a box's shadow
// does not end in a hard line.
const std::shared_ptr<vk::Material>& ShadowMaterial()
{
    static const std::shared_ptr<vk::Material> material = [] {
        constexpr int Side = 32;
        auto texture = std::make_shared<vk::Texture2D>(Side, Side, true);
        const auto fade = [](float t) {
            const float edge = std::min(t, 1 - t) * 4;
            return std::clamp(edge, 0.0f, 1.0f) * std::clamp(edge, 0.0f, 1.0f) * (3 - 2 * std::clamp(edge, 0.0f, 1.0f));
        };
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / Side, v = (static_cast<float>(y) + 0.5f) / Side;
                texture->SetPixel(x, y, {0, 0, 0, fade(u) * fade(v)});
            }
        texture->wrapMode = vk::TextureWrapMode::Clamp;
        texture->Apply();
        auto m = std::make_shared<vk::Material>(vk::ShaderKind::Sprite, "KeyLightShadow");
        m->mainTexture = texture;
        m->color = {1, 1, 1, ShadowDarkness};
        return m;
    }();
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

} // namespace

std::vector<vk::SceneObject*> BakeKeyLightShadows(vk::SceneObject* root, vk::Vec3 towardsFloor,
                                                  const std::vector<std::string>& casters, float floorY)
{
    std::vector<vk::SceneObject*> made;
    if (!root || towardsFloor.y > -0.05f)
        return made;
    const vk::Vec3 d = glm::normalize(towardsFloor);
    for (const std::string& name : casters) {
        vk::SceneObject* caster = FindUnder(root, name);
        if (!caster)
            continue;
        const vk::Bounds bounds = caster->GetComponent<vk::MeshRenderer>()->bounds();
        // The outline the light throws, as the box around the corners carried onto the floor.
        vk::Vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (int i = 0; i < 8; ++i) {
            const vk::Vec3 corner(i & 1 ? bounds.max().x : bounds.min().x, i & 2 ? bounds.max().y : bounds.min().y,
                                  i & 4 ? bounds.max().z : bounds.min().z);
            const vk::Vec3 onFloor = corner + d * ((std::max(corner.y, floorY) - floorY) / -d.y);
            lo = glm::min(lo, vk::Vec2(onFloor.x, onFloor.z));
            hi = glm::max(hi, vk::Vec2(onFloor.x, onFloor.z));
        }
        // The fading rim lies outside the outline by a quarter of the quad's side each way.
        const vk::Vec2 rim = (hi - lo) * 0.25f + vk::Vec2(0.02f);
        lo -= rim;
        hi += rim;
        vk::MeshBuilder b;
        const vk::Transform& space = root->transform();
        const vk::Vec3 up = glm::normalize(space.InverseTransformVector({0, 1, 0}));
        const float y = floorY + FloorLift;
        const auto at = [&](float x, float z, vk::Vec2 uv) { return b.AddVertex(space.InverseTransformPoint({x, y, z}), up, uv); };
        const auto p0 = at(lo.x, lo.y, {0, 0}), p1 = at(lo.x, hi.y, {0, 1}), p2 = at(hi.x, hi.y, {1, 1}), p3 = at(hi.x, lo.y, {1, 0});
        b.AddQuad(p0, p1, p2, p3, up);
        auto mesh = std::make_shared<vk::Mesh>(name + "_Shadow");
        b.ApplyTo(*mesh);
        vk::SceneObject* shadow = root->scene().CreateObject(name + "_Shadow", &root->transform());
        shadow->AddComponent<vk::MeshFilter>()->SetSharedMesh(std::move(mesh));
        shadow->AddComponent<vk::MeshRenderer>()->SetSharedMaterial(ShadowMaterial());
        made.push_back(shadow);
    }
    return made;
}

} // namespace velkaro::RuntimeBootstrap
