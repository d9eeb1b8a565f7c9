/*
 * Builds UI objects in a scene, from a bare rectangle up to a button or a scroll view. The larger
 * builders are made of the smaller ones: CreateElement supplies the object and its RectTransform,
 * AddImage and AddText put graphics on it, and the composites nest further elements below. Parents
 * are created before their children, since each child needs the parent's object.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace vk::ui {

RectTransform* CreateElement(Scene& scene, std::string name, SceneObject* parent)
{
    SceneObject* o = scene.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
    return EnsureRectTransform(o);
}

RectTransform* CreateElement(Scene& scene, std::string name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                             Vec2 size, Vec2 anchoredPosition)
{
    RectTransform* rt = CreateElement(scene, std::move(name), parent);
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    // Halfway between the anchors: (0, 0) and (1, 0) give (0.5, 0), so an element stretched along
    // the bottom edge grows upward from it.
    rt->pivot = (anchorMin + anchorMax) * 0.5f;
    rt->sizeDelta = size;
    rt->anchoredPosition = anchoredPosition;
    return rt;
}

Canvas* CreateCanvas(Scene& scene, std::string name, SceneObject* parent, Vec2 referenceResolution, float match)
{
    SceneObject* o = scene.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
    EnsureRectTransform(o);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->referenceResolution = referenceResolution;
    canvas->matchWidthOrHeight = match;
    o->AddComponent<GraphicRaycaster>();
    // Called after the resolution and match are set, so that it sees those values and not the
    // defaults.
    canvas->UpdateLayout();
    return canvas;
}

UiImage* AddImage(SceneObject* object, Color color)
{
    auto* image = object->AddComponent<UiImage>();
    image->color = color;
    return image;
}

Text* AddText(SceneObject* object, std::string text, int fontSize, TextAnchor alignment, Color color)
{
    auto* t = object->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = color;
    // Text does not take pointer hits, so a button's label leaves them to the image behind it.
    t->raycastTarget = false;
    return t;
}

Button* CreateButton(Scene& scene, std::string name, SceneObject* parent, std::string label, int fontSize, Color color,
                     Color labelColor)
{
    RectTransform* rt = CreateElement(scene, std::move(name), parent);
    AddImage(rt->gameObject(), color);
    auto* button = rt->gameObject()->AddComponent<Button>();
    RectTransform* labelRect = CreateElement(scene, "Label", rt->gameObject());
    labelRect->Stretch();
    AddText(labelRect->gameObject(), std::move(label), fontSize, TextAnchor::MiddleCenter, labelColor);
    return button;
}

ScrollRect* CreateVerticalScrollView(Scene& scene, std::string name, SceneObject* parent, float spacing)
{
    RectTransform* root = CreateElement(scene, std::move(name), parent);
    auto* scroll = root->gameObject()->AddComponent<ScrollRect>();
    RectTransform* viewport = CreateElement(scene, "Viewport", root->gameObject());
    viewport->Stretch();
    viewport->gameObject()->AddComponent<RectMask>();
    // Catches drags between the rows.
    AddImage(viewport->gameObject(), Color{1, 1, 1, 0});
    RectTransform* content = CreateElement(scene, "Content", viewport->gameObject());
    // The content spans the viewport's width and hangs from its top edge, pivot included, so a
    // change of height moves the bottom edge and leaves the first row in place.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 0};
    auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = spacing;
    // The group sets the size of each row but does not stretch rows to fill spare height; the
    // fitter below makes the content as tall as its rows prefer.
    group->childControlWidth = group->childControlHeight = true;
    group->childForceExpandHeight = false;
    content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    scroll->viewport = viewport;
    scroll->content = content;
    scroll->horizontal = false;
    scroll->vertical = true;
    return scroll;
}

EventSystem* EnsureEventSystem(Scene& scene, SceneObject* parent)
{
    // With an event system already there, parent is ignored and nothing is created.
    if (EventSystem* existing = EventSystem::Current(scene))
        return existing;
    SceneObject* o = scene.CreateObject("EventSystem", parent ? &parent->transform() : nullptr);
    return o->AddComponent<EventSystem>();
}

} // namespace vk::ui
