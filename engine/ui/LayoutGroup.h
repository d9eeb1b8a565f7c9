#pragma once
// Automatic layout. A horizontal or vertical layout group places its active children one after the
// other inside its padding, `spacing` apart, aligned by childAlignment; with childControlWidth/Height
// it also sets their sizes to their preferred sizes (widened to fill when childForceExpand is set).
// A content size fitter sizes its own element to its preferred size (its layout group's, else its
// text's). A layout element overrides an element's preferred size (values below 0 are unset).
//
// Preferred sizes: layout element, else layout group (padding + children + spacing), else text, else
// the element's current size. The canvas runs LayoutRebuilder::Rebuild before drawing and hit tests:
// widths first (fitters bottom-up, then groups top-down), then heights the same way, so that wrapped
// text measures its height at its final width.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/TextMesh.h"

namespace vk {

class RectTransform;

class LayoutElement : public Component {
public:
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    bool ignoreLayout = false;
    bool WantsUpdate() const override { return false; }
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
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

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    bool WantsUpdate() const override { return false; }
};

namespace LayoutRebuilder {
// Lays out the subtree of `root` (groups and fitters).
void Rebuild(RectTransform& root);
// Preferred (or, with minimum, minimum) size of an element along an axis.
float PreferredSize(const RectTransform& element, int axis, bool minimum = false);
} // namespace LayoutRebuilder

} // namespace vk
