#pragma once
// Building interfaces in code: new elements (scene objects with a rectangle) and the usual pieces.
// Everything returned is owned by the scene; the pointers stay valid until the object is destroyed.
#include "engine/core/Math.h"
#include "engine/render/TextMesh.h"

#include <string>

namespace vk {

class Button;
class Canvas;
class EventSystem;
class UiImage;
class RectTransform;
class SceneObject;
class Scene;
class ScrollRect;
class Text;

namespace ui {

// An element under `parent` (none: a root), anchored and sized as given; pivot at the anchors' middle
// unless changed afterwards.
RectTransform* CreateElement(Scene& scene, std::string name, SceneObject* parent);
RectTransform* CreateElement(Scene& scene, std::string name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                             Vec2 size, Vec2 anchoredPosition);
// A root overlay canvas with a pointer hit tester.
Canvas* CreateCanvas(Scene& scene, std::string name, SceneObject* parent, Vec2 referenceResolution, float match);
UiImage* AddImage(SceneObject* object, Color color);
Text* AddText(SceneObject* object, std::string text, int fontSize, TextAnchor alignment, Color color);
// A button with an image (in `color`) and a stretched child "Label" holding the text.
Button* CreateButton(Scene& scene, std::string name, SceneObject* parent, std::string label, int fontSize,
                     Color color, Color labelColor);
// A scroll view: "Viewport" (clipping) holding "Content", which a vertical layout group and size
// fitter size to its children; returns the scroll rect (content via ScrollRect::content).
ScrollRect* CreateVerticalScrollView(Scene& scene, std::string name, SceneObject* parent, float spacing);
// The event system of the scene, created as "EventSystem" under parent when there is none.
EventSystem* EnsureEventSystem(Scene& scene, SceneObject* parent);

} // namespace ui
} // namespace vk
