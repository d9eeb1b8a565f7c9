#pragma once
// Shadows of the key light baked onto the floor where nothing moves: for each named solid (the prep
// table, the target's posts and feet, its backer) a soft dark quad lies on the floor over the object's
// outline as the light throws it (its bounds' corners carried along the light onto the floor). Built
// once with the range; a target moved to another distance is built anew with its shadows. The quads are
// blended sprites on the room's root, drawn over the floor, taking no hits.
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace vk {
class SceneObject;
}

namespace velkaro::RuntimeBootstrap {

// `towardsFloor`: the light's direction of travel (pointing down). Objects not found under `root`, and
// a light that does not point down, give no shadow. Returns the shadows made.
std::vector<vk::SceneObject*> BakeKeyLightShadows(vk::SceneObject* root, vk::Vec3 towardsFloor,
                                                  const std::vector<std::string>& casters, float floorY = 0);

} // namespace velkaro::RuntimeBootstrap
