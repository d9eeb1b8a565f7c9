#pragma once
// Routes pointers to the user interface: every frame (its Update) it lays out the canvases, tests each
// touch (and the mouse, when no finger is down) against the graphics of canvases that have a
// GraphicRaycaster, topmost first, and sends enter, exit, down, up, click, drag and scroll events (see
// PointerEvents.h). A click is a press and release on the same handler; a drag begins once the
// pointer has moved dragThreshold pixels from where it went down, and a drag taken by another handler
// than the pressed one cancels the click. Only graphics with raycastTarget inside groups that block
// raycasts can be hit.
//
// "Is the pointer over the UI": IsPointerOverGameObject(pointerId) tests the pointer's position in the
// current input snapshot right now, so it gives the same answer to components that run before the
// event system in the frame. Current(scene) finds the scene's event system (none: nothing is over the UI). The
// pointers are those of the scene's input.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiComponent.h"

#include <map>
#include <vector>

namespace vk {

class Canvas;
class Scene;

class EventSystem : public UiComponent {
public:
    float dragThreshold = 10;

    static EventSystem* Current(const Scene& scene);

    // The topmost UI object a pointer at this screen position hits, or none.
    SceneObject* Raycast(Vec2 screenPosition) const;
    bool IsPointerOverGameObject(int pointerId = PointerEventData::MousePointerId) const;
    bool IsScreenPointOverGameObject(Vec2 screenPosition) const { return Raycast(screenPosition) != nullptr; }
    // The object a pointer currently presses (its down handler), or none.
    SceneObject* pressedObject(int pointerId) const;

    void Update() override;
    void OnDisable() override;

private:
    struct PointerState {
        Ref<SceneObject> hovered;
        Ref<SceneObject> press;
        Ref<SceneObject> clickCandidate;
        Ref<SceneObject> drag;
        Vec2 pressPosition{0, 0};
        Vec2 lastPosition{0, 0};
        bool down = false;
        bool dragging = false;
        bool seen = false;
    };
    void Process(int pointerId, Vec2 position, bool pressed, bool released, bool present, Vec2 scroll);
    void Release(PointerState& state, PointerEventData& data, SceneObject* under);
    void SetHovered(PointerState& state, PointerEventData& data, SceneObject* under);

    // The root canvases pointers can hit, topmost last; then brought up to date one by one.
    void FindRaycastCanvases() const;

    std::map<int, PointerState> pointers_;
    std::vector<int> live_;
    mutable std::vector<Canvas*> canvases_;
    mutable std::uint64_t canvasesFreshAt_ = 0;
    bool updating_ = false;
};

// The object from `start` up through its parents that has an active handler for `type`, or none.
SceneObject* FindPointerHandlerObject(SceneObject* start, PointerEventType type);
// Sends `type` to every handler for it on `target`; false when there was none.
bool ExecutePointerEvent(SceneObject* target, PointerEventType type, const PointerEventData& data);

} // namespace vk
