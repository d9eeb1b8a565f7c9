#pragma once
// Built-in stand-ins for the models the gun presentation loads by resource path: a blocky pistol with
// every part and locator the presentation and the gesture code look for by name, a muzzle flash, a
// fired casing and a live round. They keep a round playable (and the presentation testable) whenever
// a model asset is missing. Built from the engine's primitives; meshes and materials are shared.
//
// The pistol is built at a pistol's true size in metres, as the gun model templates are, with the bore
// along +z, the muzzle locator at its front, the sights' tops 2.4 cm above the bore and the sight
// locators ("RearSightNotch_Locator", "RearSightEdge_Locator", "FrontSightPost_Locator",
// "FrontSightEdge_Locator") on them.
namespace vk {
class Scene;
class SceneObject;
class Transform;
} // namespace vk

namespace velkaro::StandInModels {

// Root "StandInPistol" with "Frame", "Grip", "Slide" (with "SlideBody" and the sights),
// "BarrelBushing", "Trigger", "Hammer" (not for the striker-fired Glock), "Barrel_Locator",
// "Ejection_Port", "Magazine_Socket" and "MagazineInsertAxis".
vk::SceneObject* BuildPistol(vk::Scene& scene, vk::Transform* parent, bool striker);
// A short burst of hot particles that plays once.
vk::SceneObject* BuildMuzzleFlash(vk::Scene& scene, vk::Transform* parent);
// A brass case with a box collider at its root (the rigid body's shape).
vk::SceneObject* BuildCasing(vk::Scene& scene, vk::Transform* parent);
// A case with its bullet, box collider at the root.
vk::SceneObject* BuildLiveRound(vk::Scene& scene, vk::Transform* parent);

} // namespace velkaro::StandInModels
