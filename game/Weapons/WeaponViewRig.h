#pragma once
// What the parts of a WeaponView work on: the component that runs their routines, the collaborators
// and scene nodes the view is bound to, the nodes found on the gun model, and which weapon is applied.
// WeaponView owns one and is its only writer (Configure, OnEnable, ApplyWeaponDefinition,
// SetRuntimeModelParts, and the locator search before each use); every part holds a reference and
// reads it whenever it runs. References are not owned and may vanish at any time: every part skips
// what is missing.
#include "Weapons/WeaponLocators.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace velkaro {

class BallisticsSystem;
class RangeGestureInput;
class SensorInputService;
class WeaponController;
class WeaponState;

struct WeaponViewRig {
    explicit WeaponViewRig(vk::Component& owner) : host(owner) {}

    // The view: its routines are the parts' (they stop with it), its scene and its frame time.
    vk::Component& host;

    vk::Ref<WeaponController> weapon;
    vk::Ref<WeaponState> weaponState;
    vk::Ref<RangeGestureInput> gestureInput; // found in the scene when enabled without one
    vk::Ref<SensorInputService> sensorInput; // found in the scene when enabled without one
    vk::Ref<vk::SceneObject> gunRoot;        // the gun model
    vk::Ref<vk::SceneObject> slideTransform; // its slide
    vk::Ref<vk::SceneObject> gunMount;       // parent of the model, posed every frame (owned by the camera rig)
    vk::Ref<BallisticsSystem> ballisticsSystem; // muzzle velocity source, found in the scene on first use

    WeaponLocators locators;

    // The applied weapon is the Glock 19: its model needs a few variations (offsets, materials, an
    // integrated magazine).
    bool isGlock19 = false;

    // Where random numbers come from; the shared generator unless a test gives its own.
    vk::Random* random = nullptr;
    float Uniform(float lo, float hi) const
    {
        vk::Random& r = random ? *random : vk::Random::Shared();
        return lo + (hi - lo) * r.Value();
    }
    // Drawn x, then y, then z: the order is part of a replayable session.
    vk::Vec3 UniformSpread(vk::Vec3 spread) const
    {
        const float x = Uniform(-spread.x, spread.x);
        const float y = Uniform(-spread.y, spread.y);
        const float z = Uniform(-spread.z, spread.z);
        return {x, y, z};
    }
};

} // namespace velkaro
