/*
 * Switches a mark, its extra renderers and its label by the state of one magnifier camera shared
 * by all instances, so a single SetMagnifierCamera call reaches every configured mark at its next
 * LateUpdate. Configure stores what to switch; a null label or renderer is skipped.
 */
#include "Targets/HitVisibility.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace velkaro {

namespace {
vk::Ref<vk::Camera>& SharedMagnifierCamera()
{
    static vk::Ref<vk::Camera> camera;
    return camera;
}
} // namespace

void HitVisibility::Configure(vk::Renderer* marker, vk::SceneObject* label, float reveal, std::vector<vk::Renderer*> extras,
                              bool onlyWhenMagnified)
{
    markerRenderer = marker;
    labelObject = label;
    if (reveal > 0)
        revealDistance = reveal;
    extraRenderers.clear();
    for (vk::Renderer* r : extras)
        extraRenderers.emplace_back(r);
    markerOnlyWhenMagnified = onlyWhenMagnified;
}

void HitVisibility::SetMagnifierCamera(vk::Camera* camera) { SharedMagnifierCamera() = camera; }

vk::Camera* HitVisibility::MagnifierCamera() { return SharedMagnifierCamera().Get(); }

bool HitVisibility::IsMagnified()
{
    const vk::Camera* camera = MagnifierCamera();
    return camera && camera->IsActiveAndEnabled();
}

void HitVisibility::LateUpdate()
{
    const bool magnified = IsMagnified();
    // Unflagged marks are drawn with or without the magnifier; the label below needs it in either
    // case.
    const bool showMarker = !markerOnlyWhenMagnified || magnified;
    if (vk::Renderer* marker = markerRenderer.Get())
        marker->SetEnabled(showMarker);
    for (const auto& extra : extraRenderers)
        if (vk::Renderer* r = extra.Get())
            r->SetEnabled(showMarker);

    vk::SceneObject* label = labelObject.Get();
    if (!label)
        return;
    if (label->activeSelf() != magnified)
        label->SetActive(magnified);
    if (!magnified)
        return;
    // Text reads from its back side (like a quad), so look at the camera and turn half a turn.
    vk::Transform& t = label->transform();
    // The camera cannot be null here, since magnified was true. Closer than about 0.03 units there
    // is no reliable direction, and the label keeps its rotation.
    const vk::Vec3 toCamera = MagnifierCamera()->transform().position() - t.position();
    if (glm::dot(toCamera, toCamera) > 0.001f)
        t.SetRotation(vk::math::LookRotation(toCamera, vk::math::Up) * vk::math::AngleAxis(180, vk::math::Up));
}

} // namespace velkaro
