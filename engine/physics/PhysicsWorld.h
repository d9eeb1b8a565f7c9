#pragma once
// The physics of one scene: a Bullet world behind a Bullet-free interface. The engine creates one per
// scene and adds it as a scene system; colliders, bodies and game components reach it through their
// scene (scene.FindSystem<PhysicsWorld>()), so a world not added to its scene is one nothing joins.
// Each fixed step runs: FixedUpdate, then FixedStep here
// (colliders synced with their transforms, one simulation step, poses written back to the transforms
// of the rigid bodies, collision callbacks), then the routines waiting for the fixed step.
// Colliders and rigid bodies join and leave by themselves as they are enabled and disabled, so the
// world must outlive the scene's objects (the Engine destroys the scene first, then the world).
//
// Casts never hit a collider that contains their start point, report only front faces of meshes and
// sync moved transforms first (unless autoSyncTransforms is off).
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <memory>
#include <vector>

namespace vk {

class Collider;
class Rigidbody;

class PhysicsWorld final : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const { return gravity_; }
    void SetGravity(Vec3 gravity) { gravity_ = gravity; }
    // Whether casts with QueryTriggerInteraction::UseGlobal report trigger colliders.
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = true;

    // Layers whose objects pass through each other (both directions).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Two colliders that pass through each other. Pairs are forgotten when either collider is destroyed.
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // First hit along a ray (direction need not be unit length; a zero direction hits nothing).
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
                 LayerMask mask = layers::DefaultRaycast,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along a ray, one hit each (its nearest), sorted by distance.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                       LayerMask mask = layers::DefaultRaycast,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into hits (cleared first), for callers that cast every frame and keep their vector.
    void RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& hits, float maxDistance = Infinity,
                    LayerMask mask = layers::DefaultRaycast,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // First hit on the segment from start to end; distance is measured from start.
    bool Linecast(Vec3 start, Vec3 end, RaycastHit& hit, LayerMask mask = layers::DefaultRaycast,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Pushes moved, rescaled, re-layered or edited colliders and bodies into the world.
    void SyncTransforms();
    // One simulation step of dt seconds, as FixedStep runs it.
    void Simulate(float dt);

    // Called by colliders and rigid bodies as they are enabled and disabled.
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void Attach(Rigidbody& body);
    void Detach(Rigidbody& body);

    // SceneSystem
    void FixedStep(Scene& scene, float dt) override;
    void OnComponentDestroyed(Component& component) override;

    struct Impl;

private:
    Scene& scene_;
    Vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<Impl> impl_;
};

} // namespace vk
