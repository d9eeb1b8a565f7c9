#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

namespace vk {

namespace {

bool TakesPart(const SceneObject& o)
{
    if (!o.activeSelf() || !o.GetComponent<RectTransform>())
        return false;
    const LayoutElement* e = o.GetComponent<LayoutElement>();
    return !(e && e->enabled() && e->ignoreLayout);
}

const LayoutGroup* GroupOf(const SceneObject& o)
{
    const LayoutGroup* g = o.GetComponent<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}

std::vector<RectTransform*> LayoutChildren(const SceneObject& o)
{
    std::vector<RectTransform*> out;
    for (const Transform* c : o.transform().children())
        if (TakesPart(c->gameObject()))
            out.push_back(c->gameObject().GetComponent<RectTransform>());
    return out;
}

float Size(const RectTransform& rt, int axis) { return axis == 0 ? rt.rect().width : rt.rect().height; }

void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size)
{
    // Measured from the parent's left edge (x) or top edge (y).
    child.anchorMin[axis] = child.anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    child.sizeDelta[axis] = size;
    child.anchoredPosition[axis] = axis == 0 ? pos + size * child.pivot.x : -pos - size * (1 - child.pivot.y);
}

void ArrangeGroup(RectTransform& rt, const LayoutGroup& g, int axis)
{
    const std::vector<RectTransform*> children = LayoutChildren(*rt.gameObject());
    const bool main = g.mainAxis() == axis;
    const bool control = axis == 0 ? g.childControlWidth : g.childControlHeight;
    const bool expand = axis == 0 ? g.childForceExpandWidth : g.childForceExpandHeight;
    const float padStart = axis == 0 ? g.padding.left : g.padding.top;
    const float padEnd = axis == 0 ? g.padding.right : g.padding.bottom;
    const float inner = Size(rt, axis) - padStart - padEnd;
    const int anchor = static_cast<int>(g.childAlignment);
    // Alignment along this axis as 0 (start: left / top), 0.5, 1 (end).
    const float align = (axis == 0 ? anchor % 3 : anchor / 3) * 0.5f;

    std::vector<float> sizes;
    for (RectTransform* c : children)
        sizes.push_back(control ? LayoutRebuilder::PreferredSize(*c, axis) : Size(*c, axis));
    if (main) {
        float total = 0;
        for (float s : sizes)
            total += s;
        total += g.spacing * float(std::max<size_t>(children.size(), 1) - 1);
        float extra = inner - total;
        float gap = g.spacing;
        if (expand && extra > 0 && !children.empty()) {
            if (control)
                for (float& s : sizes)
                    s += extra / float(children.size());
            else if (children.size() > 1)
                gap += extra / float(children.size() - 1);
            extra = 0;
        }
        float pos = padStart + std::max(0.0f, extra) * align;
        for (size_t i = 0; i < children.size(); ++i) {
            SetChildAlongAxis(*children[i], axis, pos, sizes[i]);
            pos += sizes[i] + gap;
        }
    } else {
        for (size_t i = 0; i < children.size(); ++i) {
            float s = sizes[i];
            if (control && expand)
                s = std::max(s, inner);
            SetChildAlongAxis(*children[i], axis, padStart + (inner - s) * align, s);
        }
    }
}

void FitPass(RectTransform& rt, int axis)
{
    for (RectTransform* c : LayoutChildren(*rt.gameObject()))
        FitPass(*c, axis);
    const ContentSizeFitter* f = rt.gameObject()->GetComponent<ContentSizeFitter>();
    if (!f || !f->enabled())
        return;
    const FitMode mode = axis == 0 ? f->horizontalFit : f->verticalFit;
    if (mode != FitMode::Unconstrained)
        rt.SetSizeWithCurrentAnchors(axis, LayoutRebuilder::PreferredSize(rt, axis, mode == FitMode::MinSize));
}

void GroupPass(RectTransform& rt, int axis)
{
    if (const LayoutGroup* g = GroupOf(*rt.gameObject()))
        ArrangeGroup(rt, *g, axis);
    for (const Transform* c : rt.transform().children())
        if (c->gameObject().activeSelf())
            if (auto* child = c->gameObject().GetComponent<RectTransform>())
                GroupPass(*child, axis);
}

} // namespace

float LayoutRebuilder::PreferredSize(const RectTransform& element, int axis, bool minimum)
{
    const SceneObject& o = *element.gameObject();
    if (const LayoutElement* e = o.GetComponent<LayoutElement>(); e && e->enabled()) {
        const float v = minimum ? (axis == 0 ? e->minWidth : e->minHeight)
                                : (axis == 0 ? e->preferredWidth : e->preferredHeight);
        if (v >= 0)
            return v;
    }
    if (const LayoutGroup* g = GroupOf(o)) {
        const bool main = g->mainAxis() == axis;
        const bool control = axis == 0 ? g->childControlWidth : g->childControlHeight;
        float total = axis == 0 ? g->padding.left + g->padding.right : g->padding.top + g->padding.bottom;
        float inner = 0;
        const auto children = LayoutChildren(o);
        for (const RectTransform* c : children) {
            const float s = control ? PreferredSize(*c, axis, minimum) : Size(*c, axis);
            inner = main ? inner + s : std::max(inner, s);
        }
        if (main && children.size() > 1)
            inner += g->spacing * float(children.size() - 1);
        return total + inner;
    }
    if (const Text* t = o.GetComponent<Text>(); t && t->enabled())
        return minimum ? 0 : (axis == 0 ? t->preferredWidth() : t->preferredHeight());
    return minimum ? 0 : Size(element, axis);
}

void LayoutRebuilder::Rebuild(RectTransform& root)
{
    for (int axis = 0; axis < 2; ++axis) {
        FitPass(root, axis);
        GroupPass(root, axis);
    }
}

} // namespace vk
