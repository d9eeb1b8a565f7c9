#pragma once
// Routines that move one node of the gun model over a few frames, shared by the gun's kick and the
// slide's blowback. They run on the given component (the weapon view) and read its frame time; each
// clears *handle when it ends, so the owner can tell that it no longer runs.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace vk {
class Component;
class SceneObject;
} // namespace vk

namespace velkaro {

// Out to start + offset at half time and back (a triangle), then put at end.
vk::Routine PositionKick(const vk::Component& host, vk::Ref<vk::SceneObject> node, vk::Vec3 start, vk::Vec3 offset,
                         float duration, vk::Vec3 end, vk::RoutineId* handle);
// Turned by eulerOffset at half time and back to start.
vk::Routine RotationKick(const vk::Component& host, vk::Ref<vk::SceneObject> node, vk::Quat start,
                         vk::Vec3 eulerOffset, float duration, vk::RoutineId* handle);

} // namespace velkaro
