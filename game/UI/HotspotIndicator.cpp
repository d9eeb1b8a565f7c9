#include "UI/HotspotIndicator.h"

#include "Input/RangeGestureInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

void HotspotIndicator::Configure(RangeGestureInput* gesture, vk::SceneObject* anchorNode, vk::Camera* camera)
{
    if (gesture)
        gestureInput = gesture;
    if (anchorNode)
        anchor = anchorNode;
    if (camera)
        targetCamera = camera;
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
    const RangeGestureInput* gesture = gestureInput.Get();
    const vk::Camera* camera = targetCamera ? targetCamera.Get()
                                            : (gesture && gesture->aimCamera ? gesture->aimCamera.Get() : vk::Camera::main());
    const vk::SceneObject* node = anchor ? anchor.Get() : (gesture ? GestureAnchor(*gesture) : nullptr);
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
            const vk::Vec2 size = ElementSize(*gesture, shift) * unitsPerPixel;
            float degrees = extraRotation;
            float anchorDegrees = 0;
            if (rotateWithAnchor &&
                RangeGestureInput::TryGetAnchorScreenRotationDegrees(*camera, node->transform(), anchorDegrees))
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

vk::SceneObject* SlideReleaseHotspotIndicator::GestureAnchor(const RangeGestureInput& gesture) const
{
    return gesture.slideReleaseAnchor.Get();
}

vk::SceneObject* MagazineReleaseHotspotIndicator::GestureAnchor(const RangeGestureInput& gesture) const
{
    return gesture.magazineReleaseAnchor.Get();
}

vk::Vec2 SlideReleaseHotspotIndicator::ElementSize(const RangeGestureInput& gesture, float& shiftX) const
{
    const float scale = std::max(0.1f, sizeScale);
    const vk::Vec2 hotspot = gesture.SlideReleaseHotspotSize();
    const float w = hotspot.x * scale, h = hotspot.y * scale;
    const float trim = std::clamp(gesture.SlideReleaseRightTrimFraction(), 0.0f, 1.0f);
    const float width = std::max(1.0f, w * (1 - trim));
    shiftX = -(w - width) * 0.5f;
    return {width, h};
}

vk::Vec2 MagazineReleaseHotspotIndicator::ElementSize(const RangeGestureInput& gesture, float& shiftX) const
{
    const float scale = std::max(0.1f, sizeScale);
    shiftX = 0;
    return gesture.MagazineReleaseHotspotSize() * scale;
}

} // namespace velkaro
