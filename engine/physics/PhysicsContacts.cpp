// Collision callbacks: after each step the dispatcher's manifolds are turned into collider pairs and
// compared with the previous step's to tell Enter, Stay and Exit apart.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <map>

namespace vk {

namespace {

Vec3 PointVelocity(const PhysicsEntry* e, const btVector3& point)
{
    // The motion the body had coming into the step: the solver has already undone the approach.
    const btRigidBody* rb = e ? e->rigid() : nullptr;
    if (!rb || e->body->isKinematic())
        return {0, 0, 0};
    const Vec3 arm = ToVk(point - rb->getCenterOfMassPosition());
    return e->velocityBefore + glm::cross(e->angularBefore, arm);
}

// The components that hear about a collider's contacts: those on its object and, when the collider
// is a part of a body on another object, those on the body's object.
std::vector<Ref<Component>> Receivers(const Collider& c, const Rigidbody* body)
{
    std::vector<Ref<Component>> out;
    for (const auto& comp : c.gameObject()->components())
        out.emplace_back(comp.get());
    if (body && body->gameObject() != c.gameObject())
        for (const auto& comp : body->gameObject()->components())
            out.emplace_back(comp.get());
    return out;
}

enum class Phase { Enter, Stay, Exit };

void Deliver(const std::vector<Ref<Component>>& receivers, const Collision& collision, Phase phase)
{
    for (const Ref<Component>& r : receivers) {
        Component* comp = r.Get();
        if (!comp || comp->IsDestroyPending() || !comp->IsActiveAndEnabled())
            continue;
        switch (phase) {
        case Phase::Enter: comp->OnCollisionEnter(collision); break;
        case Phase::Stay: comp->OnCollisionStay(collision); break;
        case Phase::Exit: comp->OnCollisionExit(collision); break;
        }
    }
}

Collision ViewOf(const ContactPair& pair, bool fromA, bool withContacts)
{
    Collision c;
    c.collider = fromA ? pair.colliderB : pair.colliderA;
    c.rigidbody = fromA ? pair.bodyB : pair.bodyA;
    c.relativeVelocity = fromA ? pair.velocityA - pair.velocityB : pair.velocityB - pair.velocityA;
    c.impulse = fromA ? pair.impulse : -pair.impulse;
    if (withContacts)
        for (const ContactPoint& p : pair.contacts) {
            ContactPoint q = p;
            if (!fromA) {
                q.normal = -p.normal;
                std::swap(q.thisCollider, q.otherCollider);
            }
            c.contacts.push_back(q);
        }
    return c;
}

} // namespace

void PhysicsWorld::Impl::GatherContacts(std::vector<ContactPair>& out) const
{
    out.clear();
    std::map<std::pair<const Collider*, const Collider*>, size_t> index;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const auto* e0 = static_cast<const PhysicsEntry*>(manifold->getBody0()->getUserPointer());
        const auto* e1 = static_cast<const PhysicsEntry*>(manifold->getBody1()->getUserPointer());
        if (!e0 || !e1 || e0->IsTrigger() || e1->IsTrigger())
            continue;
        // Only a moving body makes a contact worth reporting.
        const bool dynamic0 = e0->body && !e0->body->isKinematic();
        const bool dynamic1 = e1->body && !e1->body->isKinematic();
        if (!dynamic0 && !dynamic1)
            continue;
        for (int i = 0; i < manifold->getNumContacts(); ++i) {
            const btManifoldPoint& pt = manifold->getContactPoint(i);
            // Points are found before the solver runs: one it pushed on was a touch even if still apart.
            if (pt.getDistance() > 0.001f && !(pt.getAppliedImpulse() > 0))
                continue;
            const Collider* c0 = e0->ColliderAt(pt.m_index0);
            const Collider* c1 = e1->ColliderAt(pt.m_index1);
            if (!c0 || !c1)
                continue;
            // A pair is stored once, A being the collider at the lower address.
            const bool swapped = c1 < c0;
            const auto key = swapped ? std::make_pair(c1, c0) : std::make_pair(c0, c1);
            auto [it, added] = index.try_emplace(key, out.size());
            if (added) {
                ContactPair pair;
                pair.a = key.first;
                pair.b = key.second;
                pair.colliderA = const_cast<Collider*>(key.first);
                pair.colliderB = const_cast<Collider*>(key.second);
                pair.bodyA = swapped ? e1->body : e0->body;
                pair.bodyB = swapped ? e0->body : e1->body;
                const btVector3& where = pt.getPositionWorldOnB();
                pair.velocityA = PointVelocity(swapped ? e1 : e0, where);
                pair.velocityB = PointVelocity(swapped ? e0 : e1, where);
                out.push_back(std::move(pair));
            }
            ContactPair& pair = out[it->second];
            // Bullet's normal points from body 1 towards body 0.
            const Vec3 towards0 = ToVk(pt.m_normalWorldOnB);
            ContactPoint cp;
            cp.point = ToVk(pt.getPositionWorldOnB());
            cp.normal = swapped ? -towards0 : towards0;
            cp.separation = pt.getDistance();
            cp.thisCollider = pair.colliderA;
            cp.otherCollider = pair.colliderB;
            pair.contacts.push_back(cp);
            pair.impulse += cp.normal * pt.getAppliedImpulse();
        }
    }
}

void PhysicsWorld::Impl::DeliverContacts()
{
    GatherContacts(currentContacts);
    std::map<std::pair<const Collider*, const Collider*>, const ContactPair*> before;
    for (const ContactPair& p : previousContacts)
        before[{p.a, p.b}] = &p;
    struct Event {
        Phase phase;
        ContactPair pair;
    };
    std::vector<Event> events;
    for (const ContactPair& p : currentContacts)
        events.push_back({before.count({p.a, p.b}) ? Phase::Stay : Phase::Enter, p});
    std::map<std::pair<const Collider*, const Collider*>, bool> now;
    for (const ContactPair& p : currentContacts)
        now[{p.a, p.b}] = true;
    for (const ContactPair& p : previousContacts)
        if (!now.count({p.a, p.b}))
            events.push_back({Phase::Exit, p});
    previousContacts.swap(currentContacts);

    // Handlers may destroy, disable or move anything; every reference is checked before use.
    for (const Event& ev : events) {
        Collider* a = ev.pair.colliderA.Get();
        Collider* b = ev.pair.colliderB.Get();
        if (!a || !b)
            continue;
        const bool withContacts = ev.phase != Phase::Exit;
        const auto toA = Receivers(*a, ev.pair.bodyA.Get());
        const auto toB = Receivers(*b, ev.pair.bodyB.Get());
        Deliver(toA, ViewOf(ev.pair, true, withContacts), ev.phase);
        if (ev.pair.colliderA && ev.pair.colliderB)
            Deliver(toB, ViewOf(ev.pair, false, withContacts), ev.phase);
    }
}

void PhysicsWorld::Impl::ForgetContacts(const Collider* c)
{
    std::erase_if(previousContacts, [&](const ContactPair& p) { return p.a == c || p.b == c; });
}

} // namespace vk
