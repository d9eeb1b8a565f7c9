#pragma once
// A node of the scene: name, placement, layer, active flag and components. Created and destroyed
// only through its Scene, which owns it; hold a Ref<SceneObject> to keep a safe reference.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vk {

class Component;
class Scene;

class SceneObject final : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return scene_; }

    int layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Adds a component; Awake and OnEnable run at once when the object is active.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <typename T> T* GetComponent() const;
    template <typename T> void GetComponents(std::vector<T*>& out) const;
    // This object first, then its descendants depth first in sibling order.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <typename T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Component;
    void Attach(std::unique_ptr<Component> component);

    Scene& scene_;
    std::string name_;
    Transform transform_;
    int layer_ = 0;
    bool activeSelf_ = true;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace vk

// The lookups need Component complete; Component.h in turn includes this header for its own.
#include "engine/core/Component.h"

namespace vk {

template <typename T> T* SceneObject::GetComponent() const
{
    for (const auto& c : components_)
        if (T* t = ComponentCast<T>(c.get()); t && !c->IsDestroyPending())
            return t;
    return nullptr;
}

template <typename T> void SceneObject::GetComponents(std::vector<T*>& out) const
{
    for (const auto& c : components_)
        if (T* t = ComponentCast<T>(c.get()); t && !c->IsDestroyPending())
            out.push_back(t);
}

template <typename T> T* SceneObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !activeInHierarchy())
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    for (Transform* child : transform_.children())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <typename T> void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const
{
    if (!includeInactive && !activeInHierarchy())
        return;
    GetComponents<T>(out);
    for (Transform* child : transform_.children())
        child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T> T* SceneObject::GetComponentInParent() const
{
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>())
            return c;
    return nullptr;
}

} // namespace vk
