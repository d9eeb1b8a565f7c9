#pragma once
// The menu's weapon showcase: the active weapon's model turning in an off-screen studio rig whose
// camera draws into a square render image shown in the panel, with the weapon's title and statistics,
// "<" and ">" buttons and a swipe surface that step through the weapon catalog. Built by the menu one
// frame after the menu itself (DeferredMenuInitializer); the returned "WeaponShowcase" panel is the
// caller's to place. The rig is a root object owned by the panel's MenuWeaponShowcaseController and
// goes with the panel.
#include <functional>

namespace vk {
class SceneObject;
}

namespace velkaro::RuntimeBootstrap {

// Render layer of the showcase's model, lights and camera (nothing else is drawn on it).
inline constexpr int MenuShowcaseLayer = 30;

// onWeaponSelectionChanged runs after a step changed the active weapon and the showcase has been
// rebuilt for it.
vk::SceneObject* BuildMenuWeaponShowcase(vk::SceneObject* parent, bool compactMenu,
                                         std::function<void()> onWeaponSelectionChanged);

} // namespace velkaro::RuntimeBootstrap
