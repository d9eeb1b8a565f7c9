/*
 * Paints the hit-mark textures pixel by pixel, wraps them in unlit materials, and builds the quads
 * and numbers that use them. The Generate functions paint a new texture at each call, while the
 * material getters keep a function-local static, so a material is built on first use and then
 * shared. A caller creates a quad, sets its rotation and only then sizes it, because SetWorldSize
 * reads the rotation. Materials in queues 3001 and 3002 test depth; those from 3998 to 4000 ignore
 * it and show through whatever stands in front.
 */
#include "Targets/HitMarkMaterials.h"

#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/TextMesh.h"

#include <cmath>
#include <functional>

namespace velkaro {

namespace {

using vk::math::Clamp;

// Pixels from f(x, y, r), r measured from the pixel grid's centre.
std::shared_ptr<vk::Texture2D> Paint(int size, const char* name, const std::function<vk::Color(float, float, float)>& f)
{
    auto texture = std::make_shared<vk::Texture2D>(size, size);
    texture->SetName(name);
    texture->wrapMode = vk::TextureWrapMode::Clamp;
    // Pixel coordinates are whole numbers, so for an even size the centre lies between the middle
    // pixels: for 64, c is 31.5 and the smallest r is about 0.71.
    const float c = (static_cast<float>(size) - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float r = std::hypot(fx - c, fy - c);
            texture->SetPixel(x, y, f(fx, fy, r));
        }
    texture->Apply(false);
    return texture;
}

std::shared_ptr<vk::Material> Transparent(const char* name, std::shared_ptr<vk::Texture2D> texture, vk::Color tint,
                                          int queue, bool zTest, vk::CullMode cull)
{
    auto m = std::make_shared<vk::Material>(vk::ShaderKind::UnlitTransparent, name);
    m->mainTexture = std::move(texture);
    m->color = tint;
    m->renderQueue = queue;
    m->zTest = zTest;
    // Without depth writes the quad's clear corners cannot hide what is drawn later behind them.
    m->zWrite = false;
    m->cullMode = cull;
    return m;
}

} // namespace

std::shared_ptr<vk::Texture2D> HitMarkMaterials::GenerateBulletHoleTexture(int size)
{
    const float s = static_cast<float>(size);
    return Paint(size, "BulletHole", [s](float x, float y, float r) {
        // With noise from 0 to 1 the radius wavers by 0.03 S either way: for S = 64, between 18.56
        // and 22.4 pixels. The edge fades over another 5.12, so alpha reaches 0 by 27.52, inside
        // the 31.5 from centre to border.
        const float radius = 0.32f * s + 0.06f * s * (vk::math::PerlinNoise(x * 0.12f, y * 0.12f) - 0.5f);
        const float alpha = Clamp(1.0f - (r - radius) / (0.08f * s), 0.0f, 1.0f);
        return vk::Color(0, 0, 0, r <= radius ? 1.0f : alpha);
    });
}

std::shared_ptr<vk::Texture2D> HitMarkMaterials::GeneratePaperHoleTexture(int size)
{
    const float s = static_cast<float>(size);
    return Paint(size, "PaperHole", [s](float x, float y, float r) {
        const float hole = 0.3f * s + 0.05f * s * (vk::math::PerlinNoise(x * 0.12f, y * 0.12f) - 0.5f);
        // The torn rim: fibres pushed through and lifted, ragged at their outer edge.
        const float rim = 0.42f * s + 0.08f * s * (vk::math::PerlinNoise((x + 11) * 0.3f, (y + 5) * 0.3f) - 0.5f);
        const float toHole = Clamp((r - hole) / (0.04f * s), 0.0f, 1.0f); // 0 in the hole, 1 on the rim
        const float across = Clamp((r - hole) / std::max(rim - hole, 1e-3f), 0.0f, 1.0f);
        const float light = 0.9f - 0.14f * across; // brightest where the fibres were torn
        // For S = 64 and both noises at 0.5, hole is 19.2 and rim 26.88. At r = 21.76 toHole
        // reaches 1 and across is 0.33, so grey is about 0.85; at the rim it has dropped to 0.76.
        const float grey = 0.04f + (light - 0.04f) * toHole;
        const float alpha = r <= rim ? 1.0f : Clamp(1.0f - (r - rim) / (0.04f * s), 0.0f, 1.0f);
        return vk::Color(grey, grey, grey * 0.96f, alpha);
    });
}

std::shared_ptr<vk::Texture2D> HitMarkMaterials::GenerateSteelImpactTexture(int size)
{
    const float s = static_cast<float>(size);
    return Paint(size, "SteelImpact", [s](float x, float y, float r) {
        const float n = vk::math::PerlinNoise((x + 7) * 0.18f, (y + 13) * 0.18f) - 0.5f;
        const float edge = Clamp(1 - (r - 0.34f * s) / (0.08f * s), 0.0f, 1.0f);
        // For S = 64 the ring peaks at r = 16.64 and is gone 4.48 pixels to either side, while the
        // core fades out at 7.68. Between the two only the 0.28 of edge is left, give or take the
        // noise, so the steel shows through there.
        const float ring = 0.7f * Clamp(1 - std::abs(r - 0.26f * s) / (0.07f * s), 0.0f, 1.0f);
        const float core = 0.75f * Clamp(1 - r / (0.12f * s), 0.0f, 1.0f);
        const float grey = Clamp(0.6f * ring + 0.22f + 0.1f * n, 0.0f, 1.0f);
        const float alpha = Clamp(0.28f * edge + core + ring + 0.08f * n, 0.0f, 1.0f);
        return vk::Color(grey, grey, grey, alpha);
    });
}

std::shared_ptr<vk::Texture2D> HitMarkMaterials::GenerateRedMarkerTexture(int size)
{
    const float s = static_cast<float>(size);
    return Paint(size, "RedMarker", [s](float, float, float r) {
        const float radius = 0.25f * s;
        // White, so that the material's tint alone gives the colour. For S = 64 it is opaque up to
        // r = 16 and gone at 21.12.
        return vk::Color(1, 1, 1, r <= radius ? 1.0f : Clamp(1 - (r - radius) / (0.08f * s), 0.0f, 1.0f));
    });
}

const std::shared_ptr<vk::Texture2D>& HitMarkMaterials::BulletHoleTexture()
{
    static const std::shared_ptr<vk::Texture2D> texture = GenerateBulletHoleTexture();
    return texture;
}

// The quads face the shooter with their back (their forward axis looks along the surface normal),
// so every mark is drawn from both sides.
const std::shared_ptr<vk::Material>& HitMarkMaterials::BulletHoleMaterial()
{
    // Queue 3998 puts paper holes under the leader line (3999) and under the red marker and group
    // line (4000).
    static const auto m =
        Transparent("BulletHole", GeneratePaperHoleTexture(), vk::Color(1, 1, 1, 1), 3998, false, vk::CullMode::Off);
    return m;
}

const std::shared_ptr<vk::Material>& HitMarkMaterials::BackerHoleMaterial()
{
    static const auto m =
        Transparent("BackerHole", BulletHoleTexture(), vk::Color(0.15f, 0.12f, 0.1f, 1), 3001, true, vk::CullMode::Off);
    return m;
}

const std::shared_ptr<vk::Material>& HitMarkMaterials::SurfaceHoleMaterial()
{
    static const auto m = Transparent("HitMarker", BulletHoleTexture(), vk::Color(1, 1, 1, 1), 3001, true, vk::CullMode::Off);
    return m;
}

const std::shared_ptr<vk::Material>& HitMarkMaterials::SteelImpactMaterial()
{
    // Queue 3002 draws splashes after the holes at 3001; the tint's alpha caps their opacity at
    // 0.92.
    static const auto m = Transparent("SteelImpact", GenerateSteelImpactTexture(), vk::Color(1, 1, 1, 0.92f), 3002, true,
                                      vk::CullMode::Off);
    return m;
}

const std::shared_ptr<vk::Material>& HitMarkMaterials::RedMarkerMaterial()
{
    static const auto m = Transparent("RedMarker", GenerateRedMarkerTexture(), vk::Color(0.95f, 0.1f, 0.1f, 0.95f), 4000,
                                      false, vk::CullMode::Off);
    return m;
}

const std::shared_ptr<vk::Material>& HitMarkMaterials::GroupLineMaterial()
{
    static const std::shared_ptr<vk::Material> m = [] {
        auto line = std::make_shared<vk::Material>(vk::ShaderKind::Unlit, "GroupLine");
        line->color = vk::Color(0.2f, 0.6f, 1, 0.95f);
        line->renderQueue = 4000;
        line->zTest = false;
        line->zWrite = false;
        line->cullMode = vk::CullMode::Off;
        return line;
    }();
    return m;
}

const std::shared_ptr<vk::Material>& HitMarkMaterials::LeaderLineMaterial()
{
    static const std::shared_ptr<vk::Material> m = [] {
        auto line = std::make_shared<vk::Material>(vk::ShaderKind::Unlit, "HitLabelLeader");
        line->color = vk::Color(1, 0, 0, 1);
        // Drawn after the paper holes at 3998, so a neighbouring hole does not cover the line, and
        // before the group line at 4000.
        line->renderQueue = 3999;
        line->zTest = false;
        line->zWrite = false;
        line->cullMode = vk::CullMode::Off;
        return line;
    }();
    return m;
}

vk::SceneObject* HitMarkMaterials::CreateMarkQuad(vk::Scene& scene, std::string name, vk::Transform* parent,
                                                  std::shared_ptr<vk::Material> material, int sortingOrder)
{
    vk::SceneObject* mark = scene.CreateObject(std::move(name), parent);
    mark->AddComponent<vk::MeshFilter>()->SetSharedMesh(vk::Primitives::GetMesh(vk::PrimitiveType::Quad));
    auto* renderer = mark->AddComponent<vk::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    renderer->sortingOrder = sortingOrder;
    renderer->castShadows = false;
    return mark;
}

void HitMarkMaterials::SetWorldSize(vk::Transform& mark, float size)
{
    const vk::Vec3 parentScale = mark.parent() ? glm::abs(mark.parent()->lossyScale()) : vk::Vec3(1);
    vk::Vec3 local;
    for (int i = 0; i < 3; ++i) {
        vk::Vec3 axis(0);
        axis[i] = 1;
        // How far the parent's scale stretches this axis of the mark once it is turned. With
        // parent scale (4, 3, 50) and size 0.006, an unturned mark gets (0.0015, 0.002, 0.00012);
        // after a quarter turn about y its x axis runs along the depth and gets 0.00012 instead.
        const float stretch = glm::length(parentScale * (mark.localRotation() * axis));
        // An axis flattened to almost nothing counts as unscaled, which avoids dividing by zero.
        local[i] = size / (stretch <= 1e-4f ? 1.0f : stretch);
    }
    mark.SetLocalScale(local);
}

vk::TextMesh* HitMarkMaterials::AddHitNumber(vk::SceneObject& label, int n, int renderQueue)
{
    // Needs the label's final rotation, since the scale is worked out for each turned axis.
    SetWorldSize(label.transform(), 0.01f);
    auto* text = label.AddComponent<vk::TextMesh>();
    text->SetText(std::to_string(n));
    text->SetFontSize(26);
    text->SetAnchor(vk::TextAnchor::MiddleCenter);
    text->SetAlignment(vk::TextAlignment::Center);
    text->SetColor(vk::Color(1, 0, 0, 1));
    text->castShadows = false;
    text->sortingOrder = 519;
    text->material()->renderQueue = renderQueue;
    return text;
}

} // namespace velkaro
