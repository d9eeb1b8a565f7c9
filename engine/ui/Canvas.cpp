#include "engine/ui/Canvas.h"

#include "engine/core/Scene.h"
#include "engine/platform/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace vk {

namespace {

Rect Intersect(Rect a, Rect b)
{
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct Walk {
    std::vector<Canvas::Entry>& out;
    void Visit(const SceneObject& o, float alpha, bool interactable, bool blocks, bool clip, Rect clipRect)
    {
        if (!o.activeSelf())
            return;
        std::vector<CanvasGroup*> groups;
        o.GetComponents(groups);
        for (const CanvasGroup* g : groups)
            if (g->enabled()) {
                alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
                interactable = interactable && g->interactable;
                blocks = blocks && g->blocksRaycasts;
            }
        if (const RectMask* mask = o.GetComponent<RectMask>(); mask && mask->enabled())
            if (const auto* rt = o.GetComponent<RectTransform>()) {
                clipRect = clip ? Intersect(clipRect, rt->worldBounds()) : rt->worldBounds();
                clip = true;
            }
        std::vector<Graphic*> graphics;
        o.GetComponents(graphics);
        for (Graphic* g : graphics)
            if (g->enabled())
                out.push_back({g, alpha, interactable, blocks, clip, clipRect});
        for (const Transform* child : o.transform().children())
            Visit(child->gameObject(), alpha, interactable, blocks, clip, clipRect);
    }
};

} // namespace

float Canvas::ComputeScaleFactor(Vec2 screen, Vec2 reference, float match)
{
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0)
        return 1;
    const float w = std::log2(screen.x / reference.x), h = std::log2(screen.y / reference.y);
    const float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(w + (h - w) * m);
}

RectTransform* Canvas::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

bool Canvas::isRootCanvas() const
{
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>())
            return false;
    return true;
}

void Canvas::Awake()
{
    RectTransform* rt = EnsureRectTransform(gameObject());
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
}

void Canvas::UpdateLayout()
{
    if (Engine* engine = Engine::Current())
        UpdateLayout(engine->input().screenWidth(), engine->input().screenHeight());
    else
        UpdateLayout(static_cast<int>(referenceResolution.x), static_cast<int>(referenceResolution.y));
}

void Canvas::UpdateLayout(int screenWidth, int screenHeight)
{
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas())
        return;
    const Vec2 screen(std::max(1, screenWidth), std::max(1, screenHeight));
    scaleFactor_ = scaleMode == CanvasScaleMode::ScaleWithScreenSize
                       ? ComputeScaleFactor(screen, referenceResolution, matchWidthOrHeight)
                       : std::max(1e-3f, constantScaleFactor);
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = screen / scaleFactor_;
    rt->SetRootPlacement({0, 0}, scaleFactor_);
    LayoutRebuilder::Rebuild(*rt);
}

void Canvas::ForceUpdateCanvases(Scene& scene)
{
    for (Canvas* c : scene.FindObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas())
            c->UpdateLayout();
}

void Canvas::CollectGraphics(std::vector<Entry>& out) const
{
    out.clear();
    Walk{out}.Visit(*gameObject(), 1, true, true, false, {});
}

void Canvas::CollectOverlayDraws(int screenWidth, int screenHeight, std::vector<OverlayDraw>& out)
{
    if (!isRootCanvas())
        return;
    UpdateLayout(screenWidth, screenHeight);
    CollectGraphics(entries_);
    for (const Entry& e : entries_) {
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
