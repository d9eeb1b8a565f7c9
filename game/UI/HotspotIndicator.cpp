#include "UI/HotspotIndicator.h"

#include "Input/RangeGestureInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

void HotspotIndicator::Configure(RangeGestureInput* gesture, vk::SceneObject* anchorNode, vk::Camera* camera,
                                 vk::Vec2 size)
{
    if (gesture)
        gestureInput = gesture;
    if (anchorNode)
        anchor = anchorNode;
    if (camera)
        targetCamera = camera;
    hotspotSize = size;
}

bool HotspotIndicator::TryGetAnchorScreenRotationDegrees(const vk::Camera& camera, const vk::SceneObject& anchorNode,
                                                         float& degrees)
{
    degrees = 0;
    const vk::Transform* axis = anchorNode.transform().parent() ? anchorNode.transform().parent() : &anchorNode.transform();
    const vk::Vec3 p = anchorNode.transform().position();
    const vk::Vec3 s0 = camera.WorldToScreenPoint(p);
    const vk::Vec3 s1 = camera.WorldToScreenPoint(p + axis->up() * 0.05f);
    if (s0.z <= 0 || s1.z <= 0)
        return false;
    const vk::Vec2 d(s1.x - s0.x, s1.y - s0.y);
    if (glm::dot(d, d) <= 1e-4f)
        return false;
    degrees = std::atan2(d.y, d.x) * vk::math::Rad2Deg - 90.0f;
    return true;
}

void HotspotIndicator::Awake()
{
    vk::EnsureRectTransform(gameObject());
    if (!GetComponent<vk::CanvasGroup>())
        gameObject()->AddComponent<vk::CanvasGroup>();
}

void HotspotIndicator::LateUpdate()
{
    tracking_ = false;
    vk::RectTransform* rt = GetComponent<vk::RectTransform>();
    const vk::Camera* camera = targetCamera ? targetCamera.Get() : vk::Camera::main();
    const RangeGestureInput* gesture = gestureInput.Get();
    const vk::SceneObject* node = anchor.Get();
    if (rt && camera && gesture && node && gesture->IsGunRotated() && gesture->LeftSideVisible()) {
        const vk::Vec3 screen = camera->WorldToScreenPoint(node->transform().position());
        vk::RectTransform* parent = rt->parentRect();
        vk::Vec2 local;
        if (screen.z > 0 && parent && parent->ScreenPointToLocalPoint({screen.x, screen.y}, local)) {
            tracking_ = true;
            float shift = 0;
            // Sizes are screen pixels; the parent's space may be scaled by the canvas.
            const auto corners = parent->GetWorldCorners();
            const vk::Rect pr = parent->rect();
            const float unitsPerPixel = pr.width > 0 ? pr.width / glm::length(vk::Vec2(corners[3] - corners[0])) : 1;
            const vk::Vec2 size = ElementSize(shift) * unitsPerPixel;
            float degrees = extraRotation;
            float anchorDegrees = 0;
            if (rotateWithAnchor && TryGetAnchorScreenRotationDegrees(*camera, *node, anchorDegrees))
                degrees += anchorDegrees;
            const float rad = degrees * vk::math::Deg2Rad;
            const vk::Vec2 shiftLocal = vk::Vec2(std::cos(rad), std::sin(rad)) * shift * unitsPerPixel;
            rt->sizeDelta = size;
            rt->anchoredPosition += local + shiftLocal - rt->localPivotPosition();
            rt->transform().SetLocalEulerAngles({0, 0, degrees});
        }
    }
    // Never visible, never in the way of a touch.
    if (auto* group = GetComponent<vk::CanvasGroup>()) {
        group->alpha = 0;
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

vk::Vec2 SlideReleaseHotspotIndicator::ElementSize(float& shiftX) const
{
    const float scale = std::max(0.1f, sizeScale);
    const float w = hotspotSize.x * scale, h = hotspotSize.y * scale;
    const float trim = std::clamp(rightTrimFraction, 0.0f, 1.0f);
    const float width = std::max(1.0f, w * (1 - trim));
    shiftX = -(w - width) * 0.5f;
    return {width, h};
}

vk::Vec2 MagazineReleaseHotspotIndicator::ElementSize(float& shiftX) const
{
    const float scale = std::max(0.1f, sizeScale);
    shiftX = 0;
    return {hotspotSize.x * scale, hotspotSize.y * scale};
}

} // namespace velkaro
