#pragma once
// Base of the two release-hotspot overlays: an element that follows a hotspot anchor of the gun on
// screen while the gun is turned side-on with its left side showing, sized to the hotspot and turned
// with the anchor. It stays fully transparent, not interactive and letting touches through, so it never
// takes a touch from the gesture recogniser; it marks where the hotspot is for layouts and tools.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace vk {
class Camera;
class CanvasGroup;
class RectTransform;
} // namespace vk

namespace velkaro {

class RangeGestureInput;

class HotspotIndicator : public vk::Component {
public:
    vk::Ref<RangeGestureInput> gestureInput;
    vk::Ref<vk::SceneObject> anchor;
    vk::Ref<vk::Camera> targetCamera; // none: the main camera
    vk::Vec2 hotspotSize{100, 100};    // pixels, width and height
    float sizeScale = 1;               // never below 0.1
    float extraRotation = 0;           // degrees
    bool rotateWithAnchor = true;

    void Configure(RangeGestureInput* gesture, vk::SceneObject* anchorNode, vk::Camera* camera, vk::Vec2 size);
    // Whether the element is following its anchor this frame.
    bool IsTracking() const { return tracking_; }

    // Screen rotation of the anchor's up axis (its parent's, when it has one), 0 when it points
    // straight up; false when either probe point lies behind the camera or they coincide on screen.
    static bool TryGetAnchorScreenRotationDegrees(const vk::Camera& camera, const vk::SceneObject& anchorNode,
                                                  float& degrees);

    void Awake() override;
    void LateUpdate() override;

protected:
    // Size of the element and how far its centre sits right of the anchor's screen point.
    virtual vk::Vec2 ElementSize(float& shiftX) const = 0;

private:
    bool tracking_ = false;
};

class SlideReleaseHotspotIndicator : public HotspotIndicator {
public:
    float rightTrimFraction = 0.4f;
    SlideReleaseHotspotIndicator() { sizeScale = 1.25f; }

protected:
    vk::Vec2 ElementSize(float& shiftX) const override;
};

class MagazineReleaseHotspotIndicator : public HotspotIndicator {
public:
    MagazineReleaseHotspotIndicator() { sizeScale = 1.2f; }

protected:
    vk::Vec2 ElementSize(float& shiftX) const override;
};

} // namespace velkaro
