// Collision callbacks: after each step the dispatcher's manifolds are turned into collider pairs and
// compared with the previous step's to tell Enter, Stay and Exit apart.
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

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
void CollectReceivers(const Collider& c, const Rigidbody* body, std::vector<Ref<Component>>& out)
{
    out.clear();
    for (const auto& comp : c.gameObject()->components())
        out.emplace_back(comp.get());
    if (body && body->gameObject() != c.gameObject())
        for (const auto& comp : body->gameObject()->components())
            out.emplace_back(comp.get());
}

void Deliver(const std::vector<Ref<Component>>& receivers, const Collision& collision, ContactPhase phase)
{
    for (const Ref<Component>& r : receivers) {
        Component* comp = r.Get();
        if (!comp || comp->IsDestroyPending() || !comp->IsActiveAndEnabled())
            continue;
        switch (phase) {
        case ContactPhase::Enter: comp->OnCollisionEnter(collision); break;
        case ContactPhase::Stay: comp->OnCollisionStay(collision); break;
        case ContactPhase::Exit: comp->OnCollisionExit(collision); break;
        }
    }
}

// One side's report of a pair, written over the last one so its contact list keeps its storage.
void ViewOf(const ContactPair& pair, const std::vector<ContactPoint>& points, bool fromA, bool withContacts, Collision& c)
{
    c.collider = fromA ? pair.colliderB : pair.colliderA;
    c.rigidbody = fromA ? pair.bodyB : pair.bodyA;
    c.relativeVelocity = fromA ? pair.velocityA - pair.velocityB : pair.velocityB - pair.velocityA;
    c.impulse = fromA ? pair.impulse : -pair.impulse;
    c.contacts.clear();
    if (withContacts)
        for (std::size_t i = pair.firstContact; i < pair.firstContact + pair.contactCount; ++i) {
            const ContactPoint& p = points[i];
            ContactPoint& q = c.contacts.emplace_back(p);
            if (!fromA) {
                q.normal = -p.normal;
                std::swap(q.thisCollider, q.otherCollider);
            }
        }
}

} // namespace

void PhysicsWorld::Impl::GatherContacts(std::vector<ContactPair>& out)
{
    out.clear();
    gatheredPoints.clear();
    pairIndex.Clear();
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
            // A pair is stored once, A being the collider at the lower address; pairs keep the order in
            // which their first point was met.
            const bool swapped = c1 < c0;
            const auto key = swapped ? std::make_pair(c1, c0) : std::make_pair(c0, c1);
            const auto [index, added] = pairIndex.TryEmplace(key.first, key.second, static_cast<int>(out.size()));
            if (added) {
                ContactPair& pair = out.emplace_back();
                pair.a = key.first;
                pair.b = key.second;
                pair.colliderA = const_cast<Collider*>(key.first);
                pair.colliderB = const_cast<Collider*>(key.second);
                pair.bodyA = swapped ? e1->body : e0->body;
                pair.bodyB = swapped ? e0->body : e1->body;
                const btVector3& where = pt.getPositionWorldOnB();
                pair.velocityA = PointVelocity(swapped ? e1 : e0, where);
                pair.velocityB = PointVelocity(swapped ? e0 : e1, where);
            }
            ContactPair& pair = out[static_cast<std::size_t>(index)];
            // Bullet's normal points from body 1 towards body 0.
            const Vec3 towards0 = ToVk(pt.m_normalWorldOnB);
            GatheredPoint& g = gatheredPoints.emplace_back();
            g.pair = static_cast<std::size_t>(index);
            g.point.point = ToVk(pt.getPositionWorldOnB());
            g.point.normal = swapped ? -towards0 : towards0;
            g.point.separation = pt.getDistance();
            g.point.thisCollider = pair.colliderA;
            g.point.otherCollider = pair.colliderB;
            ++pair.contactCount;
            pair.impulse += g.point.normal * pt.getAppliedImpulse();
        }
    }
    // Each pair's points side by side, in the order they were met.
    std::size_t next = 0;
    for (ContactPair& pair : out) {
        pair.firstContact = next;
        next += pair.contactCount;
        pair.contactCount = 0;
    }
    contactPoints.resize(gatheredPoints.size());
    for (GatheredPoint& g : gatheredPoints) {
        ContactPair& pair = out[g.pair];
        contactPoints[pair.firstContact + pair.contactCount++] = std::move(g.point);
    }
}

void PhysicsWorld::Impl::DeliverContacts()
{
    GatherContacts(currentContacts);
    pairIndex.Clear();
    for (std::size_t i = 0; i < previousContacts.size(); ++i)
        pairIndex.TryEmplace(previousContacts[i].a, previousContacts[i].b, static_cast<int>(i));
    previousMatched.assign(previousContacts.size(), 0);
    contactEvents.clear();
    for (std::size_t i = 0; i < currentContacts.size(); ++i) {
        const int before = pairIndex.Find(currentContacts[i].a, currentContacts[i].b);
        if (before >= 0)
            previousMatched[static_cast<std::size_t>(before)] = 1;
        contactEvents.push_back({before >= 0 ? ContactPhase::Stay : ContactPhase::Enter, i});
    }
    for (std::size_t i = 0; i < previousContacts.size(); ++i)
        if (!previousMatched[i])
            contactEvents.push_back({ContactPhase::Exit, i});
    // From here on this step's pairs are the previous ones (for the next step), and the last step's
    // are kept in currentContacts until the next gather, for their Exit events.
    previousContacts.swap(currentContacts);

    // Handlers may destroy, disable or move anything; every reference is checked before use. A
    // collider that leaves the world meanwhile has its pairs forgotten once all are delivered.
    deliveringContacts = true;
    for (const ContactEvent& ev : contactEvents) {
        const ContactPair& pair = ev.phase == ContactPhase::Exit ? currentContacts[ev.pair] : previousContacts[ev.pair];
        Collider* a = pair.colliderA.Get();
        Collider* b = pair.colliderB.Get();
        if (!a || !b)
            continue;
        const bool withContacts = ev.phase != ContactPhase::Exit;
        CollectReceivers(*a, pair.bodyA.Get(), receiversA);
        CollectReceivers(*b, pair.bodyB.Get(), receiversB);
        ViewOf(pair, contactPoints, true, withContacts, collisionView);
        Deliver(receiversA, collisionView, ev.phase);
        if (pair.colliderA && pair.colliderB) {
            ViewOf(pair, contactPoints, false, withContacts, collisionView);
            Deliver(receiversB, collisionView, ev.phase);
        }
    }
    deliveringContacts = false;
    std::erase_if(previousContacts, [](const ContactPair& p) { return p.forgotten; });
}

void PhysicsWorld::Impl::ForgetContacts(const Collider* c)
{
    if (deliveringContacts) {
        for (ContactPair& p : previousContacts)
            if (p.a == c || p.b == c)
                p.forgotten = true;
        return;
    }
    std::erase_if(previousContacts, [&](const ContactPair& p) { return p.a == c || p.b == c; });
}

} // namespace vk
