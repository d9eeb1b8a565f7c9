/*
 * Turns the scene's input snapshot into pointer events on UI objects. Update brings the canvases
 * up to date and calls Process for each touch, or for the mouse when there are no touches. Process
 * hit-tests with Raycast, then handles hover, press, drag, release and scroll in that order, with
 * state kept per pointer id in pointers_. Events go out through ExecutePointerEvent, which bumps a
 * file-wide counter; Raycast compares it with the value FindRaycastCanvases stored to decide
 * whether the canvas list can be reused.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace vk {

namespace {

// With a null `of` there is no chain to climb and the answer is false. SetHovered relies on this:
// when one side is null, the whole chain of the other gets its events.
bool IsAncestorOrSelf(const SceneObject* candidate, const SceneObject* of)
{
    for (const Transform* t = of ? &of->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == candidate)
            return true;
    return false;
}

// pointerEvents() is a bit mask, so one component can handle several event types. Handlers are
// called in component order.
template <typename F> void ForEachHandler(SceneObject* target, PointerEventType type, F&& f)
{
    // Collected first: a handler may add or remove components. An object rarely has more than a
    // few handlers, so they usually fit without a heap list.
    constexpr size_t Inline = 8;
    PointerHandler* inlineHandlers[Inline];
    std::vector<PointerHandler*> more;
    size_t count = 0;
    for (const auto& c : target->components()) {
        if (c->IsDestroyPending() || !c->enabled())
            continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (h->pointerEvents() & type)) {
            if (count < Inline)
                inlineHandlers[count] = h;
            else
                more.push_back(h);
            ++count;
        }
    }
    // The first eight come from the array and the rest from the vector: the ninth handler (i = 8)
    // is more[0].
    for (size_t i = 0; i < count; ++i)
        f(i < Inline ? *inlineHandlers[i] : *more[i - Inline]);
}

// The scene's event systems as of one generation of UI components.
const std::vector<Ref<EventSystem>>& SceneEventSystems(const Scene& scene)
{
    // One cache serves all callers, so asking about two scenes in turn rebuilds the list at each
    // switch.
    static const Scene* cachedScene = nullptr;
    static std::uint64_t generation = 0;
    static std::vector<Ref<EventSystem>> systems;
    if (cachedScene != &scene || generation != UiComponent::generation()) {
        cachedScene = &scene;
        generation = UiComponent::generation();
        systems.clear();
        for (EventSystem* e : scene.FindObjectsOfType<EventSystem>(true))
            systems.emplace_back(e);
    }
    return systems;
}

// Counts the pointer events sent, so that hit tests in one event-system update can tell whether any
// handler (code that may change the interface) ran since the canvases were last brought up to date.
std::uint64_t pointerEventsSent = 0;

} // namespace

// Climbs from start and returns the nearest object with a handler, so a press on a label inside a
// button finds the button. Inactive objects are stepped over rather than ending the climb. No
// event is sent, so the event counter stays as it is.
SceneObject* FindPointerHandlerObject(SceneObject* start, PointerEventType type)
{
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        SceneObject& o = t->gameObject();
        if (!o.activeInHierarchy())
            continue;
        bool found = false;
        ForEachHandler(&o, type, [&](PointerHandler&) { found = true; });
        if (found)
            return &o;
    }
    return nullptr;
}

bool ExecutePointerEvent(SceneObject* target, PointerEventType type, const PointerEventData& data)
{
    if (!target || !target->activeInHierarchy())
        return false;
    // Counted before it is known whether a handler exists. A needless count only makes the next
    // Raycast collect the canvases again, while a missed one would let it read entries a handler
    // has changed.
    ++pointerEventsSent;
    bool any = false;
    ForEachHandler(target, type, [&](PointerHandler& h) {
        any = true;
        switch (type) {
        case PointerEnter: h.OnPointerEnter(data); break;
        case PointerExit: h.OnPointerExit(data); break;
        case PointerDown: h.OnPointerDown(data); break;
        case PointerUp: h.OnPointerUp(data); break;
        case PointerClick: h.OnPointerClick(data); break;
        case BeginDrag: h.OnBeginDrag(data); break;
        case Drag: h.OnDrag(data); break;
        case EndDrag: h.OnEndDrag(data); break;
        case Scroll: h.OnScroll(data); break;
        }
    });
    return any;
}

EventSystem* EventSystem::Current(const Scene& scene)
{
    // Enabled and active state is tested at each call, not stored with the cached list, so a
    // system switched off in the meantime is passed over and the next usable one is returned.
    for (const Ref<EventSystem>& ref : SceneEventSystems(scene))
        if (EventSystem* e = ref.Get(); e && !e->IsDestroyPending() && e->enabled() && e->gameObject()->activeInHierarchy())
            return e;
    return nullptr;
}

SceneObject* EventSystem::Raycast(Vec2 p) const
{
    // Inside Update, until a handler runs, the canvases are as ForceUpdateCanvases left them.
    const bool fresh = updating_ && canvasesFreshAt_ == pointerEventsSent;
    if (!fresh)
        FindRaycastCanvases();
    // The list runs from bottom to top, so walking canvases and entries backwards makes the first
    // hit the topmost one.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        const std::vector<Canvas::Entry>& entries =
            fresh && (*it)->rectTransform() ? (*it)->entries() : (*it)->UpdateEntries();
        const RectTransform::ReadOnlyPass pass;
        for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
            if (!e->graphic->raycastTarget || !e->blocksRaycasts)
                continue;
            // Edges count as inside: with x = 100 and width = 50, a point at 150 passes and one at
            // 151 does not.
            if (e->clip && !(p.x >= e->clipRect.x && p.x <= e->clipRect.x + e->clipRect.width && p.y >= e->clipRect.y &&
                             p.y <= e->clipRect.y + e->clipRect.height))
                continue;
            const RectTransform* rt = e->graphic->rectTransform();
            if (rt && rt->ContainsScreenPoint(p))
                return e->graphic->gameObject();
        }
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const
{
    const Input* input = scene().FindSystem<Input>();
    if (!input || !IsActiveAndEnabled())
        return false;
    if (pointerId == PointerEventData::MousePointerId)
        return input->mousePresent() && Raycast(input->mousePosition()) != nullptr;
    // Looked up among the current touches, so an id whose touch is gone gives false.
    for (const Touch& t : input->touches())
        if (t.fingerId == pointerId)
            return Raycast(t.position) != nullptr;
    return false;
}

SceneObject* EventSystem::pressedObject(int pointerId) const
{
    // Uses find rather than operator[], so asking about an unknown pointer does not create state
    // for it. The result can also be a click handler, which Process stores as the pressed object
    // when nothing handles PointerDown.
    const auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.press.Get();
}

// Only the parts of the two parent chains that differ get events. Moving from A to B, both
// children of one panel, sends exit to A and enter to B, and nothing to the panel.
void EventSystem::SetHovered(PointerState& state, PointerEventData& data, SceneObject* under)
{
    SceneObject* old = state.hovered.Get();
    if (old == under)
        return;
    // Stored before any event goes out, so the state already names the new object while handlers
    // run.
    state.hovered = under;
    for (Transform* t = old ? &old->transform() : nullptr; t; t = t->parent())
        if (!IsAncestorOrSelf(&t->gameObject(), under))
            ExecutePointerEvent(&t->gameObject(), PointerExit, data);
    for (Transform* t = under ? &under->transform() : nullptr; t; t = t->parent())
        if (!IsAncestorOrSelf(&t->gameObject(), old))
            ExecutePointerEvent(&t->gameObject(), PointerEnter, data);
}

// Sends up, then click, then end drag. The click needs the nearest click handler under the release
// point to be the candidate from the press, so releasing over another child of the same button
// still clicks. A null `under` finds no handler and so cannot click.
void EventSystem::Release(PointerState& state, PointerEventData& data, SceneObject* under)
{
    if (SceneObject* press = state.press.Get()) {
        ExecutePointerEvent(press, PointerUp, data);
        SceneObject* candidate = state.clickCandidate.Get();
        if (candidate && FindPointerHandlerObject(under, PointerClick) == candidate)
            ExecutePointerEvent(candidate, PointerClick, data);
    }
    if (state.dragging)
        ExecutePointerEvent(state.drag.Get(), EndDrag, data);
    // Cleared after the events, so pressedObject still answers inside the up and click handlers.
    state.press = nullptr;
    state.clickCandidate = nullptr;
    state.drag = nullptr;
    state.down = false;
    state.dragging = false;
}

void EventSystem::Process(int pointerId, Vec2 position, bool pressed, bool released, bool present, Vec2 scroll)
{
    PointerState& state = pointers_[pointerId];
    // Without this the first delta would be measured from (0, 0): a new touch at (300, 200) would
    // seem to have moved that far.
    if (!state.seen)
        state.lastPosition = position;
    state.seen = true;
    SceneObject* under = Raycast(position);
    PointerEventData data;
    data.pointerId = pointerId;
    data.position = position;
    data.delta = position - state.lastPosition;
    data.pressPosition = state.pressPosition;
    data.scrollDelta = scroll;
    data.hovered = under;

    // Hover comes before the press, so a new touch sends enter before down.
    SetHovered(state, data, under);
    if (pressed && !state.down) {
        state.down = true;
        state.pressPosition = data.pressPosition = position;
        SceneObject* downTarget = FindPointerHandlerObject(under, PointerDown);
        state.clickCandidate = FindPointerHandlerObject(under, PointerClick);
        // With no down handler the click handler stands in as the pressed object: it gets no
        // PointerDown, but Release sends it PointerUp.
        state.press = downTarget ? downTarget : state.clickCandidate.Get();
        // The drag target is fixed at the press and stays the same when the pointer leaves it.
        state.drag = FindPointerHandlerObject(under, Drag);
        state.dragging = false;
        if (downTarget)
            ExecutePointerEvent(downTarget, PointerDown, data);
    }
    if (state.down && state.drag) {
        // Measured from the press, not from the last frame. With a threshold of 10, a move of (6,
        // 8) has length 10 and starts the drag. That frame sends BeginDrag only; Drag follows in
        // later frames in which the pointer moves.
        if (!state.dragging && glm::length(position - state.pressPosition) >= dragThreshold) {
            state.dragging = data.dragging = true;
            ExecutePointerEvent(state.drag.Get(), BeginDrag, data);
            // Another object took the drag, as when a list is dragged by a button in it. The
            // pressed object gets its up now, and clearing both fields keeps Release from sending
            // a second up or a click.
            if (state.press.Get() != state.drag.Get()) {
                ExecutePointerEvent(state.press.Get(), PointerUp, data);
                state.press = nullptr;
                state.clickCandidate = nullptr;
            }
        } else if (state.dragging && data.delta != Vec2(0, 0)) {
            data.dragging = true;
            ExecutePointerEvent(state.drag.Get(), Drag, data);
        }
    }
    // After the press and drag steps, so a press and release within one frame still gives down, up
    // and click, and a last movement is sent as Drag before EndDrag.
    if (released && state.down)
        Release(state, data, under);
    // An ended touch hovers nothing. Doing this after Release puts the exit behind up and click.
    if (!present) {
        data.hovered = nullptr;
        SetHovered(state, data, nullptr);
    }
    if (scroll != Vec2(0, 0))
        ExecutePointerEvent(FindPointerHandlerObject(under, Scroll), Scroll, data);
    state.lastPosition = position;
}

void EventSystem::Update()
{
    const Input* found = scene().FindSystem<Input>();
    if (!found)
        return;
    const Input& input = *found;
    // The canvases must be updated and listed before updating_ is set, because from then on
    // Raycast may reuse the list and entries without refreshing them.
    Canvas::ForceUpdateCanvases(scene());
    FindRaycastCanvases();
    updating_ = true;
    std::vector<int>& live = live_;
    live.clear();
    for (const Touch& t : input.touches()) {
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        Process(t.fingerId, t.position, t.phase == TouchPhase::Began, ended, !ended, {0, 0});
        // An ended touch still counts as live in this frame. Its state is erased in the first
        // update without it, by which time press and hover are already cleared.
        live.push_back(t.fingerId);
    }
    // A finger arriving while the mouse button is held leaves the mouse out of the live list, so
    // the loop below releases it without a click.
    if (input.touchCount() == 0 && input.mousePresent()) {
        Process(PointerEventData::MousePointerId, input.mousePosition(), input.GetMouseButtonDown(0),
                input.GetMouseButtonUp(0), true, input.mouseScrollDelta());
        live.push_back(PointerEventData::MousePointerId);
    }
    // Pointers that vanished (a lost touch, the mouse leaving): released where they were.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (std::find(live.begin(), live.end(), it->first) != live.end()) {
            ++it;
            continue;
        }
        PointerState& state = it->second;
        PointerEventData data;
        data.pointerId = it->first;
        data.position = state.lastPosition;
        if (state.down)
            Release(state, data, nullptr);
        SetHovered(state, data, nullptr);
        it = pointers_.erase(it);
    }
    updating_ = false;
}

void EventSystem::FindRaycastCanvases() const
{
    Canvas::FindRootCanvases(scene(), canvases_);
    // Canvases without an enabled raycaster are dropped here, so Raycast need not test for one.
    std::erase_if(canvases_, [](const Canvas* c) {
        const RectTransform* rt = c->rectTransform();
        const GraphicRaycaster* r = rt ? rt->ui().raycasters.First() : c->gameObject()->GetComponent<GraphicRaycaster>();
        return !r || !r->enabled();
    });
    // Drawn last is on top: the reverse of the drawing order. An insertion sort keeps equal orders in
    // creation order like a stable sort, without the buffer std::stable_sort allocates.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder; --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    // Ties the list to the current event count; the next event sent makes it outdated.
    canvasesFreshAt_ = pointerEventsSent;
}

void EventSystem::OnDisable()
{
    // Ends each interaction as if the pointer had vanished: held objects get up and end drag but
    // no click, and hovered chains get exit.
    for (auto& [id, state] : pointers_) {
        PointerEventData data;
        data.pointerId = id;
        data.position = state.lastPosition;
        if (state.down)
            Release(state, data, nullptr);
        SetHovered(state, data, nullptr);
    }
    pointers_.clear();
}

} // namespace vk
