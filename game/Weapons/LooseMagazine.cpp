/*
 * Turns the magazine shown in the grip into a free falling object. Release works out a start point
 * beyond the magazine's bounds, takes the template copy itself or clones the source, and then
 * settles materials, cartridges and colliders before it sets the rigid body moving. It keeps no
 * state: the copy belongs to the scene, which destroys it after the configured lifetime.
 */
#include "Weapons/LooseMagazine.h"

#include "Weapons/MagazineCartridges.h"
#include "Weapons/WeaponMaterials.h"
#include "Weapons/WeaponModelSearch.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Bounds.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velkaro {
namespace {

using namespace model_search;

// A loose copy of a magazine: names, placements, layers, meshes, materials and simple colliders.
vk::SceneObject* CloneNode(vk::Scene& scene, const vk::SceneObject& source, vk::Transform* parent)
{
    vk::SceneObject* copy = scene.CreateObject(source.name(), parent);
    const vk::Transform& from = source.transform();
    // Local values are relative to the source's parent, so for the root of the clone they are no
    // world pose. Release overwrites the root's scale, position and rotation afterwards.
    copy->transform().SetLocalPosition(from.localPosition());
    copy->transform().SetLocalRotation(from.localRotation());
    copy->transform().SetLocalScale(from.localScale());
    copy->SetLayer(source.layer());
    if (const auto* filter = source.GetComponent<vk::MeshFilter>())
        copy->AddComponent<vk::MeshFilter>()->SetSharedMesh(filter->sharedMesh());
    if (const auto* renderer = source.GetComponent<vk::MeshRenderer>()) {
        auto* r = copy->AddComponent<vk::MeshRenderer>();
        r->SetSharedMaterials(renderer->sharedMaterials());
        r->SetEnabled(renderer->enabled());
    }
    if (const auto* box = source.GetComponent<vk::BoxCollider>()) {
        auto* b = copy->AddComponent<vk::BoxCollider>();
        b->SetCenter(box->center());
        b->SetSize(box->size());
        b->SetTrigger(box->isTrigger());
        b->SetEnabled(box->enabled());
    }
    if (const auto* sphere = source.GetComponent<vk::SphereCollider>()) {
        auto* s = copy->AddComponent<vk::SphereCollider>();
        s->SetCenter(sphere->center());
        s->SetRadius(sphere->radius());
        s->SetTrigger(sphere->isTrigger());
        s->SetEnabled(sphere->enabled());
    }
    for (vk::Transform* child : from.children())
        CloneNode(scene, child->gameObject(), &copy->transform());
    // An inactive child stays inactive in the clone; Release switches only the root on.
    copy->SetActive(source.activeSelf());
    return copy;
}

} // namespace

vk::SceneObject* LooseMagazine::Release(vk::Scene& scene, const Drop& drop, const WeaponViewSettings::Magazine& settings)
{
    vk::SceneObject* source = drop.source;
    const vk::Vec3 p = drop.axisPoint;
    const vk::Vec3 dir = drop.direction;
    vk::Vec3 position = p;
    if (vk::Bounds bounds; TryGetRendererBounds(source, bounds)) {
        // Half the size of the axis-aligned box measured along dir. Extents (0.02, 0.06, 0.03)
        // with dir (0, -1, 0) give h = 0.06, so an offset of 0.01 puts the start point 0.07 below
        // the bounds' centre.
        const float h = std::abs(dir.x) * bounds.extents.x + std::abs(dir.y) * bounds.extents.y + std::abs(dir.z) * bounds.extents.z;
        position = bounds.center + dir * (h + std::max(settings.magazineDropStartOffset, 0.0f));
    } else if (settings.magazineDropStartOffset > 0) {
        position = p + dir * settings.magazineDropStartOffset;
    }

    vk::SceneObject* copy = drop.fromTemplate ? source : CloneNode(scene, *source, nullptr);
    if (drop.fromTemplate)
        copy->transform().SetParent(nullptr, true);
    // The copy has no parent now, so its local scale is its world scale. Taking the source's lossy
    // scale keeps the size it had in the gun.
    copy->transform().SetLocalScale(source->transform().lossyScale());
    copy->transform().SetPositionAndRotation(position, source->transform().rotation());
    copy->SetActive(true);
    WeaponMaterials::Apply(copy, drop.glock19);
    // Cartridge-named bodies are removed so that the rounds do not move separately from the
    // magazine that carries them.
    MagazineCartridges::StripPhysics(scene, copy);
    // By now the gun's own magazine shows the next one (full while spares are left); the one falling
    // holds what it held in the gun.
    if (drop.empty)
        MagazineCartridges::SwitchCartridgeParts(copy, false);
    if (!copy->GetComponentInChildren<vk::Collider>(true))
        EnsureTouchCollider(copy);
    if (vk::PhysicsWorld* physics = scene.FindSystem<vk::PhysicsWorld>()) {
        // The copy starts close to the gun, where contacts would knock it off its path. A cloned
        // source remains as a separate object, so its colliders are added to the list as well.
        std::vector<vk::Collider*> gunColliders = AllUnder<vk::Collider>(drop.gun);
        if (source != copy)
            for (vk::Collider* c : AllUnder<vk::Collider>(source))
                gunColliders.push_back(c);
        for (vk::Collider* mine : AllUnder<vk::Collider>(copy))
            for (vk::Collider* other : gunColliders)
                if (mine != other)
                    physics->IgnoreCollision(*mine, *other, true);
    }
    // CloneNode copies no rigid body, so a clone gets a new one here. A template copy may bring
    // its own, which is why every property is set below, velocities included.
    vk::Rigidbody* body = copy->GetComponent<vk::Rigidbody>();
    if (!body)
        body = copy->AddComponent<vk::Rigidbody>();
    body->SetKinematic(false);
    body->SetDrag(settings.magazineDropDrag);
    body->SetAngularDrag(settings.magazineDropAngularDrag);
    body->SetCollisionDetectionMode(vk::CollisionDetectionMode::ContinuousDynamic);
    body->SetUseGravity(true);
    body->SetConstraints(settings.lockMagazineDropRotation ? vk::constraints::FreezeRotation : vk::constraints::None);
    // The gentle drop sets the speed directly, whatever the mass. The other branch starts from
    // rest and applies an impulse, so there a heavier magazine leaves more slowly.
    if (settings.gentleMagazineDrop) {
        body->SetVelocity(dir * settings.magazineDropVelocity);
        body->SetAngularVelocity({0, 0, 0});
    } else {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
        body->AddForce(dir * settings.magazineEjectForce, vk::ForceMode::Impulse);
    }
    // The destruction is scheduled before the pointer is returned, so a caller must not keep using
    // it beyond the lifetime.
    scene.Destroy(copy, settings.magazineDropLifetime);
    return copy;
}

} // namespace velkaro
