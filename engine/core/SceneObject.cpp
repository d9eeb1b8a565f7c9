#include "engine/core/SceneObject.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace vk {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

void SceneObject::SetLayerRecursively(int layer)
{
    SetLayer(layer);
    for (Transform* child : transform_.children())
        child->gameObject().SetLayerRecursively(layer);
}

bool SceneObject::activeInHierarchy() const
{
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_)
            return false;
    return true;
}

void SceneObject::SetActive(bool active)
{
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    scene_.PropagateActive(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component)
{
    Component& c = *component;
    c.owner_ = this;
    c.class_ = &ComponentClass::Of(c);
    components_.push_back(std::move(component));
    scene_.RegisterComponent(c);
    scene_.UpdateEnabledState(c);
}

} // namespace vk
