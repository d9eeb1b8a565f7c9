#pragma once
// A screen-space overlay canvas: the root of a user interface. Its rectangle covers the screen in
// canvas units; with ScaleWithScreenSize one unit is scaleFactor() pixels, chosen so that the reference
// resolution fills the screen, blending between matching the width (0) and the height (1) on a
// logarithmic scale. It draws after all cameras (sortingOrder among canvases, then children in sibling
// order, depth first), and it runs the layout groups and size fitters below it before drawing and
// before pointers are tested (UpdateLayout; ForceUpdateCanvases for code that needs positions now).
// Only a root canvas draws; a canvas below another one is an ordinary element.
#include "engine/core/Math.h"
#include "engine/render/ScreenOverlay.h"

#include <vector>

namespace vk {

class Graphic;
class RectTransform;
class Scene;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public ScreenOverlay {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1;

    static float ComputeScaleFactor(Vec2 screen, Vec2 reference, float match);
    float scaleFactor() const { return scaleFactor_; }
    RectTransform* rectTransform() const;
    bool isRootCanvas() const;

    // Sizes the root rectangle for the screen (the current engine's, when not given) and lays out.
    void UpdateLayout();
    void UpdateLayout(int screenWidth, int screenHeight);
    static void ForceUpdateCanvases(Scene& scene);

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

    void Awake() override;
    void CollectOverlayDraws(int screenWidth, int screenHeight, std::vector<OverlayDraw>& out) override;

private:
    float scaleFactor_ = 1;
    std::vector<Entry> entries_;
};

// Lets pointers hit the graphics of the canvas it sits on (without it the canvas only draws).
class GraphicRaycaster : public Component {
public:
    bool WantsUpdate() const override { return false; }
};

} // namespace vk
