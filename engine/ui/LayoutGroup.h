#pragma once
// Automatic layout. A horizontal or vertical layout group places its active children one after the
// other inside its padding, `spacing` apart, aligned by childAlignment; with childControlWidth/Height
// it also sets their sizes to their preferred sizes (widened to fill when childForceExpand is set).
// A content size fitter sizes its own element to its preferred size (its layout group's, else its
// text's). A layout element overrides an element's preferred size (values below 0 are unset).
//
// Preferred sizes: layout element, else layout group (padding + children + spacing), else text, else
// the element's current size. The canvas lays out before drawing and hit tests: widths first (fitters
// bottom-up, then groups top-down), then heights the same way, so that wrapped text measures its
// height at its final width. Only the elements with a group or a fitter are visited (a LayoutPlan);
// texts keep their measurements, and an element given the size it already has stays as it was, so an
// unchanged layout costs a few sums and no rebuilds.
#include "engine/core/Math.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UiComponent.h"

#include <vector>

namespace vk {

class RectTransform;

class LayoutElement : public UiComponent {
public:
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    bool ignoreLayout = false;
    bool WantsUpdate() const override { return false; }
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public UiComponent {
public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;

    // 0: children along x (horizontal group), 1: along y.
    virtual int mainAxis() const = 0;
    bool WantsUpdate() const override { return false; }
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    int mainAxis() const override { return 0; }
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    int mainAxis() const override { return 1; }
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public UiComponent {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    bool WantsUpdate() const override { return false; }
};

// The layout work below one root in the order it runs, found by one walk over the tree (the canvas
// does it while collecting its graphics) and run as often as needed while the tree is unchanged.
// The walk reports every element it reaches, parents first: Enter before the element's children,
// Leave after them, each with whether the group pass (every element from the root down has a
// rectangle and is active) and the fit pass (every one also takes part in its parent's layout)
// reach it.
struct LayoutPlan {
    std::vector<RectTransform*> fitters; // children before parents
    std::vector<RectTransform*> groups;  // parents before children

    void Clear();
    void Enter(RectTransform& element, bool groupPassReaches);
    void Leave(RectTransform& element, bool fitPassReaches);
    bool empty() const { return fitters.empty() && groups.empty(); }
};

namespace LayoutRebuilder {
// Lays out the subtree of `root` (groups and fitters).
void Rebuild(RectTransform& root);
// Runs a plan: widths first (fitters, then groups), then heights.
void Run(const LayoutPlan& plan);
// Whether an active child with a rectangle takes part in its parent's layout (no ignoreLayout).
bool TakesPart(const RectTransform& element);
// Preferred (or, with minimum, minimum) size of an element along an axis.
float PreferredSize(const RectTransform& element, int axis, bool minimum = false);
} // namespace LayoutRebuilder

} // namespace vk
