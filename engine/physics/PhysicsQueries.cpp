// Ray and segment casts through Bullet's ray test, filtered by layer and trigger flag per object.
#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace vk {

namespace {

// Rays longer than this are cut: Bullet works in single precision.
constexpr float LongestRay = 100000.0f;

struct CastFilter {
    LayerMask mask;
    bool hitTriggers;
};

// Shared by both casts: the per-object filter and the conversion of Bullet's result into a hit.
struct CastCallback : btCollisionWorld::RayResultCallback {
    CastCallback(const btVector3& f, const btVector3& t, float len, CastFilter filt)
        : from(f), to(t), length(len), filter(filt)
    {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if ((static_cast<LayerMask>(proxy->m_collisionFilterGroup) & filter.mask) == 0)
            return false;
        const auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* e = co ? static_cast<const PhysicsEntry*>(co->getUserPointer()) : nullptr;
        return e && (filter.hitTriggers || !e->IsTrigger());
    }

    static Collider* StruckCollider(const btCollisionWorld::LocalRayResult& r)
    {
        const auto* e = static_cast<const PhysicsEntry*>(r.m_collisionObject->getUserPointer());
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return e->ColliderAt(e->body ? index : 0);
    }

    // Bullet's convex ray test now and then reports a solid the ray starts inside, at distance 0 (thin
    // boxes especially). Such a solid is passed through: the ray's origin, stepped a hair back, lies in it.
    // Meshes need no test: their back faces are filtered.
    bool StartsInside(const Collider* c) const
    {
        if (!c || c->shape() == ColliderShape::Mesh)
            return false;
        const Vec3 back = ToVk(from) - glm::normalize(ToVk(to - from)) * 1e-4f;
        const Vec3 d = c->ClosestPoint(back) - back;
        return glm::dot(d, d) <= 1e-12f;
    }

    RaycastHit Convert(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) const
    {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        RaycastHit hit;
        hit.point = ToVk(from.lerp(to, r.m_hitFraction));
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0)
            n.normalize();
        hit.normal = ToVk(n);
        hit.distance = r.m_hitFraction * length;
        Collider* c = StruckCollider(r);
        hit.collider = c;
        hit.triangleIndex = c && c->shape() == ColliderShape::Mesh ? index : -1;
        return hit;
    }

    btVector3 from, to;
    float length;
    CastFilter filter;
};

struct ClosestCallback final : CastCallback {
    using CastCallback::CastCallback;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        if (r.m_hitFraction > m_closestHitFraction || StartsInside(StruckCollider(r)))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = Convert(r, normalInWorldSpace);
        return r.m_hitFraction;
    }
    RaycastHit best;
};

struct AllCallback final : CastCallback {
    AllCallback(const btVector3& from, const btVector3& to, float reach, const CastFilter& filter, std::vector<RaycastHit>& out)
        : CastCallback(from, to, reach, filter), hits(out)
    {
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        if (StartsInside(StruckCollider(r)))
            return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        RaycastHit hit = Convert(r, normalInWorldSpace);
        // One hit per collider: a mesh reports each triangle it crosses, keep the nearest.
        auto same = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider.Get() == hit.collider.Get(); });
        if (same == hits.end())
            hits.push_back(std::move(hit));
        else if (hit.distance < same->distance)
            *same = std::move(hit);
        return m_closestHitFraction; // keep going: every hit counts
    }
    std::vector<RaycastHit>& hits;
};

bool HitsTriggers(QueryTriggerInteraction q, bool global)
{
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The Bullet segment for a ray; false when the ray is degenerate and can hit nothing.
bool Span(Vec3 origin, Vec3 direction, float maxDistance, btVector3& from, btVector3& to, float& reach)
{
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !Finite(origin) || !Finite(direction) || !(maxDistance > 0))
        return false;
    reach = std::min(maxDistance, LongestRay);
    from = ToBt(origin);
    to = ToBt(origin + direction / len * reach);
    return true;
}

} // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers)
{
    btVector3 from, to;
    float reach = 0;
    if (!Span(origin, direction, maxDistance, from, to, reach))
        return false;
    if (autoSyncTransforms)
        SyncTransforms();
    ClosestCallback cb(from, to, reach, {mask, HitsTriggers(triggers, queriesHitTriggers)});
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit())
        return false;
    hit = cb.best;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                 QueryTriggerInteraction triggers)
{
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, hits, maxDistance, mask, triggers);
    return hits;
}

void PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                              LayerMask mask, QueryTriggerInteraction triggers)
{
    hits.clear();
    btVector3 from, to;
    float reach = 0;
    if (!Span(origin, direction, maxDistance, from, to, reach))
        return;
    if (autoSyncTransforms)
        SyncTransforms();
    AllCallback cb(from, to, reach, {mask, HitsTriggers(triggers, queriesHitTriggers)}, hits);
    impl_->world.rayTest(from, to, cb);
    // A ray crosses few colliders: a stable insertion sort, without the buffer std::stable_sort takes.
    for (size_t i = 1; i < hits.size(); ++i)
        for (size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j)
            std::swap(hits[j], hits[j - 1]);
}

bool PhysicsWorld::Linecast(Vec3 start, Vec3 end, RaycastHit& hit, LayerMask mask, QueryTriggerInteraction triggers)
{
    const Vec3 d = end - start;
    return Raycast(start, d, hit, glm::length(d), mask, triggers);
}

} // namespace vk
