/*
 * Leaves a mark, and a number if wanted, where a shot struck the surface. RegisterHit takes the
 * next number from HitIndex, and SpawnMark creates the quad and label as children of the surface;
 * a HitVisibility on the mark then switches both each frame. ClearHits finds them again by name
 * prefix, so its prefixes must agree with the names SpawnMark gives.
 */
#include "Targets/HitSurface.h"

#include "Content/IdText.h"
#include "Targets/HitIndex.h"
#include "Targets/HitMarkMaterials.h"
#include "Targets/HitSizing.h"
#include "Targets/HitVisibility.h"
#include "Targets/Target.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace velkaro {

namespace {
constexpr const char* Tag = "HitSurface";

std::string Vec3Text(vk::Vec3 v) { return vk::Format("({0:0.00}, {1:0.00}, {2:0.00})", v.x, v.y, v.z); }

bool HasPrefix(std::string_view name, std::string_view prefix)
{
    return name.size() >= prefix.size() && IdsMatch(name.substr(0, prefix.size()), prefix);
}
} // namespace

void HitSurface::Awake()
{
    // Read once: a later HitSizing::Configure does not resize a surface that already has its size.
    if (markerSize <= 0)
        markerSize = HitSizing::BulletDiameterMeters();
}

void HitSurface::ConfigureSurface(float hitSizeMeters, bool labels, bool asBacker, bool legacyRedMarker, float labelOffsetMeters)
{
    if (hitSizeMeters > 0)
        markerSize = hitSizeMeters;
    if (labelOffsetMeters > 0)
        labelOffset = labelOffsetMeters;
    showLabels = labels;
    treatAsBacker = asBacker;
    useLegacyRedMarker = legacyRedMarker;
}

bool HitSurface::IsBacker() const { return treatAsBacker || gameObject()->name() == "TargetBacker"; }

void HitSurface::RegisterHit(vk::Vec3 point, vk::Vec3 normal)
{
    if (Target::DebugHitLogging)
        vk::Log::Info(Tag, vk::Format("RegisterHit at {0} normal {1} on {2}", Vec3Text(point), Vec3Text(normal),
                                      gameObject()->name()));
    // A hit uses up a number even when showLabels is off.
    SpawnMark(HitIndex::Next(), point, normal);
}

void HitSurface::SpawnMark(int n, vk::Vec3 point, vk::Vec3 normal)
{
    const bool backer = IsBacker();
    const auto& material =
        !backer && useLegacyRedMarker ? HitMarkMaterials::RedMarkerMaterial() : HitMarkMaterials::SurfaceHoleMaterial();
    if (!material) {
        if (Target::DebugHitLogging)
            vk::Log::Warning(Tag, "Marker material missing.");
        return;
    }
    vk::SceneObject* mark = HitMarkMaterials::CreateMarkQuad(scene(), "HitMarker", &transform(), material, 520);
    // A normal shorter than about 0.03 gives no reliable direction, so the surface's forward axis
    // stands in.
    const vk::Vec3 n3 = glm::dot(normal, normal) <= 0.001f ? transform().forward() : glm::normalize(normal);
    vk::Vec3 up = transform().up();
    if (std::abs(glm::dot(n3, up)) > 0.98f) // a floor or ceiling: its up axis is the normal itself
        up = transform().forward();
    // The 1.5 mm gap keeps the quad from flickering against the surface; the label sits at 2 mm.
    mark->transform().SetPositionAndRotation(point + n3 * 0.0015f, vk::math::LookRotation(n3, up));
    float d = vk::math::Clamp(markerSize, 0.004f, 0.03f);
    // A 0.009 m marker stays 0.009 on a wall and becomes 0.0135 on a backer.
    if (backer)
        d = vk::math::Clamp(1.5f * d, 0.006f, 0.045f);
    HitMarkMaterials::SetWorldSize(mark->transform(), d);
    if (Target::DebugHitLogging)
        vk::Log::Info(Tag, vk::Format("Marker renderer queue {0} shader {1}", material->renderQueue,
                                      vk::Material::ShaderKindName(material->shader())));

    vk::SceneObject* label = nullptr;
    if (showLabels) {
        label = scene().CreateObject(vk::Format("HitLabel_{0}", n), &transform());
        const vk::Vec3 local = transform().InverseTransformPoint(point);
        vk::Vec2 xy(local.x, local.y);
        const float length = glm::length(xy);
        // Pushes the number away from the surface's centre: local (0.3, 0.4) gives (0.6, 0.8), so
        // with labelOffset 0.02 it moves 0.012 right and 0.016 up. A hit at the centre has no such
        // direction, so its number goes up.
        xy = length <= 0.01f ? vk::Vec2(0, 1) : xy / length;
        label->transform().SetPosition(point + transform().right() * xy.x * labelOffset +
                                       transform().up() * xy.y * labelOffset + n3 * 0.002f);
        label->transform().SetLocalRotation(vk::math::Identity());
        HitMarkMaterials::AddHitNumber(*label, n, 3019);
        label->SetActive(HitVisibility::IsMagnified());
    }
    // Here showLabels doubles as onlyWhenMagnified: a surface with labels shows its marks only
    // under the magnifier, one without shows them at all times.
    mark->AddComponent<HitVisibility>()->Configure(mark->GetComponent<vk::Renderer>(), label, 0.8f, {}, showLabels);
}

void HitSurface::ClearHits()
{
    // Gathered first, so that destroying cannot disturb the child list while it is walked.
    std::vector<vk::SceneObject*> marks;
    for (vk::Transform* child : transform().children())
        if (HasPrefix(child->gameObject().name(), "HitMarker") || HasPrefix(child->gameObject().name(), "HitLabel_"))
            marks.push_back(&child->gameObject());
    for (vk::SceneObject* mark : marks)
        scene().Destroy(mark);
}

} // namespace velkaro
