#pragma once
// Shadows baked onto the floor where nothing moves, thrown by the range's overhead lights: for each
// named solid (the prep table, the target's backer and posts) the nearest row of ceiling lights over or
// ahead of it (downrange) throws one soft dark quad per light over the outline the light casts (its
// bounds' corners carried from the light onto the floor). Such a row puts the shadow on the shooter's
// side of the object or under it, where the eye sees it; rows behind an object, and the directional key
// light from behind the shooter, throw theirs behind it, hidden by the object itself, so they are not
// drawn. Built once with the range; a target moved
// to another distance is built anew with its shadows. The quads are blended sprites on the room's
// root, drawn over the floor, taking no hits.
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace vk {
class SceneObject;
}

namespace velkaro::RuntimeBootstrap {

// `lights`: the overhead lights' positions (world space). Objects not found under `root`, and lights
// not above an object's top, give no shadow. Returns the shadows made.
std::vector<vk::SceneObject*> BakeOverheadLightShadows(vk::SceneObject* root, const std::vector<vk::Vec3>& lights,
                                                       const std::vector<std::string>& casters, float floorY = 0);

} // namespace velkaro::RuntimeBootstrap
