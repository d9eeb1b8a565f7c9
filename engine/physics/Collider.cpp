/*
 * Ties a collider to its scene's PhysicsWorld: it attaches when enabled, detaches when disabled,
 * and does both in turn when its trigger flag changes while active. Shape edits only raise a
 * version number.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vk {

void Collider::SetTrigger(bool trigger)
{
    if (trigger == isTrigger_)
        return;
    isTrigger_ = trigger;
    // Triggers stand alone while solid colliders join their body: the world re-sorts the collider.
    if (PhysicsWorld* world = IsActiveAndEnabled() ? scene().FindSystem<PhysicsWorld>() : nullptr) {
        world->Detach(*this);
        world->Attach(*this);
    }
}

void Collider::SetCenter(Vec3 center)
{
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() { ++shapeVersion_; }

// Searches from the object itself up to the root. A disabled body is passed over, so an enabled
// one further up takes its place.
Rigidbody* Collider::attachedRigidbody() const
{
    for (const Transform* t = &gameObject()->transform(); t; t = t->parent())
        if (Rigidbody* b = t->gameObject().GetComponent<Rigidbody>(); b && b->IsActiveAndEnabled())
            return b;
    return nullptr;
}

void Collider::OnEnable()
{
    if (PhysicsWorld* world = scene().FindSystem<PhysicsWorld>())
        world->Attach(*this);
}

void Collider::OnDisable()
{
    if (PhysicsWorld* world = scene().FindSystem<PhysicsWorld>())
        world->Detach(*this);
}

} // namespace vk
