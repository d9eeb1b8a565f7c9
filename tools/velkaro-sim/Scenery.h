#pragma once
// Plain scenery for the picture modes that build their own view instead of the game's range: coloured
// boxes, directional lights, the shell of an indoor lane and a bullseye face. Everything is created in
// the caller's scene and owned by it.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>

namespace vk {
class Camera;
class Light;
class Scene;
class SceneObject;
class Texture2D;
class Transform;
} // namespace vk

namespace velkaro::sim {

// A box of `size` metres centred at `centre` in the parent's space, its own material in `colour`.
vk::SceneObject* SceneryBox(vk::Scene& scene, vk::Transform* parent, const char* name, vk::Vec3 centre, vk::Vec3 size,
                            vk::Color colour);

// A directional light turned by `euler` degrees.
vk::Light* SceneryLight(vk::Scene& scene, vk::Transform* parent, const char* name, vk::Vec3 euler, float intensity);

// The "Main Camera" at `eye` looking at `target`, `fieldOfView` degrees high, seeing from 2 cm.
vk::Camera* SceneryCamera(vk::Scene& scene, vk::Transform* parent, vk::Vec3 eye, vk::Vec3 target, float fieldOfView);

// "Floor", "LeftWall", "RightWall" and "BackWall" of a lane 6 m wide and 3 m high along +z, from nearZ
// to the back wall at farZ.
void LaneShell(vk::Scene& scene, vk::Transform* parent, float nearZ, float farZ, vk::Color floorColour);

// A paper face with black rings `ringWidth` (of the radius) wide and a black centre.
std::shared_ptr<vk::Texture2D> BullseyeTexture(float ringWidth, vk::FilterMode filter);

} // namespace velkaro::sim
