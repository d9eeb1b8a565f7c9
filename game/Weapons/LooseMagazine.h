#pragma once
// A magazine that has left the gun: a copy of the one shown in the grip (or that template copy itself)
// put just below the grip along the insert axis, with its own rigid body that falls gently out of the
// grip (or is pushed), ignoring the gun's colliders, and destroyed after its lifetime. Stateless:
// WeaponMagazine releases one on every MagazineEjected.
#include "Weapons/WeaponViewSettings.h"
#include "engine/core/Math.h"

namespace vk {
class Scene;
class SceneObject;
} // namespace vk

namespace velkaro {

class LooseMagazine {
public:
    struct Drop {
        vk::SceneObject* source = nullptr; // the magazine shown in the grip
        bool fromTemplate = false;         // source is a fresh template copy: it falls itself
        vk::Vec3 axisPoint{0, 0, 0};       // the insert axis node's position (the source's without one)
        vk::Vec3 direction{0, -1, 0};      // out of the grip, normalised
        vk::SceneObject* gun = nullptr;    // whose colliders the copy ignores
        bool glock19 = false;              // the copy gets the Glock's materials
        bool empty = false;                // it held no rounds: its cartridges are hidden
    };
    // The falling copy.
    static vk::SceneObject* Release(vk::Scene& scene, const Drop& drop, const WeaponViewSettings::Magazine& settings);
};

} // namespace velkaro
