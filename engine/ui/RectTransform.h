#pragma once
// The rectangle of a user-interface element, placed relative to its parent's rectangle: the anchors
// (fractions of the parent's rectangle) give a reference area, sizeDelta is how much bigger the
// element is than that area, and anchoredPosition moves its pivot away from the pivot's point in it.
// With both anchors equal the element has a fixed size (sizeDelta); with stretched anchors it grows
// with its parent (offsetMin/offsetMax are then the insets). Rotation and scale come from the object's
// Transform (local z rotation and x/y scale); its position there is not used.
//
// Geometry is pure and computed on demand from the chain of parents, so it is testable without a
// renderer. Under a screen-space canvas, world coordinates are screen pixels (origin bottom left).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>

namespace vk {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Lower-left and upper-right corners relative to the anchors' corners.
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1, 1) - pivot); }
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    // Anchors (0,0)-(1,1) and zero offsets: the element covers its parent.
    void Stretch();
    // Makes the element's size along one axis (0 x, 1 y) `size` while keeping its anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The parent's rectangle, or none for a root (a canvas or an element without a UI parent).
    RectTransform* parentRect() const;
    // The rectangle in the element's own space: the pivot is the origin.
    Rect rect() const;
    // Where the pivot sits in the parent's own space.
    Vec2 localPivotPosition() const;
    // Own space to world (screen pixels under an overlay canvas).
    Mat4 localToWorld() const;
    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> GetWorldCorners() const;
    // Axis-aligned box around the world corners.
    Rect worldBounds() const;
    // A world (screen) point in the element's own space; false when the element is degenerate.
    bool ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    // A root rectangle's placement in the world; set by its canvas (scale factor, screen size).
    void SetRootPlacement(Vec2 worldOrigin, float scale);

    bool WantsUpdate() const override { return false; }

private:
    Vec2 rootOrigin_{0, 0};
    float rootScale_ = 1;
};

// Adds a rectangle to an object that has none; returns the object's rectangle.
RectTransform* EnsureRectTransform(SceneObject* object);

} // namespace vk
