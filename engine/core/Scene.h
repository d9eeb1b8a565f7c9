#pragma once
// The scene: owns every scene object, runs the frame loop and the routines.
//
// Frame order (Frame(dt)): systems' BeginFrame (input is polled) -> posted messages delivered ->
// fixed steps (0.02 s) as many as game time requires, each: FixedUpdate, systems' FixedStep (physics
// and its collision callbacks), routines waiting for the fixed step -> Start of new components ->
// Update (creation order) -> routines waiting for the next frame or for seconds -> LateUpdate ->
// systems' Render -> routines waiting for the end of the frame -> deferred and timed destroys ->
// systems' EndFrame.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vk {

// An engine facility hooked into the frame loop (input, physics, rendering, audio).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void BeginFrame(Scene&) {}
    virtual void FixedStep(Scene&, float /*dt*/) {}
    virtual void Render(Scene&) {}
    virtual void EndFrame(Scene&) {}
    // Called just before an object or component is deleted, so the system can drop what it keeps.
    virtual void OnObjectDestroyed(SceneObject&) {}
    virtual void OnComponentDestroyed(Component&) {}
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Marks for destruction at the end of the frame (or after delaySeconds of game time).
    // Destroying a scene object destroys its children and components.
    void Destroy(Object* object, double delaySeconds = 0);
    void DestroyImmediate(Object* object);

    // Active object by name, or by path "A/B/C" starting at a root object.
    SceneObject* Find(std::string_view nameOrPath) const;
    // By component type, in creation order: the components that are a T (a base class finds its
    // subclasses), on active objects unless includeInactive; components marked for destruction are
    // left out. The scene keeps, per type asked about, the list of its components of that type up to
    // date as components come and go, so these cost no scan of the whole scene.
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const
    {
        return FindObjectOfType<T>([](const T&) { return true; }, includeInactive);
    }
    // The first whose match(const T&) holds; match must not add or destroy components.
    template <typename T, typename Match> T* FindObjectOfType(Match&& match, bool includeInactive = false) const
    {
        for (Component* c : ComponentsOfType<T>())
            if (!c->IsDestroyPending() && (includeInactive || c->gameObject()->activeInHierarchy()))
                if (T* t = ComponentCast<T>(c); match(std::as_const(*t)))
                    return t;
        return nullptr;
    }
    // Into out (cleared first), so a caller in the frame loop can keep its vector and not allocate.
    template <typename T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const
    {
        out.clear();
        for (Component* c : ComponentsOfType<T>())
            if (!c->IsDestroyPending() && (includeInactive || c->gameObject()->activeInHierarchy()))
                out.push_back(ComponentCast<T>(c));
    }
    template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    std::vector<SceneObject*> RootObjects() const;
    size_t ObjectCount() const;

    // Delivered between frames to every component of the active object with that name.
    void PostMessage(std::string objectName, std::string message, std::string argument = {});

    void AddSystem(SceneSystem* system);
    void RemoveSystem(SceneSystem* system);
    // The attached system that is a T (the latest attached when several are), or null. This is how a
    // component or a system reaches the facilities it runs with (the scene's input, its renderer):
    // through the scene it was created in or is handed each frame, never through a global engine.
    template <typename T> T* FindSystem() const
    {
        for (auto it = systems_.rbegin(); it != systems_.rend(); ++it)
            if (T* system = dynamic_cast<T*>(*it))
                return system;
        return nullptr;
    }

    Time& time() { return time_; }
    const Time& time() const { return time_; }

    // One frame of realDeltaSeconds of real time.
    void Frame(float realDeltaSeconds);

    // Routine scheduling, used through Component.
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);
    bool IsRoutineRunning(RoutineId id) const;

private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        Routine::Handle handle;
        bool cancelled = false;
    };
    struct TimedDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        double at;
    };
    struct Message {
        std::string objectName, message, argument;
    };
    enum class Phase { Idle, Fixed, Update, EndOfFrame };
    // The live components of one type, in creation order; made on the first lookup of the type.
    struct TypeRegistry {
        bool (*test)(Component&);
        std::vector<Component*> members;
    };

    template <typename T> const std::vector<Component*>& ComponentsOfType() const
    {
        return Registry(ComponentClass::QuerySlot<T>(), [](Component& c) { return ComponentCast<T>(&c) != nullptr; });
    }
    const std::vector<Component*>& Registry(std::uint32_t slot, bool (*test)(Component&)) const;

    void RegisterComponent(Component& c);
    void AddRoot(SceneObject& object) { roots_.push_back(&object); }
    void RemoveRoot(SceneObject& object);
    int RootSiblingIndex(const SceneObject& object) const;
    void SetRootSiblingIndex(SceneObject& object, int index);
    void RunAwakeAndEnable(SceneObject& object);
    void UpdateEnabledState(Component& c);
    void PropagateActive(SceneObject& object);
    void DestroyNow(Object* object);
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void RunRoutines(Phase phase);
    bool ReadyToResume(const Routine::promise_type& leaf, Phase phase) const;
    void ResumeEntry(RoutineEntry& entry);
    void FinishEntry(RoutineEntry& entry);
    void SweepRoutines();
    void FlushDestroys();
    void UpdateRoutineClock(Phase phase);

    Time time_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;    // root objects in sibling order
    std::vector<Component*> components_; // creation order; null where destroyed until compacted
    mutable std::vector<std::unique_ptr<TypeRegistry>> registries_; // by ComponentClass::QuerySlot
    mutable std::vector<TypeRegistry*> builtRegistries_;            // the ones made, kept current
    std::vector<SceneSystem*> systems_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<RoutineEntry>> spareEntries_; // ended routines' entries, for the next ones
    std::vector<RoutineEntry*> routineScratch_;
    // Weak: an object marked here may still be destroyed immediately (or with its parent) first.
    std::vector<std::shared_ptr<ObjectLife>> pendingDestroys_;
    std::vector<TimedDestroy> timedDestroys_;
    std::deque<Message> messages_;
    std::vector<Ref<Component>> messageReceivers_;
    // Kept between frames so that destroying objects and ending routines allocate nothing: the
    // children still to destroy (a stack: each object's children above its parent's), the batch of
    // marked objects being destroyed, the ended routines' frames.
    std::vector<Ref<SceneObject>> destroyStack_;
    std::vector<std::shared_ptr<ObjectLife>> destroyBatch_;
    std::vector<Routine::Handle> deadRoutines_;
    // PropagateActive's: the objects still to visit (used before any callback runs, so never
    // re-entered) and the components to update (a stack: a nested activation works above its caller's).
    std::vector<SceneObject*> activationWalk_;
    std::vector<Ref<Component>> activationStack_;
    std::uint64_t nextCreationIndex_ = 1;
    RoutineId nextRoutineId_ = 1;
    double fixedAccumulator_ = 0;
    int resumeDepth_ = 0;
    bool componentsDirty_ = false;
    bool routinesDirty_ = false;
    Phase phase_ = Phase::Idle;
};

} // namespace vk
