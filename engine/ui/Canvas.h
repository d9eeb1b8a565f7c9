#pragma once
// A screen-space overlay canvas: the root of a user interface. Its rectangle covers the screen in
// canvas units; with ScaleWithScreenSize one unit is scaleFactor() pixels, chosen so that the reference
// resolution fills the screen, blending between matching the width (0) and the height (1) on a
// logarithmic scale. It draws after all cameras (sortingOrder among canvases, then children in sibling
// order, depth first), and it runs the layout groups and size fitters below it before drawing and
// before pointers are tested (UpdateLayout; ForceUpdateCanvases for code that needs positions now).
// Only a root canvas draws; a canvas below another one is an ordinary element.
//
// UpdateLayout walks the tree once: it collects the graphics in drawing order with their groups'
// effects (entries()) and the layout work, then runs the layout. Each graphic keeps its own draw (see
// Graphic.h), so a frame in which nothing changed only checks that nothing did.
#include "engine/core/Math.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiComponent.h"

#include <vector>

namespace vk {

class Graphic;
class RectTransform;
class Scene;
class Transform;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public ScreenOverlay {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1;
    // Every text on the canvas draws at its font sizes times this (a player's larger text); best-fit
    // texts still shrink to their rectangles.
    float textScale = 1;

    Canvas() { UiComponent::NoteCreated(); }

    static float ComputeScaleFactor(Vec2 screen, Vec2 reference, float match);
    // Screen pixels per canvas unit on a screen of this size, by the scale mode.
    float ScaleFactorFor(Vec2 screen) const;
    float scaleFactor() const { return scaleFactor_; }
    RectTransform* rectTransform() const;
    bool isRootCanvas() const;

    // Sizes the root rectangle for the screen (its scene's input's, when not given) and lays out.
    void UpdateLayout();
    void UpdateLayout(int screenWidth, int screenHeight);
    static void ForceUpdateCanvases(Scene& scene);
    // The scene's enabled root canvases on active objects, in creation order.
    static void FindRootCanvases(const Scene& scene, std::vector<Canvas*>& out);

    struct Entry {
        Graphic* graphic = nullptr;
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
        bool clip = false;
        Rect clipRect;
    };
    // Active, enabled graphics in drawing order, with their group effects and clipping.
    void CollectGraphics(std::vector<Entry>& out) const;
    // UpdateLayout, then the graphics as CollectGraphics finds them (what pointers are tested against).
    const std::vector<Entry>& UpdateEntries();
    // The entries as the last UpdateLayout (of a root canvas with a rectangle) left them.
    const std::vector<Entry>& entries() const { return entries_; }

    void Awake() override;
    void CollectOverlayDraws(int screenWidth, int screenHeight, std::vector<OverlayDraw>& out) override;

private:
    struct Clip {
        const RectTransform* rect = nullptr;
        int parent = -1;
        Rect bounds;
    };
    friend struct CanvasWalk;
    void Collect(std::vector<Entry>& out, LayoutPlan* plan) const;
    // The masks' boxes, once the layout has placed everything.
    void ResolveClips(std::vector<Entry>& out) const;

    float scaleFactor_ = 1;
    std::vector<Entry> entries_;
    LayoutPlan plan_;
    mutable std::vector<Clip> clips_;
    mutable std::vector<int> entryClips_;

    mutable Ref<RectTransform> rect_;
    mutable AncestorChain ancestors_;
    mutable Ref<Canvas> canvasAbove_;
    mutable bool hasCanvasAbove_ = false;
};

// Lets pointers hit the graphics of the canvas it sits on (without it the canvas only draws).
class GraphicRaycaster : public UiComponent {
public:
    bool WantsUpdate() const override { return false; }
};

} // namespace vk
