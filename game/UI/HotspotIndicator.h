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
    vk::Ref<RangeGestureInput> gestureInput; // hotspot sizes, anchors and the gun's pose come from it
    vk::Ref<vk::SceneObject> anchor;         // none: the gesture recogniser's anchor for this hotspot
    vk::Ref<vk::Camera> targetCamera;        // none: the recogniser's camera, else the main camera
    float sizeScale = 1;                     // never below 0.1
    float extraRotation = 0;           // degrees
    bool rotateWithAnchor = true;

    void Configure(RangeGestureInput* gesture, vk::SceneObject* anchorNode, vk::Camera* camera);
    // Whether the element is following its anchor this frame.
    bool IsTracking() const { return tracking_; }

    void Awake() override;
    void LateUpdate() override;

protected:
    virtual vk::SceneObject* GestureAnchor(const RangeGestureInput& gesture) const = 0;
    // Size of the element (pixels) and how far its centre sits right of the anchor's screen point.
    virtual vk::Vec2 ElementSize(const RangeGestureInput& gesture, float& shiftX) const = 0;

private:
    bool tracking_ = false;
};

class SlideReleaseHotspotIndicator : public HotspotIndicator {
public:
    SlideReleaseHotspotIndicator() { sizeScale = 1.25f; }

protected:
    vk::SceneObject* GestureAnchor(const RangeGestureInput& gesture) const override;
    vk::Vec2 ElementSize(const RangeGestureInput& gesture, float& shiftX) const override;
};

class MagazineReleaseHotspotIndicator : public HotspotIndicator {
public:
    MagazineReleaseHotspotIndicator() { sizeScale = 1.2f; }

protected:
    vk::SceneObject* GestureAnchor(const RangeGestureInput& gesture) const override;
    vk::Vec2 ElementSize(const RangeGestureInput& gesture, float& shiftX) const override;
};

} // namespace velkaro
