#pragma once
// The rectangle of a user-interface element, placed relative to its parent's rectangle: the anchors
// (fractions of the parent's rectangle) give a reference area, sizeDelta is how much bigger the
// element is than that area, and anchoredPosition moves its pivot away from the pivot's point in it.
// With both anchors equal the element has a fixed size (sizeDelta); with stretched anchors it grows
// with its parent (offsetMin/offsetMax are then the insets). Rotation and scale come from the object's
// Transform (local z rotation and x/y scale); its position there is not used.
//
// Geometry is pure, so it is testable without a renderer. Under a screen-space canvas, world
// coordinates are screen pixels (origin bottom left). The fields are plain values anyone may write,
// so the element keeps its last geometry together with the inputs it came from and recomputes only
// when one of them (or the parent's geometry) differs; it also keeps its parent's and children's
// rectangles and the UI components on its object (see UiComponent.h), all checked before use.
#include "engine/core/Math.h"
#include "engine/ui/UiComponent.h"

#include <array>
#include <vector>

namespace vk {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class GraphicRaycaster;
class LayoutElement;
class LayoutGroup;
class Outline;
class RectMask;
class Text;

// The UI components on one element's object.
struct UiComponentSet {
    UiComponentList<Graphic> graphics;
    UiComponentList<CanvasGroup> groups;
    UiComponentList<RectMask> masks;
    UiComponentList<LayoutElement> layoutElements;
    UiComponentList<LayoutGroup> layoutGroups;
    UiComponentList<ContentSizeFitter> fitters;
    UiComponentList<Text> texts;
    UiComponentList<Outline> outlines;
    UiComponentList<Canvas> canvases;
    UiComponentList<GraphicRaycaster> raycasters;
};

class RectTransform : public UiComponent {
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
    Rect rect() const { return Fresh().rect; }
    // Where the pivot sits in the parent's own space.
    Vec2 localPivotPosition() const { return Fresh().localPivot; }
    // Own space to world (screen pixels under an overlay canvas).
    Mat4 localToWorld() const { return Fresh().localToWorld; }
    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> GetWorldCorners() const;
    // Axis-aligned box around the world corners.
    Rect worldBounds() const;
    // A world (screen) point in the element's own space; false when the element is degenerate.
    bool ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    // A root rectangle's placement in the world; set by its canvas (scale factor, screen size).
    void SetRootPlacement(Vec2 worldOrigin, float scale);

    // Changes whenever rect() or localToWorld() changes (and sometimes when neither did), so that
    // what is built from them can tell whether it is still current.
    std::uint64_t geometryVersion() const { return Fresh().version; }

    // The UI components on this object.
    const UiComponentSet& ui() const;
    // The object's children with their rectangles (none for a child without one), in sibling order;
    // valid until the hierarchy or a component changes.
    struct Child {
        SceneObject* object = nullptr;
        RectTransform* rect = nullptr;
    };
    const std::vector<Child>& childElements() const;

    // While one of these lives, nothing may write to any element: each element's geometry is then
    // checked once and trusted for the rest of the pass (drawing and hit testing a whole canvas).
    class ReadOnlyPass {
    public:
        ReadOnlyPass();
        ~ReadOnlyPass();
        ReadOnlyPass(const ReadOnlyPass&) = delete;
        ReadOnlyPass& operator=(const ReadOnlyPass&) = delete;

    private:
        std::uint64_t previous_;
    };

    bool WantsUpdate() const override { return false; }

private:
    struct Geometry {
        // Inputs.
        Vec2 anchorMin{0}, anchorMax{0}, pivot{0}, anchoredPosition{0}, sizeDelta{0};
        Quat rotation{1, 0, 0, 0};
        Vec2 scale{0};
        Vec2 rootOrigin{0};
        float rootScale = 0;
        const RectTransform* parent = nullptr;
        std::uint64_t parentVersion = 0;
        bool valid = false;
        // Results.
        Rect rect;
        Vec2 localPivot{0};
        Mat4 localToWorld{1.0f};
        std::uint64_t version = 0;
    };
    // The geometry, brought up to date with the parent's first.
    const Geometry& Fresh() const;
    bool MatchesInputs(const RectTransform* parent) const;
    void Recompute(const RectTransform* parent) const;
    void RecordInputs(const RectTransform* parent) const;

    Vec2 rootOrigin_{0, 0};
    float rootScale_ = 1;

    static inline std::uint64_t pass_ = 0, lastPass_ = 0, lastVersion_ = 0;

    mutable Geometry geometry_;
    mutable std::uint64_t checkedInPass_ = 0;
    mutable Mat4 worldToLocal_{1.0f};
    mutable std::uint64_t inverseVersion_ = 0;
    mutable bool inverseOk_ = false;

    mutable const Transform* parentTransform_ = nullptr;
    mutable Ref<RectTransform> parentRect_;
    mutable bool parentHasRect_ = false;
    mutable std::uint64_t parentGeneration_ = 0;

    mutable UiComponentSet ui_;
    mutable std::uint64_t uiGeneration_ = 0;

    mutable std::vector<const Transform*> childTransforms_;
    mutable std::vector<Child> children_;
    mutable std::vector<Ref<RectTransform>> childRefs_;
    mutable std::uint64_t childGeneration_ = 0;
};

// Adds a rectangle to an object that has none; returns the object's rectangle.
RectTransform* EnsureRectTransform(SceneObject* object);
// The object's rectangle, looked up only when `cache` no longer holds it.
RectTransform* CachedRectTransform(const SceneObject& object, Ref<RectTransform>& cache);

} // namespace vk
