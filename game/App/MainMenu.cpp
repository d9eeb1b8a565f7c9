#include "App/MainMenu.h"

#include "engine/core/Scene.h"

namespace velkaro::RuntimeBootstrap {

vk::SceneObject* BuildMenu(vk::SceneObject* parent, std::function<void()>, int, int)
{
    if (!parent)
        return nullptr;
    return parent->scene().CreateObject("MainMenu", &parent->transform());
}

} // namespace velkaro::RuntimeBootstrap
