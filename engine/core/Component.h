#pragma once
// Behaviour attached to a scene object. The scene calls, per frame and in creation order:
// FixedUpdate (per fixed step), Update, LateUpdate. Awake runs when the component is added to an
// active object (or when its object first becomes active), OnEnable/OnDisable follow the enabled
// and active flags, Start runs before the first Update, OnDestroy when it is destroyed.
// Disabling or destroying a component stops the routines it owns.
#include "engine/core/ComponentClass.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace vk {

class SceneObject;
class Transform;
class Scene;
struct Time;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    SceneObject* gameObject() const { return owner_; }
    Transform& transform() const;
    Scene& scene() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Type name without namespaces ("WeaponState"), for logs and diagnostics.
    std::string TypeName() const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    // Runs the routine up to its first wait; it then belongs to this component.
    // Returns 0 when the routine finished at once or the component is not active and enabled.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    // Lifecycle callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics contacts (delivered after the physics step of a fixed step).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    // A message posted to this component's object by name between frames (the platform's way in).
    virtual void OnMessage(std::string_view /*message*/, std::string_view /*argument*/) {}

    // Whether the scene has to call Update / LateUpdate / FixedUpdate at all; components that do not
    // override them may say so to keep the frame cheap.
    virtual bool WantsUpdate() const { return true; }

    // What is known of this component's class; set when it is attached to its object.
    ComponentClass* componentClass() const { return class_; }

private:
    friend class Scene;
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
    ComponentClass* class_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable was the last of OnEnable/OnDisable to run
    std::uint64_t creationIndex_ = 0;
};

// c as a T when it is one (the engine's dynamic_cast for components, answered from its class), else null.
template <typename T> T* ComponentCast(Component* c)
{
    if constexpr (std::is_base_of_v<Component, T> && requires { static_cast<T*>(std::declval<Component*>()); }) {
        if (!c)
            return nullptr;
        if (ComponentClass* type = c->componentClass())
            return type->Is<T>(c) ? static_cast<T*>(c) : nullptr;
    } else if (c) {
        // A type beside Component (an interface a component also implements) still needs the cast
        // itself once the class is known to be one.
        if (ComponentClass* type = c->componentClass(); type && !type->Is<T>(c))
            return nullptr;
    }
    return dynamic_cast<T*>(c);
}

} // namespace vk

#include "engine/core/SceneObject.h"

namespace vk {
template <typename T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
} // namespace vk
