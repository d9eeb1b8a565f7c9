/*
 * Lays out a canvas's tree and turns it into entries and draws. For a root canvas, UpdateLayout
 * sizes the rectangle, lets CanvasWalk fill the entries, the mask list and the layout plan in one
 * pass, runs the plan, and only then resolves the mask boxes, which depend on final positions.
 * Other callers collect entries without the layout. Collect leaves its mask data in clips_ and
 * entryClips_, so ResolveClips must follow it with the same entry list, before another Collect.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace vk {

namespace {

// Rectangles that do not overlap give a zero size, not a negative one: spans 0 to 10 and 20 to 30
// give x0 = 20 and x1 = 10, so the width is 0.
Rect Intersect(Rect a, Rect b)
{
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The scene's canvases as of one generation of UI components (see UiComponent.h).
struct CanvasList {
    const Scene* scene = nullptr;
    std::uint64_t generation = 0;
    std::vector<Ref<Canvas>> canvases;
};

// One static list serves every scene, so asking about another scene rebuilds it, and the returned
// reference shows whatever the latest call left there. The list is not filtered; callers pass each
// entry through LiveRootCanvas.
const std::vector<Ref<Canvas>>& SceneCanvases(const Scene& scene)
{
    static CanvasList list;
    if (list.scene != &scene || list.generation != UiComponent::generation()) {
        list.scene = &scene;
        list.generation = UiComponent::generation();
        list.canvases.clear();
        for (Canvas* c : scene.FindObjectsOfType<Canvas>(true))
            list.canvases.emplace_back(c);
    }
    return list.canvases;
}

// What FindObjectsOfType<Canvas>() and the root test would have let through.
Canvas* LiveRootCanvas(const Ref<Canvas>& ref)
{
    Canvas* c = ref.Get();
    return c && !c->IsDestroyPending() && c->gameObject()->activeInHierarchy() && c->enabled() && c->isRootCanvas()
               ? c
               : nullptr;
}

} // namespace

// One walk over a canvas's tree: graphics in drawing order, transparency groups, masks and, for a
// root canvas, the layout plan.
struct CanvasWalk {
    std::vector<Canvas::Entry>& out;
    std::vector<int>& entryClips;
    std::vector<Canvas::Clip>& clips;
    LayoutPlan* plan;

    // Handed down by value, so what an object changes reaches its descendants but not its
    // siblings. clip is an index into clips, with -1 for no mask.
    struct State {
        float alpha = 1;
        bool interactable = true, blocks = true;
        int clip = -1;
        bool groupPass = true, fitPass = true;
    };

    void AddGroup(const CanvasGroup& g, State& s) const
    {
        if (!g.enabled())
            return;
        s.alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
        s.interactable = s.interactable && g.interactable;
        s.blocks = s.blocks && g.blocksRaycasts;
    }
    void AddGraphic(Graphic& g, const State& s) const
    {
        if (!g.enabled())
            return;
        // out and entryClips grow together: ResolveClips pairs them by index.
        out.push_back({&g, s.alpha, s.interactable, s.blocks, false, {}});
        entryClips.push_back(s.clip);
    }

    void Visit(const SceneObject& o, RectTransform* rt, State s)
    {
        // Leaves out the whole subtree, so testing each object's own flag is enough on the way
        // down.
        if (!o.activeSelf())
            return;
        if (!rt) {
            VisitWithoutRect(o, s);
            return;
        }
        const UiComponentSet& ui = rt->ui();
        // Groups and the mask are applied before the graphics are added, so they also affect
        // graphics on their own object.
        ui.groups.ForEach([&](const CanvasGroup& g) { AddGroup(g, s); });
        if (const RectMask* mask = ui.masks.First(); mask && mask->enabled()) {
            // The enclosing mask is already in the list, so a parent's index is lower than its
            // child's.
            clips.push_back({rt, s.clip, {}});
            s.clip = static_cast<int>(clips.size()) - 1;
        }
        ui.graphics.ForEach([&](Graphic& g) { AddGraphic(g, s); });
        if (plan)
            plan->Enter(*rt, s.groupPass);
        for (const RectTransform::Child& c : rt->childElements()) {
            State child = s;
            // Once false, either flag stays false for the whole subtree. fitPass is the stricter
            // one: it also needs TakesPart.
            child.groupPass = s.groupPass && c.rect;
            child.fitPass = s.fitPass && c.rect && LayoutRebuilder::TakesPart(*c.rect);
            Visit(*c.object, c.rect, child);
        }
        if (plan)
            plan->Leave(*rt, s.fitPass);
    }

    // An object without a rectangle inside a canvas: rare, looked up the slow way. Nothing below it
    // takes part in the layout.
    void VisitWithoutRect(const SceneObject& o, State s)
    {
        // Groups get a loop of their own so that they count for the object's graphics whatever the
        // order of its components.
        for (const auto& c : o.components())
            if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && !c->IsDestroyPending())
                AddGroup(*g, s);
        for (const auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !c->IsDestroyPending())
                AddGraphic(*g, s);
        s.groupPass = s.fitPass = false;
        for (const Transform* child : o.transform().children())
            Visit(child->gameObject(), child->gameObject().GetComponent<RectTransform>(), s);
    }
};

// Blends the two ratios as powers of two. For a 2160x1920 screen and a 1080x1920 reference, w = 1
// and h = 0; match 0.5 gives 2^0.5, about 1.41, where match 0 gives 2 and match 1 gives 1. Sizes
// that are not positive have no logarithm and give 1.
float Canvas::ComputeScaleFactor(Vec2 screen, Vec2 reference, float match)
{
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0)
        return 1;
    const float w = std::log2(screen.x / reference.x), h = std::log2(screen.y / reference.y);
    const float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(w + (h - w) * m);
}

float Canvas::ScaleFactorFor(Vec2 screen) const
{
    // The lower bound keeps the factor above zero, since UpdateLayout divides by it.
    return scaleMode == CanvasScaleMode::ScaleWithScreenSize ? ComputeScaleFactor(screen, referenceResolution, matchWidthOrHeight)
                                                             : std::max(1e-3f, constantScaleFactor);
}

RectTransform* Canvas::rectTransform() const { return CachedRectTransform(*gameObject(), rect_); }

bool Canvas::isRootCanvas() const
{
    const Transform* parent = transform().parent();
    // The remembered answer holds while the ancestors match and a canvas found above is still
    // alive. hasCanvasAbove_ is kept apart from the reference so that a canvas since destroyed
    // differs from none found.
    if (ancestors_.Matches(parent)) {
        const Canvas* above = canvasAbove_.Get();
        if (!hasCanvasAbove_ || (above && !above->IsDestroyPending()))
            return !hasCanvasAbove_;
    }
    ancestors_.Record(parent);
    canvasAbove_ = nullptr;
    for (const Transform* t = parent; t && !canvasAbove_; t = t->parent())
        canvasAbove_ = t->gameObject().GetComponent<Canvas>();
    hasCanvasAbove_ = canvasAbove_.Get() != nullptr;
    return !hasCanvasAbove_;
}

void Canvas::Awake()
{
    RectTransform* rt = EnsureRectTransform(gameObject());
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
}

void Canvas::UpdateLayout()
{
    if (const Input* input = scene().FindSystem<Input>())
        UpdateLayout(input->screenWidth(), input->screenHeight());
    else
        UpdateLayout(static_cast<int>(referenceResolution.x), static_cast<int>(referenceResolution.y));
}

void Canvas::UpdateLayout(int screenWidth, int screenHeight)
{
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas())
        return;
    const Vec2 screen(std::max(1, screenWidth), std::max(1, screenHeight));
    scaleFactor_ = ScaleFactorFor(screen);
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {0, 0};
    // The size is in canvas units: a 2160x3840 screen at factor 2 gives 1080x1920.
    rt->sizeDelta = screen / scaleFactor_;
    rt->SetRootPlacement({0, 0}, scaleFactor_);
    Collect(entries_, &plan_);
    // Set before the layout runs, so that anything measuring text there sees the current scale.
    for (const Entry& e : entries_)
        e.graphic->SetTextScale(textScale);
    LayoutRebuilder::Run(plan_);
    ResolveClips(entries_);
}

void Canvas::ForceUpdateCanvases(Scene& scene)
{
    for (const Ref<Canvas>& ref : SceneCanvases(scene))
        if (Canvas* c = LiveRootCanvas(ref))
            c->UpdateLayout();
}

void Canvas::FindRootCanvases(const Scene& scene, std::vector<Canvas*>& out)
{
    out.clear();
    for (const Ref<Canvas>& ref : SceneCanvases(scene))
        if (Canvas* c = LiveRootCanvas(ref))
            out.push_back(c);
}

void Canvas::Collect(std::vector<Entry>& out, LayoutPlan* plan) const
{
    out.clear();
    entryClips_.clear();
    clips_.clear();
    if (plan)
        plan->Clear();
    CanvasWalk walk{out, entryClips_, clips_, plan};
    // The walk starts from a fresh state at the canvas's own object, so groups and masks above it
    // do not count.
    walk.Visit(*gameObject(), rectTransform(), {});
}

void Canvas::ResolveClips(std::vector<Entry>& out) const
{
    const RectTransform::ReadOnlyPass pass;
    for (Clip& c : clips_) {
        const Rect box = c.rect->worldBounds();
        // Parents come earlier in the list, so their bounds are already cut by their own
        // ancestors, and one intersection covers the whole nesting.
        c.bounds = c.parent >= 0 ? Intersect(clips_[static_cast<size_t>(c.parent)].bounds, box) : box;
    }
    for (size_t i = 0; i < out.size(); ++i)
        if (const int clip = entryClips_[i]; clip >= 0) {
            out[i].clip = true;
            out[i].clipRect = clips_[static_cast<size_t>(clip)].bounds;
        }
}

// Uses the rectangles as they stand; no layout runs here.
void Canvas::CollectGraphics(std::vector<Entry>& out) const
{
    Collect(out, nullptr);
    ResolveClips(out);
}

const std::vector<Canvas::Entry>& Canvas::UpdateEntries()
{
    if (rectTransform() && isRootCanvas())
        UpdateLayout();
    else
        CollectGraphics(entries_);
    return entries_;
}

// Appends to out without clearing it, unlike FindRootCanvases.
void Canvas::CollectOverlayDraws(int screenWidth, int screenHeight, std::vector<OverlayDraw>& out)
{
    if (!isRootCanvas())
        return;
    if (rectTransform())
        UpdateLayout(screenWidth, screenHeight);
    else
        CollectGraphics(entries_);
    const RectTransform::ReadOnlyPass pass;
    for (const Entry& e : entries_) {
        // Invisible or fully clipped graphics are dropped before their draw is built.
        if (e.alpha <= 0 || (e.clip && (e.clipRect.width <= 0 || e.clipRect.height <= 0)))
            continue;
        OverlayDraw draw;
        if (!e.graphic->BuildDraw(e.alpha, draw))
            continue;
        draw.clip = e.clip;
        draw.clipRect = e.clipRect;
        out.push_back(draw);
    }
}

} // namespace vk
