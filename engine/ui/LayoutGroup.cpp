/*
 * Measures elements and writes sizes and positions into their RectTransforms. A LayoutPlan holds
 * the work in order; for each axis Run lets Fit size elements from their content, then lets
 * ArrangeGroup share out each group's room among its children. Both measure through PreferredSize,
 * which descends through nested groups. Rebuild makes a plan for one use, while a caller with its
 * own plan can run it again.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

namespace vk {

namespace {

// Only the first group on an element counts; when it is disabled, no other is tried.
const LayoutGroup* GroupOf(const RectTransform& rt)
{
    const LayoutGroup* g = rt.ui().layoutGroups.First();
    return g && g->enabled() ? g : nullptr;
}

// Measuring and placing both use this walk, so they see the same children in the same order.
// ArrangeGroup depends on that when it matches sizes[i] to a child.
template <typename F> void ForEachLayoutChild(const RectTransform& rt, F&& f)
{
    for (const RectTransform::Child& c : rt.childElements())
        if (c.rect && c.object->activeSelf() && LayoutRebuilder::TakesPart(*c.rect))
            f(*c.rect);
}

float Size(const RectTransform& rt, int axis) { return axis == 0 ? rt.rect().width : rt.rect().height; }

// Both anchors meet at one point, so sizeDelta is the size itself. Along y values grow upwards
// from the top edge: pos 10, size 40 and pivot 0.5 give -10 - 20 = -30.
void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size)
{
    // Measured from the parent's left edge (x) or top edge (y).
    child.anchorMin[axis] = child.anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    child.sizeDelta[axis] = size;
    child.anchoredPosition[axis] = axis == 0 ? pos + size * child.pivot.x : -pos - size * (1 - child.pivot.y);
}

void ArrangeGroup(RectTransform& rt, const LayoutGroup& g, int axis)
{
    const bool main = g.mainAxis() == axis;
    const bool control = axis == 0 ? g.childControlWidth : g.childControlHeight;
    const bool expand = axis == 0 ? g.childForceExpandWidth : g.childForceExpandHeight;
    const float padStart = axis == 0 ? g.padding.left : g.padding.top;
    const float padEnd = axis == 0 ? g.padding.right : g.padding.bottom;
    const float inner = Size(rt, axis) - padStart - padEnd;
    // Read as a 3 by 3 grid, row by row: value 5 gives 5 % 3 = 2, so align 1 (right) across, and 5
    // / 3 = 1, so align 0.5 (middle) down.
    const int anchor = static_cast<int>(g.childAlignment);
    // Alignment along this axis as 0 (start: left / top), 0.5, 1 (end).
    const float align = (axis == 0 ? anchor % 3 : anchor / 3) * 0.5f;

    // Groups are arranged one at a time, so one list of sizes serves them all.
    static std::vector<float> sizes;
    sizes.clear();
    ForEachLayoutChild(rt, [&](const RectTransform& c) {
        sizes.push_back(control ? LayoutRebuilder::PreferredSize(c, axis) : Size(c, axis));
    });
    const size_t count = sizes.size();
    if (main) {
        float total = 0;
        for (float s : sizes)
            total += s;
        // The max keeps the unsigned subtraction from wrapping round when there are no children.
        total += g.spacing * float(std::max<size_t>(count, 1) - 1);
        float extra = inner - total;
        float gap = g.spacing;
        // With inner 300, spacing 10 and three children of 60, total is 200 and extra 100.
        // Controlled children grow by 33.3 each; otherwise they keep their size and the gap
        // becomes 10 + 50 = 60. A single uncontrolled child stays at the start, since extra is
        // then set to 0.
        if (expand && extra > 0 && count > 0) {
            if (control)
                for (float& s : sizes)
                    s += extra / float(count);
            else if (count > 1)
                gap += extra / float(count - 1);
            extra = 0;
        }
        // When the children do not fit, extra is negative and counts as 0, so they start at the
        // padding and run over the far edge.
        float pos = padStart + std::max(0.0f, extra) * align;
        size_t i = 0;
        ForEachLayoutChild(rt, [&](RectTransform& c) {
            SetChildAlongAxis(c, axis, pos, sizes[i]);
            pos += sizes[i] + gap;
            ++i;
        });
    } else {
        size_t i = 0;
        ForEachLayoutChild(rt, [&](RectTransform& c) {
            float s = sizes[i++];
            if (control && expand)
                s = std::max(s, inner);
            // Not clamped, unlike the main axis: a centred child of 140 in 100 starts 20 before
            // the padding edge and overhangs both sides.
            SetChildAlongAxis(c, axis, padStart + (inner - s) * align, s);
        });
    }
}

void Fit(RectTransform& rt, int axis)
{
    const ContentSizeFitter* f = rt.ui().fitters.First();
    if (!f || !f->enabled())
        return;
    const FitMode mode = axis == 0 ? f->horizontalFit : f->verticalFit;
    if (mode != FitMode::Unconstrained)
        rt.SetSizeWithCurrentAnchors(axis, LayoutRebuilder::PreferredSize(rt, axis, mode == FitMode::MinSize));
}

// Only active children with a rectangle are entered, so the group pass reaches every element
// visited. Below an element that ignores layout, fitters are left out but groups are still
// planned.
void PlanSubtree(RectTransform& rt, bool fitPassReaches, LayoutPlan& plan)
{
    plan.Enter(rt, true);
    for (const RectTransform::Child& c : rt.childElements())
        if (c.rect && c.object->activeSelf())
            PlanSubtree(*c.rect, fitPassReaches && LayoutRebuilder::TakesPart(*c.rect), plan);
    plan.Leave(rt, fitPassReaches);
}

} // namespace

void LayoutPlan::Clear()
{
    fitters.clear();
    groups.clear();
}

void LayoutPlan::Enter(RectTransform& element, bool groupPassReaches)
{
    if (groupPassReaches && GroupOf(element))
        groups.push_back(&element);
}

void LayoutPlan::Leave(RectTransform& element, bool fitPassReaches)
{
    if (!fitPassReaches)
        return;
    if (const ContentSizeFitter* f = element.ui().fitters.First(); f && f->enabled())
        fitters.push_back(&element);
}

bool LayoutRebuilder::TakesPart(const RectTransform& element)
{
    const LayoutElement* e = element.ui().layoutElements.First();
    return !(e && e->enabled() && e->ignoreLayout);
}

float LayoutRebuilder::PreferredSize(const RectTransform& element, int axis, bool minimum)
{
    const UiComponentSet& ui = element.ui();
    if (const LayoutElement* e = ui.layoutElements.First(); e && e->enabled()) {
        const float v = minimum ? (axis == 0 ? e->minWidth : e->minHeight)
                                : (axis == 0 ? e->preferredWidth : e->preferredHeight);
        // Zero is a valid override; only negative values fall through to the group, text or
        // current size.
        if (v >= 0)
            return v;
    }
    if (const LayoutGroup* g = GroupOf(element)) {
        const bool main = g->mainAxis() == axis;
        const bool control = axis == 0 ? g->childControlWidth : g->childControlHeight;
        float total = axis == 0 ? g->padding.left + g->padding.right : g->padding.top + g->padding.bottom;
        float inner = 0;
        size_t count = 0;
        // With padding 10 + 10, spacing 5 and children of 50 and 30, the main axis gives 20 + 80 +
        // 5 = 105 and the cross axis 20 + 50 = 70. Children whose size the group does not control
        // count at their current size.
        ForEachLayoutChild(element, [&](const RectTransform& c) {
            const float s = control ? PreferredSize(c, axis, minimum) : Size(c, axis);
            inner = main ? inner + s : std::max(inner, s);
            ++count;
        });
        if (main && count > 1)
            inner += g->spacing * float(count - 1);
        return total + inner;
    }
    if (const Text* t = ui.texts.First(); t && t->enabled())
        return minimum ? 0 : (axis == 0 ? t->preferredWidth() : t->preferredHeight());
    return minimum ? 0 : Size(element, axis);
}

void LayoutRebuilder::Run(const LayoutPlan& plan)
{
    for (int axis = 0; axis < 2; ++axis) {
        for (RectTransform* rt : plan.fitters)
            Fit(*rt, axis);
        // Looked up again because a plan can be run after a group in it was disabled.
        for (RectTransform* rt : plan.groups)
            if (const LayoutGroup* g = GroupOf(*rt))
                ArrangeGroup(*rt, *g, axis);
    }
}

void LayoutRebuilder::Rebuild(RectTransform& root)
{
    LayoutPlan plan;
    PlanSubtree(root, true, plan);
    Run(plan);
}

} // namespace vk
