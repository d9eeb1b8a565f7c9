#pragma once
// Private to engine/physics: the Bullet side of PhysicsWorld. Nothing outside this folder includes it.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderPairIndex.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace vk {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVk(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToVk(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// One collider's Bullet shape, with the data it was built from.
struct ShapePart {
    Collider* collider = nullptr;
    Ref<Collider> alive;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape; // wrapped by `shape` for mesh colliders
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::uint32_t shapeVersion = 0;
    Vec3 scale{1, 1, 1};
};

// One Bullet collision object: a lone collider, or a rigid body with its colliders as a compound.
struct PhysicsEntry {
    Rigidbody* body = nullptr; // set for a rigid body
    SceneObject* object = nullptr;
    std::vector<ShapePart> parts; // a lone collider: exactly one
    std::unique_ptr<btCompoundShape> compound; // a body of several parts (Bullet sweeps only convex shapes)
    btCollisionShape* bodyShape = nullptr;     // the compound, or the single part's own shape
    btTransform shapeOffset = btTransform::getIdentity(); // object pose -> body pose (a single part's offset)
    Vec3 velocityBefore{0, 0, 0}, angularBefore{0, 0, 0}; // the body's motion as the step began
    std::unique_ptr<btCollisionObject> bullet; // a btRigidBody for bodies; null while there is no shape
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    int layer = 0;
    std::uint32_t paramsVersion = 0;
    bool inWorld = false;

    bool IsTrigger() const { return !body && !parts.empty() && parts.front().collider->isTrigger(); }
    btRigidBody* rigid() const { return body ? static_cast<btRigidBody*>(bullet.get()) : nullptr; }
    // The collider behind a Bullet child or triangle index.
    Collider* ColliderAt(int childIndex) const
    {
        if (!body)
            return parts.empty() ? nullptr : parts.front().collider;
        if (childIndex < 0 || childIndex >= static_cast<int>(parts.size()))
            return parts.empty() ? nullptr : parts.front().collider;
        return parts[static_cast<size_t>(childIndex)].collider;
    }
};

struct ContactPair {
    const Collider* a = nullptr;
    const Collider* b = nullptr;
    Ref<Collider> colliderA, colliderB;
    Ref<Rigidbody> bodyA, bodyB;
    // This pair's points in Impl::contactPoints, from A's point of view (normals towards A); good
    // until the next step gathers contacts again.
    std::size_t firstContact = 0, contactCount = 0;
    Vec3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
    Vec3 impulse{0, 0, 0}; // on A
    bool forgotten = false; // one of its colliders left the world while contacts were being delivered
};

enum class ContactPhase { Enter, Stay, Exit };

// One callback round of a step: Enter and Stay name a pair of this step, Exit one of the step before.
struct ContactEvent {
    ContactPhase phase;
    std::size_t pair;
};

struct PhysicsWorld::Impl : public btOverlapFilterCallback {
    explicit Impl(PhysicsWorld& owner);
    ~Impl() override;

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

    PhysicsEntry* EntryOf(const Collider& c) const;
    PhysicsEntry* EntryOf(const Rigidbody& b) const;
    Rigidbody* OwnerBody(const Collider& c) const;
    void CreateLone(Collider& c);
    void Remove(PhysicsEntry* entry);
    void Rebuild(PhysicsEntry& entry);
    void Insert(PhysicsEntry& entry);
    void Extract(PhysicsEntry& entry);
    void Reinsert(PhysicsEntry& entry);
    bool BuildPart(ShapePart& part, Vec3 scale);
    void PlaceLone(PhysicsEntry& entry);
    void ApplyBodyParams(PhysicsEntry& entry);
    void Sync(PhysicsEntry& entry);
    void PushBodyState(PhysicsEntry& entry);
    void ReadBack(PhysicsEntry& entry);
    void GatherContacts(std::vector<ContactPair>& out);
    void DeliverContacts();
    void ForgetContacts(const Collider* c);
    bool PairIgnored(const PhysicsEntry& a, const PhysicsEntry& b) const;
    static std::pair<const Collider*, const Collider*> Key(const Collider* a, const Collider* b)
    {
        return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    }

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<Collider*> colliders; // enabled, in the order they were enabled
    std::vector<Rigidbody*> bodies;
    std::vector<std::unique_ptr<PhysicsEntry>> entries;
    std::array<LayerMask, layers::Count> layerCollides{};
    std::set<std::pair<const Collider*, const Collider*>> ignoredPairs; // ordered by address
    std::vector<ContactPair> previousContacts;
    std::vector<ContactPair> currentContacts;
    // Working storage of the contact callbacks, kept from step to step so steps do not allocate.
    struct GatheredPoint {
        std::size_t pair;
        ContactPoint point;
    };
    std::vector<GatheredPoint> gatheredPoints;
    std::vector<ContactPoint> contactPoints;
    ColliderPairIndex pairIndex;
    std::vector<char> previousMatched;
    std::vector<ContactEvent> contactEvents;
    std::vector<btTransform> partOffsets; // Rebuild's, per part of the entry being rebuilt
    std::vector<Ref<Component>> receiversA, receiversB;
    Collision collisionView;
    bool deliveringContacts = false;
};

} // namespace vk
