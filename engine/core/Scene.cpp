#include "engine/core/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/RoutineClock.h"

#include <algorithm>
#include <cmath>

namespace vk {

namespace {
// Game time per frame is already capped by Time::maximumDeltaTime, so this only guards against a
// fixed step set absurdly small; a long stall must not freeze the game catching up.
constexpr int MaxFixedStepsPerFrame = 1000;
} // namespace

namespace {
// What a scene's own lists hold from the start, so that a round's early frames do not each find a
// new high-water mark: enough for the routines, timed destroys and activations of a busy scene.
constexpr size_t InitialListCapacity = 64;
} // namespace

Scene::Scene()
{
    UpdateRoutineClock(Phase::Idle);
    routines_.reserve(InitialListCapacity);
    spareEntries_.reserve(InitialListCapacity);
    routineScratch_.reserve(InitialListCapacity);
    pendingDestroys_.reserve(InitialListCapacity);
    timedDestroys_.reserve(InitialListCapacity);
    destroyStack_.reserve(InitialListCapacity);
    destroyBatch_.reserve(InitialListCapacity);
    deadRoutines_.reserve(InitialListCapacity);
    activationWalk_.reserve(InitialListCapacity);
    activationStack_.reserve(InitialListCapacity);
}

Scene::~Scene()
{
    // Children first is handled by DestroyObjectNow; take the roots from the back so the list shrinks.
    while (!roots_.empty())
        DestroyObjectNow(*roots_.back());
    for (auto& entry : routines_)
        if (entry->handle)
            entry->handle.destroy();
}

SceneObject* Scene::CreateObject(std::string name, Transform* parent)
{
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* object = objects_.back().get();
    if (parent) {
        object->transform_.parent_ = parent;
        parent->children_.push_back(&object->transform_);
    } else {
        roots_.push_back(object);
    }
    return object;
}

void Scene::RemoveRoot(SceneObject& object) { std::erase(roots_, &object); }

int Scene::RootSiblingIndex(const SceneObject& object) const
{
    const auto it = std::find(roots_.begin(), roots_.end(), &object);
    return it == roots_.end() ? 0 : static_cast<int>(it - roots_.begin());
}

void Scene::SetRootSiblingIndex(SceneObject& object, int index)
{
    std::erase(roots_, &object);
    const int at = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + at, &object);
}

std::vector<SceneObject*> Scene::RootObjects() const
{
    std::vector<SceneObject*> out;
    for (SceneObject* o : roots_)
        if (!o->IsDestroyPending())
            out.push_back(o);
    return out;
}

size_t Scene::ObjectCount() const { return objects_.size(); }

SceneObject* Scene::Find(std::string_view nameOrPath) const
{
    if (nameOrPath.empty())
        return nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/')
            path.remove_prefix(1);
        const auto slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (SceneObject* root : roots_) {
            if (root->name() != rootName || root->IsDestroyPending())
                continue;
            if (Transform* t = root->transform().Find(path.substr(slash + 1)); t && t->gameObject().activeInHierarchy())
                return &t->gameObject();
        }
        return nullptr;
    }
    for (const auto& o : objects_)
        if (o->name() == nameOrPath && !o->IsDestroyPending() && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

void Scene::PostMessage(std::string objectName, std::string message, std::string argument)
{
    messages_.push_back(Message{std::move(objectName), std::move(message), std::move(argument)});
}

void Scene::AddSystem(SceneSystem* system)
{
    if (system && std::find(systems_.begin(), systems_.end(), system) == systems_.end())
        systems_.push_back(system);
}

void Scene::RemoveSystem(SceneSystem* system) { std::erase(systems_, system); }

void Scene::RegisterComponent(Component& c)
{
    c.creationIndex_ = nextCreationIndex_++;
    components_.push_back(&c);
    // The newest component is the last in creation order: appending keeps every list in order.
    for (TypeRegistry* r : builtRegistries_)
        if (r->test(c))
            r->members.push_back(&c);
}

const std::vector<Component*>& Scene::Registry(std::uint32_t slot, bool (*test)(Component&)) const
{
    if (slot < registries_.size() && registries_[slot])
        return registries_[slot]->members;
    if (slot >= registries_.size())
        registries_.resize(slot + 1);
    auto& r = registries_[slot];
    r = std::make_unique<TypeRegistry>(TypeRegistry{test, {}});
    for (Component* c : components_)
        if (c && test(*c))
            r->members.push_back(c);
    builtRegistries_.push_back(r.get());
    return r->members;
}

void Scene::UpdateEnabledState(Component& c)
{
    SceneObject* owner = c.owner_;
    if (!owner || c.IsDestroyPending())
        return;
    const bool objectActive = owner->activeInHierarchy();
    if (objectActive && !c.awoken_) {
        Ref<Component> alive(&c);
        c.awoken_ = true;
        c.Awake();
        if (!alive) // Awake destroyed its own component
            return;
    }
    const bool shouldBeEnabled = c.enabled_ && owner->activeInHierarchy() && !c.IsDestroyPending();
    if (shouldBeEnabled && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    } else if (!shouldBeEnabled && c.enabledCalled_) {
        c.enabledCalled_ = false;
        StopRoutinesOf(c);
        c.OnDisable();
    }
}

void Scene::PropagateActive(SceneObject& object)
{
    // Every component under the object, parents before children, is noted before any of them hears
    // of the change: their callbacks may activate, add or destroy anything.
    const size_t first = activationStack_.size();
    std::vector<SceneObject*>& walk = activationWalk_;
    walk.clear();
    walk.push_back(&object);
    while (!walk.empty()) {
        SceneObject* o = walk.back();
        walk.pop_back();
        for (const auto& c : o->components_)
            activationStack_.emplace_back(c.get());
        for (auto it = o->transform_.children_.rbegin(); it != o->transform_.children_.rend(); ++it)
            walk.push_back(&(*it)->gameObject());
    }
    const size_t last = activationStack_.size();
    // By index: a nested activation pushes above last and may move the storage.
    for (size_t i = first; i < last; ++i)
        if (Component* c = activationStack_[i].Get())
            UpdateEnabledState(*c);
    activationStack_.resize(first);
}

void Scene::Destroy(Object* object, double delaySeconds)
{
    if (!object || object->destroyPending_)
        return;
    if (delaySeconds > 0) {
        TimedDestroy timed{nullptr, nullptr, time_.time + delaySeconds};
        if (auto* so = dynamic_cast<SceneObject*>(object))
            timed.object = so;
        else if (auto* c = dynamic_cast<Component*>(object))
            timed.component = c;
        timedDestroys_.push_back(std::move(timed));
        return;
    }
    object->destroyPending_ = true;
    pendingDestroys_.push_back(object->Life());
}

void Scene::DestroyImmediate(Object* object)
{
    if (!object)
        return;
    std::erase_if(pendingDestroys_, [&](const auto& life) { return life->object == object; });
    DestroyNow(object);
}

void Scene::DestroyNow(Object* object)
{
    if (auto* so = dynamic_cast<SceneObject*>(object))
        DestroyObjectNow(*so);
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(*c);
}

void Scene::DestroyComponentNow(Component& component)
{
    if (component.destroying_)
        return;
    Ref<Component> ref(&component);
    component.destroying_ = true;
    component.destroyPending_ = true;
    StopRoutinesOf(component);
    if (component.enabledCalled_) {
        component.enabledCalled_ = false;
        component.OnDisable();
    }
    if (!ref)
        return;
    if (component.awoken_)
        component.OnDestroy();
    if (!ref)
        return;
    for (SceneSystem* s : systems_)
        s->OnComponentDestroyed(component);
    StopRoutinesOf(component);
    SweepRoutines();
    auto it = std::find(components_.begin(), components_.end(), &component);
    if (it != components_.end()) {
        *it = nullptr;
        componentsDirty_ = true;
    }
    for (TypeRegistry* r : builtRegistries_)
        if (r->test(component))
            std::erase(r->members, &component);
    SceneObject* owner = component.owner_;
    auto& list = owner->components_;
    auto owned = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (owned != list.end()) {
        std::unique_ptr<Component> keep = std::move(*owned);
        list.erase(owned);
        keep.reset();
    }
}

void Scene::DestroyObjectNow(SceneObject& object)
{
    if (object.destroying_)
        return;
    Ref<SceneObject> ref(&object);
    object.destroying_ = true;
    object.destroyPending_ = true;
    // Children first, from a copy: their destruction edits the list.
    const size_t first = destroyStack_.size();
    for (Transform* child : object.transform_.children_)
        destroyStack_.emplace_back(&child->gameObject());
    const size_t last = destroyStack_.size();
    for (size_t i = first; i < last; ++i)
        if (SceneObject* c = destroyStack_[i].Get())
            DestroyObjectNow(*c);
    destroyStack_.resize(first);
    if (!ref)
        return;
    while (!object.components_.empty())
        DestroyComponentNow(*object.components_.back());
    for (SceneSystem* s : systems_)
        s->OnObjectDestroyed(object);
    if (Transform* parent = object.transform_.parent_)
        std::erase(parent->children_, &object.transform_);
    else
        std::erase(roots_, &object);
    object.transform_.parent_ = nullptr;
    object.transform_.MarkWorldStale();
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != objects_.end()) {
        std::unique_ptr<SceneObject> keep = std::move(*it);
        objects_.erase(it);
        keep.reset();
    }
}

void Scene::FlushDestroys()
{
    for (size_t i = 0; i < timedDestroys_.size();) {
        if (timedDestroys_[i].at <= time_.time) {
            TimedDestroy due = std::move(timedDestroys_[i]);
            timedDestroys_.erase(timedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
            if (SceneObject* o = due.object.Get())
                Destroy(o);
            else if (Component* c = due.component.Get())
                Destroy(c);
        } else {
            ++i;
        }
    }
    while (!pendingDestroys_.empty()) {
        // The two lists trade places and keep their storage; destroying may mark more for the next turn.
        std::vector<std::shared_ptr<ObjectLife>> batch = std::move(destroyBatch_);
        batch.swap(pendingDestroys_);
        for (auto& life : batch)
            if (life->object)
                DestroyNow(life->object);
        batch.clear();
        destroyBatch_ = std::move(batch);
    }
}

// ---- routines ----

void Scene::UpdateRoutineClock(Phase phase)
{
    RoutineClock& clock = RoutineClock::Current();
    clock.time = time_.time;
    clock.realtime = time_.realtimeSinceStartup;
    clock.frame = time_.frameCount;
    clock.fixedStep = time_.fixedStepCount;
    clock.inEndOfFrame = phase == Phase::EndOfFrame;
}

RoutineId Scene::StartRoutine(Component& owner, Routine routine)
{
    if (!routine.Valid())
        return 0;
    if (!owner.IsActiveAndEnabled()) {
        Log::Warning("Routine", "Routine not started: " + owner.TypeName() + " is inactive or disabled.");
        return 0;
    }
    UpdateRoutineClock(phase_);
    std::unique_ptr<RoutineEntry> entry;
    if (!spareEntries_.empty()) {
        entry = std::move(spareEntries_.back());
        spareEntries_.pop_back();
        *entry = RoutineEntry{nextRoutineId_++, &owner, routine.Release()};
    } else {
        entry = std::make_unique<RoutineEntry>(RoutineEntry{nextRoutineId_++, &owner, routine.Release()});
    }
    RoutineEntry* raw = entry.get();
    routines_.push_back(std::move(entry));
    ++resumeDepth_;
    raw->handle.resume();
    --resumeDepth_;
    if (raw->handle.done() && !raw->cancelled)
        FinishEntry(*raw);
    const RoutineId id = raw->cancelled ? 0 : raw->id;
    SweepRoutines();
    return id;
}

void Scene::StopRoutine(RoutineId id)
{
    if (id == 0)
        return;
    for (auto& entry : routines_)
        if (entry->id == id && !entry->cancelled) {
            entry->cancelled = true;
            routinesDirty_ = true;
        }
    SweepRoutines();
}

void Scene::StopRoutinesOf(const Component& owner)
{
    for (auto& entry : routines_)
        if (entry->owner == &owner && !entry->cancelled) {
            entry->cancelled = true;
            routinesDirty_ = true;
        }
    SweepRoutines();
}

bool Scene::IsRoutineRunning(RoutineId id) const
{
    if (id == 0)
        return false;
    for (const auto& entry : routines_)
        if (entry->id == id)
            return !entry->cancelled;
    return false;
}

void Scene::SweepRoutines()
{
    // A routine may be stopped from inside itself or from a routine it awaits; its frame can only
    // go once nothing is running.
    if (resumeDepth_ > 0 || !routinesDirty_)
        return;
    routinesDirty_ = false;
    // Taken out while in use: ending a routine's frame may end others and come back here.
    std::vector<Routine::Handle> dead = std::move(deadRoutines_);
    dead.clear();
    // Ended entries go to the spares (their storage is reused by the next StartRoutine).
    size_t kept = 0;
    for (size_t i = 0; i < routines_.size(); ++i) {
        std::unique_ptr<RoutineEntry>& e = routines_[i];
        if (e->cancelled) {
            dead.push_back(e->handle);
            e->handle = {};
            spareEntries_.push_back(std::move(e));
        } else if (kept++ != i) {
            routines_[kept - 1] = std::move(e);
        }
    }
    routines_.resize(kept);
    for (auto h : dead)
        if (h)
            h.destroy();
    dead.clear();
    deadRoutines_ = std::move(dead);
}

bool Scene::ReadyToResume(const Routine::promise_type& p, Phase phase) const
{
    const bool laterFrame = time_.frameCount > p.yieldedAtFrame;
    switch (p.wait) {
    case RoutineWait::NextFrame: return phase == Phase::Update && laterFrame;
    case RoutineWait::Seconds: return phase == Phase::Update && laterFrame && time_.time >= p.resumeAt - 1e-9;
    case RoutineWait::SecondsRealtime:
        return phase == Phase::Update && laterFrame && time_.realtimeSinceStartup >= p.resumeAt - 1e-9;
    case RoutineWait::EndOfFrame: return phase == Phase::EndOfFrame && (laterFrame || !p.yieldedInEndOfFrame);
    case RoutineWait::FixedUpdate: return phase == Phase::Fixed && time_.fixedStepCount > p.yieldedAtFixedStep;
    case RoutineWait::Child: return false;
    }
    return false;
}

void Scene::ResumeEntry(RoutineEntry& entry)
{
    Routine::Handle leaf = entry.handle;
    while (leaf.promise().wait == RoutineWait::Child && leaf.promise().child)
        leaf = leaf.promise().child;
    if (!ReadyToResume(leaf.promise(), phase_))
        return;
    ++resumeDepth_;
    leaf.resume();
    // A finished awaited routine hands control back to the routine awaiting it, in the same phase.
    while (leaf.done() && !entry.cancelled) {
        Routine::Handle parent = leaf.promise().parent;
        if (!parent) {
            FinishEntry(entry);
            break;
        }
        parent.promise().child = {};
        leaf = parent;
        leaf.resume();
    }
    --resumeDepth_;
}

void Scene::FinishEntry(RoutineEntry& entry)
{
    entry.cancelled = true;
    routinesDirty_ = true;
    if (const std::exception_ptr failure = entry.handle.promise().exception) {
        const std::string owner = entry.owner->TypeName();
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            Log::Error("Routine", "A routine of " + owner + " ended by an exception: " + e.what());
        } catch (...) {
            Log::Error("Routine", "A routine of " + owner + " ended by an unknown exception.");
        }
    }
}

void Scene::RunRoutines(Phase phase)
{
    phase_ = phase;
    UpdateRoutineClock(phase);
    routineScratch_.clear();
    for (auto& e : routines_)
        routineScratch_.push_back(e.get());
    for (RoutineEntry* e : routineScratch_) {
        // Entries may be cancelled by routines resumed before them; the list itself only grows here.
        if (!e->cancelled && e->owner->IsActiveAndEnabled())
            ResumeEntry(*e);
    }
    SweepRoutines();
}

// ---- frame ----

void Scene::Frame(float realDeltaSeconds)
{
    if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0)
        realDeltaSeconds = 0;
    time_.unscaledDeltaTime = realDeltaSeconds;
    time_.unscaledTime += realDeltaSeconds;
    time_.realtimeSinceStartup += realDeltaSeconds;
    const float scaled = std::min(realDeltaSeconds, time_.maximumDeltaTime) * std::max(0.0f, time_.timeScale);
    time_.deltaTime = scaled;
    time_.time += scaled;
    ++time_.frameCount;
    phase_ = Phase::Idle;
    UpdateRoutineClock(phase_);

    for (SceneSystem* s : systems_)
        s->BeginFrame(*this);

    // Only what was posted before this frame: a handler that posts again is heard next frame, and one
    // that always re-posts cannot hold the frame forever.
    for (size_t pending = messages_.size(); pending > 0 && !messages_.empty(); --pending) {
        Message m = std::move(messages_.front());
        messages_.pop_front();
        if (SceneObject* target = Find(m.objectName)) {
            // Handlers only queue further messages, so the one list of receivers can be reused.
            std::vector<Ref<Component>>& receivers = messageReceivers_;
            receivers.clear();
            for (const auto& c : target->components_)
                receivers.emplace_back(c.get());
            for (auto& r : receivers)
                if (Component* c = r.Get(); c && !c->IsDestroyPending())
                    c->OnMessage(m.message, m.argument);
        }
    }

    fixedAccumulator_ += scaled;
    int steps = 0;
    while (time_.fixedDeltaTime > 0 && fixedAccumulator_ >= time_.fixedDeltaTime - 1e-7) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        if (++steps > MaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;
            break;
        }
        time_.fixedTime += time_.fixedDeltaTime;
        ++time_.fixedStepCount;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        phase_ = Phase::Fixed;
        UpdateRoutineClock(phase_);
        for (size_t i = 0, n = components_.size(); i < n; ++i)
            if (Component* c = components_[i]; c && c->enabledCalled_ && c->started_ && c->WantsUpdate())
                c->FixedUpdate();
        for (SceneSystem* s : systems_)
            s->FixedStep(*this, time_.fixedDeltaTime);
        RunRoutines(Phase::Fixed);
        time_.inFixedStep = false;
        time_.deltaTime = scaled;
    }

    phase_ = Phase::Update;
    UpdateRoutineClock(phase_);
    // Slots of destroyed components turn null but never move during a frame, so indices stay valid;
    // components added meanwhile are appended and picked up by the same loops.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && !c->started_ && c->enabledCalled_) {
            c->started_ = true;
            c->Start();
        }
    }
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->enabledCalled_ && c->started_ && c->WantsUpdate())
            c->Update();
    }
    RunRoutines(Phase::Update);
    phase_ = Phase::Update;
    UpdateRoutineClock(phase_);
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->enabledCalled_ && c->started_ && c->WantsUpdate())
            c->LateUpdate();
    }

    for (SceneSystem* s : systems_)
        s->Render(*this);
    RunRoutines(Phase::EndOfFrame);
    phase_ = Phase::Idle;
    UpdateRoutineClock(phase_);

    FlushDestroys();
    if (componentsDirty_) {
        std::erase(components_, nullptr);
        componentsDirty_ = false;
    }
    for (SceneSystem* s : systems_)
        s->EndFrame(*this);
}

} // namespace vk
