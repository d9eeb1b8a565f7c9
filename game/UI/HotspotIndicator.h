#pragma once
// Base of the two release-hotspot overlays: an element that follows a hotspot anchor of the gun on
// screen while the gun is turned side-on with its left side showing, sized to the hotspot and turned
// with the anchor. It is never interactive and lets touches through, so it never takes a touch from
// the gesture recogniser. It is transparent unless `outlined` (set by whoever asks the player for that
// control, the tutorial): then a pulsing outline of the touch area shows on the gun.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace vk {
class Camera;
class CanvasGroup;
class RectTransform;
class UiImage;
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
    bool outlined = false;
    vk::Color outlineColour{1, 0.82f, 0.2f, 1};

    void Configure(RangeGestureInput* gesture, vk::SceneObject* anchorNode, vk::Camera* camera);
    // Whether the element is following its anchor this frame.
    bool IsTracking() const { return tracking_; }
    // Whether the outline shows this frame (outlined and tracking).
    bool IsOutlineVisible() const { return outlineVisible_; }

    void Awake() override;
    void LateUpdate() override;

protected:
    virtual vk::SceneObject* GestureAnchor(const RangeGestureInput& gesture) const = 0;
    // Size of the element (pixels) and how far its centre sits right of the anchor's screen point.
    virtual vk::Vec2 ElementSize(const RangeGestureInput& gesture, float& shiftX) const = 0;
    // The outline's picture, stretched over the element: the hotspot's shape as a thin ring.
    virtual void StyleOutline(vk::UiImage& image) const = 0;

private:
    bool tracking_ = false, outlineVisible_ = false;
    vk::Ref<vk::UiImage> outline_;
};

class SlideReleaseHotspotIndicator : public HotspotIndicator {
public:
    SlideReleaseHotspotIndicator() { sizeScale = 1.25f; }

protected:
    vk::SceneObject* GestureAnchor(const RangeGestureInput& gesture) const override;
    vk::Vec2 ElementSize(const RangeGestureInput& gesture, float& shiftX) const override;
    void StyleOutline(vk::UiImage& image) const override;
};

class MagazineReleaseHotspotIndicator : public HotspotIndicator {
public:
    MagazineReleaseHotspotIndicator() { sizeScale = 1.2f; }

protected:
    vk::SceneObject* GestureAnchor(const RangeGestureInput& gesture) const override;
    vk::Vec2 ElementSize(const RangeGestureInput& gesture, float& shiftX) const override;
    void StyleOutline(vk::UiImage& image) const override;
};

} // namespace velkaro
