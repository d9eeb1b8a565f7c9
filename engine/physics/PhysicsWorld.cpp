/*
 * Mirrors the scene's colliders and rigid bodies into a Bullet world and steps it. Each
 * PhysicsEntry stands for one Bullet object: either a lone collider, or a body with the boxes and
 * spheres it owns. Attach and Detach edit the colliders and bodies lists first, then have Rebuild
 * work out the entries from those lists, so that order matters. Simulate brings in scene changes,
 * hands queued forces and velocities to Bullet, steps, writes poses and velocities back, and only
 * then delivers contacts. The Impl also acts as Bullet's broadphase filter, so a changed layer or
 * ignore rule takes effect by reinserting the objects concerned.
 */
#include "engine/physics/PhysicsWorldImpl.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace vk {

namespace {

Vec3 AbsScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

// Exact comparison, no tolerance: the smallest move made through the transform counts. It works
// for simulated bodies because ReadBack stores the pose exactly as the transform holds it.
bool SameVec(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool SameQuat(const Quat& a, const Quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Where a lone collider's shape sits: the object's pose moved by the scaled, rotated centre offset.
btTransform ColliderPose(const Collider& c)
{
    // Mesh vertices are already relative to the object's origin, so a mesh takes the plain
    // position and no centre offset. Scale is not part of the pose; BuildPart puts it into the
    // shape.
    const Transform& t = c.gameObject()->transform();
    const Vec3 at = c.shape() == ColliderShape::Mesh ? t.position() : t.TransformPoint(c.center());
    return btTransform(ToBt(t.rotation()), ToBt(at));
}

// Bullet damping is the fraction of velocity lost per second; ours shrinks it by 1 / (1 + drag dt) per step.
float BulletDamping(float drag, float dt)
{
    // Written as negated comparisons so that NaN also ends up as no damping.
    if (!(drag > 0) || !(dt > 0))
        return 0;
    // Bullet multiplies velocity by (1 - damping)^dt each step, so the per-step factor is raised
    // to 1/dt to cancel that exponent. With drag 1 and dt 0.02 the factor is 1/1.02 = 0.9804; to
    // the 50th power that is about 0.37, giving a damping of about 0.63.
    const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    return static_cast<float>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

} // namespace

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this)) {}

// Defined here, where Impl is a complete type, as the unique_ptr needs to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    if (layerA < 0 || layerA >= layers::Count || layerB < 0 || layerB >= layers::Count) {
        Log::Warning("Physics", "IgnoreLayerCollision: layers must lie in 0..31.");
        return;
    }
    // Writes one row of the table. It is called for both orders because the broadphase filter
    // reads only the first object's row: ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row
    // 5.
    auto set = [&](int a, int b) {
        if (ignore)
            impl_->layerCollides[static_cast<size_t>(a)] &= ~layers::Bit(b);
        else
            impl_->layerCollides[static_cast<size_t>(a)] |= layers::Bit(b);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Pairs Bullet has already made are not filtered again, so every object on either layer is
    // taken out and put back.
    for (auto& e : impl_->entries)
        if (e->layer == layerA || e->layer == layerB)
            impl_->Reinsert(*e);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    if (layerA < 0 || layerA >= layers::Count || layerB < 0 || layerB >= layers::Count)
        return false;
    return !layers::Contains(impl_->layerCollides[static_cast<size_t>(layerA)], layerB);
}

// The ignore is kept per collider pair and may be set before either collider is attached.
// Reinserting the entry of one side is enough, since that drops all its broadphase pairs,
// including the one with the other side.
void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore)
{
    if (&a == &b)
        return;
    const auto key = Impl::Key(&a, &b);
    if (ignore)
        impl_->ignoredPairs.insert(key);
    else
        impl_->ignoredPairs.erase(key);
    // Existing broadphase pairs only see the filter again when they are made anew.
    if (PhysicsEntry* e = impl_->EntryOf(a))
        impl_->Reinsert(*e);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const
{
    return impl_->ignoredPairs.count(Impl::Key(&a, &b)) != 0;
}

// A second Attach of the same collider does nothing. The collider joins the list before any
// Rebuild, which gathers a body's parts from that list. Triggers and meshes get an entry of their
// own even below a body.
void PhysicsWorld::Attach(Collider& c)
{
    if (std::find(impl_->colliders.begin(), impl_->colliders.end(), &c) != impl_->colliders.end())
        return;
    impl_->colliders.push_back(&c);
    Rigidbody* owner = impl_->OwnerBody(c);
    if (PhysicsEntry* body = owner ? impl_->EntryOf(*owner) : nullptr; body && !c.isTrigger() && c.shape() != ColliderShape::Mesh)
        impl_->Rebuild(*body);
    else
        impl_->CreateLone(c);
}

// The collider leaves the list first, so rebuilding its body no longer picks it up; EntryOf still
// finds it through the entry's old parts. Its contact pairs are forgotten, so no Exit follows for
// them.
void PhysicsWorld::Detach(Collider& c)
{
    std::erase(impl_->colliders, &c);
    impl_->ForgetContacts(&c);
    if (PhysicsEntry* e = impl_->EntryOf(c)) {
        if (e->body)
            impl_->Rebuild(*e);
        else
            impl_->Remove(e);
    }
}

// Takes over the colliders for which this body is now the nearest one above. The body must be in
// the bodies list before the search, as OwnerBody considers only listed bodies.
void PhysicsWorld::Attach(Rigidbody& b)
{
    if (std::find(impl_->bodies.begin(), impl_->bodies.end(), &b) != impl_->bodies.end())
        return;
    impl_->bodies.push_back(&b);
    // Lone colliders that now belong to this body, and parts taken from a body further up.
    std::vector<PhysicsEntry*> affected;
    // The entries are collected first and changed later, because Remove erases from the list being
    // walked here.
    for (auto& e : impl_->entries)
        for (const ShapePart& p : e->parts)
            if (impl_->OwnerBody(*p.collider) == &b && !p.collider->isTrigger() && p.collider->shape() != ColliderShape::Mesh) {
                affected.push_back(e.get());
                break;
            }
    auto entry = std::make_unique<PhysicsEntry>();
    entry->body = &b;
    entry->object = b.gameObject();
    PhysicsEntry* raw = entry.get();
    impl_->entries.push_back(std::move(entry));
    // Old holders give up their colliders before the new body gathers them, so no collider is a
    // part of two entries. The entry pointers stay valid while the vector changes, since it holds
    // unique_ptrs.
    for (PhysicsEntry* e : affected) {
        if (e->body)
            impl_->Rebuild(*e);
        else
            impl_->Remove(e);
    }
    impl_->Rebuild(*raw);
}

// The body leaves the list before owners are looked up again, so OwnerBody passes over it and
// finds the next one up, if there is one.
void PhysicsWorld::Detach(Rigidbody& b)
{
    std::erase(impl_->bodies, &b);
    PhysicsEntry* e = impl_->EntryOf(b);
    if (!e)
        return;
    // Copied out because Remove destroys the entry together with its parts.
    std::vector<Collider*> freed;
    for (const ShapePart& p : e->parts)
        freed.push_back(p.collider);
    impl_->Remove(e);
    // Its colliders fall back to a body further up, or stand alone.
    for (Collider* c : freed) {
        impl_->ForgetContacts(c);
        Rigidbody* owner = impl_->OwnerBody(*c);
        if (PhysicsEntry* up = owner ? impl_->EntryOf(*owner) : nullptr)
            impl_->Rebuild(*up);
        else
            impl_->CreateLone(*c);
    }
}

// Detach alone keeps the ignored pairs, so they outlast a detach and a new attach. On destruction
// they must go: they are keyed by address, and a later collider at the same address would inherit
// them.
void PhysicsWorld::OnComponentDestroyed(Component& component)
{
    if (auto* c = ComponentCast<Collider>(&component)) {
        Detach(*c);
        std::erase_if(impl_->ignoredPairs, [&](const auto& p) { return p.first == c || p.second == c; });
    } else if (auto* b = ComponentCast<Rigidbody>(&component)) {
        Detach(*b);
    }
}

// Sync changes entries in place and never adds or removes one, so the loop's iterators stay valid.
void PhysicsWorld::SyncTransforms()
{
    for (auto& e : impl_->entries)
        impl_->Sync(*e);
}

void PhysicsWorld::FixedStep(Scene&, float dt) { Simulate(dt); }

// The order is fixed: Sync may replace a Bullet body, so it runs before forces are pushed into
// that body, and all bodies are read back before contact handlers run, so handlers see the poses
// and velocities after the step. A zero, negative or NaN dt does nothing.
void PhysicsWorld::Simulate(float dt)
{
    if (!(dt > 0))
        return;
    SyncTransforms();
    impl_->world.setGravity(ToBt(gravity_));
    for (auto& e : impl_->entries)
        impl_->PushBodyState(*e);
    // With zero substeps Bullet advances exactly once by dt, without saving up time or
    // interpolating.
    impl_->world.stepSimulation(dt, 0, dt);
    for (auto& e : impl_->entries)
        impl_->ReadBack(*e);
    impl_->DeliverContacts();
}

// ---- Impl ----

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o)
{
    layerCollides.fill(layers::All);
    // This replaces Bullet's own group and mask test; needBroadphaseCollision alone decides which
    // pairs are made.
    world.getPairCache()->setOverlapFilterCallback(this);
    // The contact lists keep their storage from step to step; sized from the start for a pile of
    // resting bodies, so the first busy steps of a scene do not grow them one doubling at a time.
    constexpr std::size_t pairs = 256, points = 4 * pairs;
    previousContacts.reserve(pairs);
    currentContacts.reserve(pairs);
    gatheredPoints.reserve(points);
    contactPoints.reserve(points);
    previousMatched.reserve(pairs);
    // Worst case: 256 current pairs each give an Enter or Stay, and 256 unmatched previous ones
    // each give an Exit.
    contactEvents.reserve(2 * pairs);
    pairIndex.Reserve(pairs);
    receiversA.reserve(16);
    receiversB.reserve(16);
    collisionView.contacts.reserve(16);
}

// The objects leave the world while both still exist, so the world holds no pointers to them when
// the members are destroyed.
PhysicsWorld::Impl::~Impl()
{
    for (auto& e : entries)
        Extract(*e);
}

// Asked when two bounding boxes begin to overlap; the answer stands until the pair is made anew,
// hence Reinsert. Objects without an entry are let through.
bool PhysicsWorld::Impl::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const auto* ea = a ? static_cast<const PhysicsEntry*>(a->getUserPointer()) : nullptr;
    const auto* eb = b ? static_cast<const PhysicsEntry*>(b->getUserPointer()) : nullptr;
    if (!ea || !eb)
        return true;
    // Two things that never move in response (static colliders, kinematic bodies) have nothing to
    // solve and report no collision: without this, every pair of overlapping static boxes of a room
    // had its contacts generated at every step. Triggers still see everything.
    auto responds = [](const PhysicsEntry& e) { return e.IsTrigger() || (e.body && !e.body->isKinematic()); };
    // One responding side is enough: a static trigger over a static wall passes, two static walls
    // do not.
    if (!responds(*ea) && !responds(*eb))
        return false;
    if (!layers::Contains(layerCollides[static_cast<size_t>(ea->layer)], eb->layer))
        return false;
    return !PairIgnored(*ea, *eb);
}

bool PhysicsWorld::Impl::PairIgnored(const PhysicsEntry& a, const PhysicsEntry& b) const
{
    // Bullet filters whole objects: a body pair is skipped when every pair of their colliders is ignored.
    if (ignoredPairs.empty() || a.parts.empty() || b.parts.empty())
        return false;
    // A body with parts A and B still meets C when only A and C are ignored; B and C must be
    // ignored too before the pair is dropped.
    for (const ShapePart& pa : a.parts)
        for (const ShapePart& pb : b.parts)
            if (!ignoredPairs.count(Key(pa.collider, pb.collider)))
                return false;
    return true;
}

// Walks every part of every entry. Null means the collider is not part of any entry, for instance
// because it is not attached.
PhysicsEntry* PhysicsWorld::Impl::EntryOf(const Collider& c) const
{
    for (const auto& e : entries)
        for (const ShapePart& p : e->parts)
            if (p.collider == &c)
                return e.get();
    return nullptr;
}

PhysicsEntry* PhysicsWorld::Impl::EntryOf(const Rigidbody& b) const
{
    for (const auto& e : entries)
        if (e->body == &b)
            return e.get();
    return nullptr;
}

// Climbs from the collider's own object to the root and returns the nearest body in the attached
// list. A body that is not attached is passed over, so its colliders go to one further up or to
// none.
Rigidbody* PhysicsWorld::Impl::OwnerBody(const Collider& c) const
{
    for (const Transform* t = &c.gameObject()->transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* b = dynamic_cast<Rigidbody*>(comp.get()))
                if (std::find(bodies.begin(), bodies.end(), b) != bodies.end())
                    return b;
    return nullptr;
}

// The entry stays even if no shape can be built, as for a mesh without triangles; Sync tries again
// once the collider's shapeVersion changes.
void PhysicsWorld::Impl::CreateLone(Collider& c)
{
    auto entry = std::make_unique<PhysicsEntry>();
    entry->object = c.gameObject();
    entry->parts.emplace_back();
    entry->parts.back().collider = &c;
    entry->parts.back().alive = &c;
    PhysicsEntry* raw = entry.get();
    entries.push_back(std::move(entry));
    Rebuild(*raw);
}

// Destroys the entry, so the pointer is dead afterwards. Its contacts are forgotten, and a touch
// that continues under a new entry is reported as Enter again.
void PhysicsWorld::Impl::Remove(PhysicsEntry* entry)
{
    Extract(*entry);
    for (const ShapePart& p : entry->parts)
        ForgetContacts(p.collider);
    std::erase_if(entries, [&](const auto& e) { return e.get() == entry; });
}

// Takes the object out but keeps it alive, so Insert can put it back. The inWorld flag makes a
// repeated call harmless.
void PhysicsWorld::Impl::Extract(PhysicsEntry& e)
{
    if (!e.inWorld)
        return;
    if (btRigidBody* rb = e.rigid())
        world.removeRigidBody(rb);
    else
        world.removeCollisionObject(e.bullet.get());
    e.inWorld = false;
}

void PhysicsWorld::Impl::Insert(PhysicsEntry& e)
{
    if (e.inWorld || !e.bullet)
        return;
    // The clamped layer is remembered: it indexes layerCollides and is what Sync compares against
    // later.
    e.layer = std::clamp(e.object->layer(), 0, layers::Count - 1);
    // The group bit serves the ray casts, which match it against their layer mask. The mask of -1
    // has no say in pairs, as the filter callback replaces that test.
    const int group = static_cast<int>(layers::Bit(e.layer));
    if (btRigidBody* rb = e.rigid())
        world.addRigidBody(rb, group, -1);
    else
        world.addCollisionObject(e.bullet.get(), group, -1);
    e.inWorld = true;
}

// Removal discards the object's broadphase pairs, and insertion makes them again through the
// filter. The body is woken because what it rested on may no longer collide with it.
void PhysicsWorld::Impl::Reinsert(PhysicsEntry& e)
{
    if (!e.inWorld)
        return;
    Extract(e);
    Insert(e);
    if (btRigidBody* rb = e.rigid())
        rb->activate(true);
}

// Returns false when there is nothing to build. Version and scale are recorded even then, so Sync
// does not retry an unchanged collider every time.
bool PhysicsWorld::Impl::BuildPart(ShapePart& part, Vec3 scale)
{
    Collider& c = *part.collider;
    part.shapeVersion = c.shapeVersion();
    part.scale = scale;
    // Released from the outside in: the scaled shape points to the mesh shape, which points to the
    // mesh data.
    part.shape.reset();
    part.meshShape.reset();
    part.meshData.reset();
    switch (c.shape()) {
    case ColliderShape::Box: {
        const Vec3 size = static_cast<const BoxCollider&>(c).size();
        // Bullet wants half extents: size 2 at scale 3 gives 3. The floor keeps a zero size from
        // making a degenerate box.
        const Vec3 half = glm::max(0.5f * AbsScale(size) * scale, Vec3(1e-4f));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        // The margin sits inside the extents; keep it small so thin plates stay boxes.
        box->setMargin(std::min(0.004f, 0.1f * std::min({half.x, half.y, half.z})));
        part.shape = std::move(box);
        return true;
    }
    case ColliderShape::Sphere: {
        // A sphere can't be stretched, so the largest axis scale wins: radius 0.5 at scale (1, 2,
        // 1) becomes 1.
        const float r = std::fabs(static_cast<const SphereCollider&>(c).radius()) * std::max({scale.x, scale.y, scale.z});
        part.shape = std::make_unique<btSphereShape>(std::max(r, 1e-4f));
        return true;
    }
    case ColliderShape::Mesh: {
        const auto& mesh = static_cast<const MeshCollider&>(c);
        if (mesh.indices().size() < 3)
            return false;
        // Bullet keeps pointers into these two arrays instead of copying them, so they live in the
        // part and must not change while its shape exists.
        part.meshVertices.clear();
        for (Vec3 v : mesh.vertices()) {
            part.meshVertices.push_back(v.x);
            part.meshVertices.push_back(v.y);
            part.meshVertices.push_back(v.z);
        }
        part.meshIndices.assign(mesh.indices().begin(), mesh.indices().end());
        part.meshData = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(part.meshIndices.size() / 3), part.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(mesh.vertices().size()), part.meshVertices.data(), static_cast<int>(3 * sizeof(float)));
        // The tree is built over unscaled vertices; the wrapper below applies the scale.
        part.meshShape = std::make_unique<btBvhTriangleMeshShape>(part.meshData.get(), true);
        part.shape = std::make_unique<btScaledBvhTriangleMeshShape>(part.meshShape.get(), ToBt(scale));
        return true;
    }
    }
    return false;
}

// Builds the entry's Bullet object anew from the scene's present state. Velocities are carried
// over, so changing a shape or parameter does not stop a moving body.
void PhysicsWorld::Impl::Rebuild(PhysicsEntry& e)
{
    Vec3 linear{0, 0, 0}, angular{0, 0, 0};
    if (btRigidBody* old = e.rigid()) {
        linear = ToVk(old->getLinearVelocity());
        angular = ToVk(old->getAngularVelocity());
    }
    Extract(e);
    e.bullet.reset();
    e.compound.reset();
    const Transform& t = e.object->transform();
    e.position = t.position();
    e.rotation = t.rotation();

    if (!e.body) {
        ShapePart& part = e.parts.front();
        // Without a shape the entry is left with no Bullet object, which Insert and Sync allow
        // for.
        if (!BuildPart(part, AbsScale(part.collider->transform().lossyScale())))
            return;
        e.bullet = std::make_unique<btCollisionObject>();
        e.bullet->setCollisionShape(part.shape.get());
        e.bullet->setUserPointer(&e);
        // Every lone collider is static, even one that sits below a body; Sync moves it along with
        // its transform. A trigger still gets its overlaps found, but nothing is pushed.
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (part.collider->isTrigger())
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        e.bullet->setCollisionFlags(flags);
        e.bullet->setWorldTransform(ColliderPose(*part.collider));
        Insert(e);
        return;
    }

    // A body: every enabled box and sphere below it (up to the next body) as one compound.
    e.parts.clear();
    // Parts are gathered afresh from the list of attached colliders, which is why callers update
    // that list first.
    for (Collider* c : colliders)
        if (!c->isTrigger() && c->shape() != ColliderShape::Mesh && OwnerBody(*c) == e.body) {
            e.parts.emplace_back();
            e.parts.back().collider = c;
            e.parts.back().alive = c;
        }
    e.compound.reset();
    e.shapeOffset = btTransform::getIdentity();
    const Quat inverse = glm::inverse(e.rotation);
    std::vector<btTransform>& offsets = partOffsets;
    offsets.clear();
    for (ShapePart& part : e.parts) {
        const Transform& ct = part.collider->transform();
        BuildPart(part, AbsScale(ct.lossyScale()));
        // The part's centre in the body's frame, without the body's scale, which the shapes
        // already carry. For an unrotated body at x = 5 and a part centred at x = 7 this is x = 2.
        const Vec3 local = inverse * (ct.TransformPoint(part.collider->center()) - e.position);
        offsets.emplace_back(ToBt(inverse * ct.rotation()), ToBt(local));
    }
    if (e.parts.size() == 1) {
        // One part: the body is the shape itself, centred on it, so that continuous detection works.
        e.bodyShape = e.parts.front().shape.get();
        // Bullet's body origin now sits at the collider's centre and not at the object's position.
        // Poses going in are multiplied by this offset, and ReadBack takes it off again. A
        // compound keeps the identity.
        e.shapeOffset = offsets.front();
    } else {
        e.compound = std::make_unique<btCompoundShape>();
        for (size_t i = 0; i < e.parts.size(); ++i)
            e.compound->addChildShape(offsets[i], e.parts[i].shape.get());
        e.bodyShape = e.compound.get();
    }
    const Rigidbody& b = *e.body;
    e.paramsVersion = b.paramsVersion_;
    // Bullet treats zero mass as immovable, which is what a kinematic body needs.
    const float mass = b.isKinematic() ? 0.0f : b.mass();
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        // An empty compound has no extent to derive inertia from, and zero inertia would make
        // Bullet ignore torque. The stand-by value equals that of a solid sphere of radius 0.1: a
        // mass of 10 gives 0.04 on each axis.
        if (!e.parts.empty())
            e.bodyShape->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.01f);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.bodyShape, inertia);
    info.m_startWorldTransform = btTransform(ToBt(e.rotation), ToBt(e.position)) * e.shapeOffset;
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setUserPointer(&e);
    e.bullet = std::move(rb);
    // Parameters go in before Insert, because Bullet checks the gravity flag when a body is added.
    ApplyBodyParams(e);
    e.rigid()->setLinearVelocity(ToBt(linear));
    e.rigid()->setAngularVelocity(ToBt(angular));
    Insert(e);
}

void PhysicsWorld::Impl::ApplyBodyParams(PhysicsEntry& e)
{
    btRigidBody* rb = e.rigid();
    const Rigidbody& b = *e.body;
    const float dt = owner.scene_.time().fixedDeltaTime;
    rb->setDamping(BulletDamping(b.drag(), dt), BulletDamping(b.angularDrag(), dt));
    const std::uint32_t f = b.constraints();
    // Bullet scales motion per axis by these factors, so 0 freezes an axis and 1 leaves it free.
    auto free = [&](std::uint32_t bit) { return (f & bit) ? 0.0f : 1.0f; };
    rb->setLinearFactor(btVector3(free(constraints::FreezePositionX), free(constraints::FreezePositionY),
                                  free(constraints::FreezePositionZ)));
    rb->setAngularFactor(btVector3(free(constraints::FreezeRotationX), free(constraints::FreezeRotationY),
                                   free(constraints::FreezeRotationZ)));
    // Keeps the world from overwriting the body's own gravity, which PushBodyState sets before
    // each step according to useGravity.
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    int flags = rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.isKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // A kinematic body is moved through its transform, so it must not fall asleep between
        // moves.
        rb->setActivationState(DISABLE_DEACTIVATION);
    }
    rb->setCollisionFlags(flags);
    if (b.collisionDetectionMode() != CollisionDetectionMode::Discrete && !e.parts.empty()) {
        // Sweep a sphere that fits inside the body whenever it moves more than half its thinnest size.
        btVector3 lo, hi;
        e.bodyShape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        // A box of 2 x 0.2 x 2 has a thinnest half extent of 0.1: sweeping starts above 0.05 of
        // movement in a step, with a sphere of radius 0.09.
        const float thinnest = std::max(1e-4f, std::min({half.x(), half.y(), half.z()}));
        rb->setCcdMotionThreshold(0.5f * thinnest);
        rb->setCcdSweptSphereRadius(0.9f * thinnest);
    } else {
        // A zero threshold switches the sweep off.
        rb->setCcdMotionThreshold(0);
        rb->setCcdSweptSphereRadius(0);
    }
}

// The bounding box is refreshed at once, so a ray cast before the next step finds the collider in
// its new place.
void PhysicsWorld::Impl::PlaceLone(PhysicsEntry& e)
{
    e.bullet->setWorldTransform(ColliderPose(*e.parts.front().collider));
    if (e.inWorld)
        world.updateSingleAabb(e.bullet.get());
}

// Applies the cheapest update that covers what changed: a rebuild for shape, scale or body
// parameters, reinsertion for the layer, otherwise just a new pose. A rebuild takes in pose and
// layer as well, so nothing else is needed after it.
void PhysicsWorld::Impl::Sync(PhysicsEntry& e)
{
    const Transform& t = e.object->transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    bool rebuild = e.body && e.paramsVersion != e.body->paramsVersion_;
    for (const ShapePart& p : e.parts)
        if (p.shapeVersion != p.collider->shapeVersion() || !SameVec(p.scale, AbsScale(p.collider->transform().lossyScale())))
            rebuild = true;
    if (!e.body && !e.bullet && e.parts.front().shapeVersion != e.parts.front().collider->shapeVersion())
        rebuild = true;
    if (rebuild) {
        Rebuild(e);
        return;
    }
    if (!e.bullet)
        return;
    // Both sides are clamped, otherwise an object on an out-of-range layer would be reinserted at
    // every sync.
    if (std::clamp(e.object->layer(), 0, layers::Count - 1) != e.layer)
        Reinsert(e);
    if (SameVec(position, e.position) && SameQuat(rotation, e.rotation))
        return;
    e.position = position;
    e.rotation = rotation;
    if (!e.body) {
        PlaceLone(e);
        return;
    }
    // Moved by hand: the body goes where its transform now is.
    btRigidBody* rb = e.rigid();
    const btTransform pose = btTransform(ToBt(rotation), ToBt(position)) * e.shapeOffset;
    rb->setWorldTransform(pose);
    // Setting both transforms makes this a jump, not a motion Bullet could derive a speed from.
    rb->setInterpolationWorldTransform(pose);
    if (e.inWorld)
        world.updateSingleAabb(rb);
    rb->activate(true);
}

// Hands over what scripts queued since the last step. A set velocity goes in first and impulses
// add to it: velocity 5 plus an impulse of 2 on mass 1 gives 7. Entries without a body return at
// once.
void PhysicsWorld::Impl::PushBodyState(PhysicsEntry& e)
{
    btRigidBody* rb = e.rigid();
    if (!rb)
        return;
    Rigidbody& b = *e.body;
    rb->setGravity(b.useGravity() && !b.isKinematic() ? ToBt(owner.gravity_) : btVector3(0, 0, 0));
    if (b.isKinematic()) {
        // A kinematic body takes no forces; what was queued is dropped, so it does not burst out
        // if the body becomes dynamic later.
        b.pendingForce_ = b.pendingTorque_ = b.pendingImpulse_ = b.pendingTorqueImpulse_ =
            b.pendingAngularVelocityChange_ = Vec3(0);
        b.velocityDirty_ = false;
        b.sleepRequest_ = Rigidbody::SleepRequest::None;
        return;
    }
    bool wake = false;
    // Kept for the contact reports, which need the speed before the solver changed it. Read before
    // the impulses below are applied.
    e.velocityBefore = b.velocityDirty_ ? b.velocity_ : ToVk(rb->getLinearVelocity());
    e.angularBefore = b.velocityDirty_ ? b.angularVelocity_ : ToVk(rb->getAngularVelocity());
    if (b.velocityDirty_) {
        rb->setLinearVelocity(ToBt(b.velocity_));
        rb->setAngularVelocity(ToBt(b.angularVelocity_));
        b.velocityDirty_ = false;
        wake = true;
    }
    // Only a real request may wake the body; without this check a resting body would be activated
    // at every step.
    auto nonzero = [](Vec3 v) { return v.x != 0 || v.y != 0 || v.z != 0; };
    if (nonzero(b.pendingImpulse_)) {
        rb->applyCentralImpulse(ToBt(b.pendingImpulse_));
        wake = true;
    }
    if (nonzero(b.pendingTorqueImpulse_)) {
        rb->applyTorqueImpulse(ToBt(b.pendingTorqueImpulse_));
        wake = true;
    }
    if (nonzero(b.pendingAngularVelocityChange_)) {
        // Applied directly, without inertia. Bullet's setter ignores frozen axes, so the angular
        // factor is multiplied in by hand.
        rb->setAngularVelocity(rb->getAngularVelocity() + ToBt(b.pendingAngularVelocityChange_) * rb->getAngularFactor());
        wake = true;
    }
    if (nonzero(b.pendingForce_)) {
        rb->applyCentralForce(ToBt(b.pendingForce_));
        wake = true;
    }
    if (nonzero(b.pendingTorque_)) {
        rb->applyTorque(ToBt(b.pendingTorque_));
        wake = true;
    }
    // Cleared once handed over, so each request acts in one step only.
    b.pendingForce_ = b.pendingTorque_ = b.pendingImpulse_ = b.pendingTorqueImpulse_ = b.pendingAngularVelocityChange_ =
        Vec3(0);
    // A sleep request wins over everything queued above: the velocities are zeroed and the wake is
    // cancelled.
    if (b.sleepRequest_ == Rigidbody::SleepRequest::Sleep) {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setActivationState(ISLAND_SLEEPING);
        wake = false;
    } else if (b.sleepRequest_ == Rigidbody::SleepRequest::Wake) {
        wake = true;
    }
    b.sleepRequest_ = Rigidbody::SleepRequest::None;
    if (wake)
        rb->activate(true);
}

void PhysicsWorld::Impl::ReadBack(PhysicsEntry& e)
{
    btRigidBody* rb = e.rigid();
    if (!rb)
        return;
    Rigidbody& b = *e.body;
    b.sleeping_ = rb->getActivationState() == ISLAND_SLEEPING;
    if (b.isKinematic()) {
        // The transform drives a kinematic body, so no pose is written back and its velocity reads
        // as zero.
        b.velocity_ = b.angularVelocity_ = Vec3(0);
        return;
    }
    b.velocity_ = ToVk(rb->getLinearVelocity());
    b.angularVelocity_ = ToVk(rb->getAngularVelocity());
    // Undoes the offset added in Rebuild: with an offset of (0, 1, 0) and no rotation, a Bullet
    // body at height 4 puts the object at height 3.
    const btTransform pose = rb->getWorldTransform() * e.shapeOffset.inverse();
    e.position = ToVk(pose.getOrigin());
    e.rotation = math::Normalized(ToVk(pose.getRotation()));
    e.object->transform().SetPositionAndRotation(e.position, e.rotation);
    // The transform may round what it was given; remember what it holds so the next sync sees no move.
    e.position = e.object->transform().position();
    e.rotation = e.object->transform().rotation();
}

} // namespace vk
