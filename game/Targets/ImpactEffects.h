#pragma once
// The short-lived things a bullet's strike throws off, beside the lasting marks: paper chads out of a
// hole, and a spark off steel with a flash that lights the plate for a frame or two. Each effect is a
// scene object that destroys itself by timer; none is kept by the target, so clearing hits never
// needs to know about them.
#include "engine/core/Math.h"

namespace vk {
class Scene;
class SceneObject;
class Transform;
} // namespace vk

namespace velkaro::ImpactEffects {

// Bits of paper blown out of the back of a hole at `point` (normal towards the shooter), falling
// away. Returns the effect's object.
vk::SceneObject* SpawnPaperChads(vk::Scene& scene, vk::Transform* parent, vk::Vec3 point, vk::Vec3 normal);
// Hot lead and steel spraying off the face at `point`, with a flash and its light pulse.
vk::SceneObject* SpawnSteelSpark(vk::Scene& scene, vk::Transform* parent, vk::Vec3 point, vk::Vec3 normal);

} // namespace velkaro::ImpactEffects
