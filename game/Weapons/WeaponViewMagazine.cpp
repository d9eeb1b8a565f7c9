// WeaponView's magazine: the magazine shown in the grip (a part of the model, a copy of a template, or
// the Glock's integrated magazine), its seat, the loose copy that falls out on a release, the next
// magazine staged half out of the grip, the finger's drag and the seating animation, and which
// cartridges are shown. Every node here is presentation; WeaponState says whether a magazine is seated.
#include "Input/RangeGestureInput.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace velkaro {
namespace {

// Fallback direction for a magazine leaving the grip, used when no node gives a usable axis.
constexpr vk::Vec3 Down{0, -1, 0};

std::string Lower(std::string_view text)
{
    std::string s(text);
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which a plain char can hold for non-ASCII names.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

bool EndsWith(const std::string& s, std::string_view tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A null root yields an empty list, so callers can pass an unresolved node straight in. The root's
// own components are part of the result.
template <typename T> std::vector<T*> AllUnder(const vk::SceneObject* root)
{
    std::vector<T*> out;
    if (root)
        root->GetComponentsInChildren<T>(out, true);
    return out;
}

// A node counts as being under itself, and a null on either side gives false. The filters below
// rely on this to match the magazine's root as well as its parts.
bool IsUnder(const vk::SceneObject* node, const vk::SceneObject* ancestor)
{
    return node && ancestor && (node == ancestor || node->transform().IsChildOf(ancestor->transform()));
}

// World box around every drawn part under the root; false when it has none.
bool TryGetRendererBounds(const vk::SceneObject* root, vk::Bounds& bounds)
{
    bool found = false;
    for (vk::Renderer* r : AllUnder<vk::Renderer>(root)) {
        // The first box replaces what the caller passed in. Encapsulating from the start would
        // stretch the result to include the caller's initial box.
        if (!found)
            bounds = r->bounds();
        else
            bounds.Encapsulate(r->bounds());
        found = true;
    }
    return found;
}

template <typename F> void ForEachCorner(const vk::Bounds& b, F&& visit)
{
    // The three low bits of i pick the sign on x, y and z. For i = 5, binary 101, the corner lies
    // at +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        visit(b.center + vk::Vec3(i & 1 ? b.extents.x : -b.extents.x, i & 2 ? b.extents.y : -b.extents.y,
                                  i & 4 ? b.extents.z : -b.extents.z));
}

// The eight corners of a drawn part's box, in world space: its mesh's own box carried through its
// placement where it has a mesh (a tilted magazine's world box would reach well past its ends).
template <typename F> void ForEachPartCorner(const vk::Renderer& renderer, F&& visit)
{
    const auto* filter = renderer.gameObject()->GetComponent<vk::MeshFilter>();
    if (!filter || !filter->sharedMesh()) {
        ForEachCorner(renderer.bounds(), visit);
        return;
    }
    const vk::Mat4 toWorld = renderer.gameObject()->transform().localToWorldMatrix();
    ForEachCorner(filter->sharedMesh()->bounds(), [&](vk::Vec3 corner) { visit(vk::Vec3(toWorld * vk::Vec4(corner, 1.0f))); });
}

// Switches a drawn part together with the colliders on its own node, so a hidden part cannot be
// touched or hit. Colliders on child nodes are left out because a child may be a separate part
// with its own visibility.
void SetPartShown(vk::Renderer* renderer, bool shown)
{
    renderer->SetEnabled(shown);
    for (vk::Collider* c : AllUnder<vk::Collider>(renderer->gameObject()))
        if (c->gameObject() == renderer->gameObject())
            c->SetEnabled(shown);
}

// The node and its ancestors up to (not including) the stop node: is any of them cartridge-named?
bool IsCartridgePart(const vk::SceneObject* node, const vk::SceneObject* stop)
{
    // The stop node's name is not tested, so a magazine whose own name matches the ammo test does
    // not turn its whole body into a cartridge.
    for (const vk::Transform* t = &node->transform(); t && &t->gameObject() != stop; t = t->parent())
        if (WeaponView::IsAmmoName(t->gameObject().name()))
            return true;
    return false;
}

// The second pass is needed for colliders on cartridge nodes that draw nothing themselves; the
// first pass reaches just the colliders that share a node with a renderer.
void SwitchCartridgeParts(vk::SceneObject* magazine, bool shown)
{
    for (vk::Renderer* r : AllUnder<vk::Renderer>(magazine))
        if (IsCartridgePart(r->gameObject(), magazine))
            SetPartShown(r, shown);
    for (vk::Collider* c : AllUnder<vk::Collider>(magazine))
        if (IsCartridgePart(c->gameObject(), magazine))
            c->SetEnabled(shown);
}

// Unlike SwitchCartridgeParts this tests no names: the caller already knows the root is one round.
// Null is accepted because a model may lack some of the rounds.
void SwitchRound(vk::SceneObject* round, bool shown)
{
    if (!round)
        return;
    for (vk::Renderer* r : AllUnder<vk::Renderer>(round))
        r->SetEnabled(shown);
    for (vk::Collider* c : AllUnder<vk::Collider>(round))
        c->SetEnabled(shown);
}

// A loose copy of a magazine: names, placements, layers, meshes, materials and simple colliders.
vk::SceneObject* CloneNode(vk::Scene& scene, const vk::SceneObject& source, vk::Transform* parent)
{
    // Local placement is copied as it is, so a copy made without a parent has the source's local
    // values as its world placement. DropMagazineCopy then sets the world position, rotation and
    // scale itself.
    vk::SceneObject* copy = scene.CreateObject(source.name(), parent);
    const vk::Transform& from = source.transform();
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
    // Box and sphere colliders are the kinds carried over, and rigid bodies are not copied.
    // DropMagazineCopy adds the body, and a touch box if the copy ends up with no collider.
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
    copy->SetActive(source.activeSelf());
    return copy;
}

} // namespace

// ---- derived values ----

vk::SceneObject* WeaponView::GetMagazineAnchor() const
{
    return magazineAnchor ? magazineAnchor.Get() : magazineLocation.Get();
}

// EnsureEffectTemplates makes the same test before loading default templates, so a Glock that
// starts without them stays integrated. Giving it either template switches it to the
// copied-magazine path.
bool WeaponView::IsIntegratedMagazineVisual() const { return isGlock19_ && !magazineModel && !magazineFullModel; }

// Gives the unit direction in which a magazine leaves the grip. The axis node's up line is the
// first choice; the line from the anchor to the magazine replaces it when the node is missing or
// clearly disagrees. The sign is settled against world down, not against the gun's own frame.
vk::Vec3 WeaponView::ResolveMagazineInsertAxisWorld(vk::SceneObject* axisSource, vk::SceneObject* anchor) const
{
    vk::Vec3 axis = Down;
    if (axisSource) {
        const vk::Vec3 up = axisSource->transform().up();
        axis = glm::dot(up, Down) <= 0 ? -up : up;
    }
    const vk::SceneObject* magazine = insertedMagazine ? insertedMagazine.Get() : builtInMagazine.Get();
    if (anchor && magazine && anchor != magazine) {
        const vk::Vec3 v = magazine->transform().position() - anchor->transform().position();
        // The squared length is compared, so offsets up to 0.01 units are ignored: over such a
        // short distance the direction says little about the grip.
        if (glm::dot(v, v) > 0.0001f) {
            const vk::Vec3 n = glm::normalize(v);
            // The node's axis is kept while it lies within about 78 degrees of the measured line
            // (cosine 0.2), whichever way either points. Beyond that it runs almost across the
            // grip and the measured line wins.
            const bool keepAxis = axisSource && glm::dot(axis, axis) > 0 && std::abs(glm::dot(n, glm::normalize(axis))) >= 0.2f;
            if (!keepAxis)
                axis = n;
        }
    }
    if (glm::dot(axis, axis) <= 0.0001f)
        return Down;
    axis = glm::normalize(axis);
    return glm::dot(axis, Down) < 0 ? -axis : axis;
}

// The same axis expressed in the given space, by default the anchor's, so that it can be added to
// local positions. The source is the axis node, then the magazine location, then the space itself.
vk::Vec3 WeaponView::GetMagazineInsertAxisLocal(vk::SceneObject* space) const
{
    if (!space)
        space = GetMagazineAnchor();
    if (!space)
        return Down;
    vk::SceneObject* source = magazineInsertAxis ? magazineInsertAxis.Get() : magazineLocation ? magazineLocation.Get() : space;
    vk::SceneObject* anchor = GetMagazineAnchor();
    // This transforms a direction, not a point, and the result is normalised again. Callers
    // multiply it by distances and would get wrong travel from a vector of another length.
    const vk::Vec3 local = space->transform().InverseTransformDirection(ResolveMagazineInsertAxisWorld(source, anchor ? anchor : space));
    return glm::dot(local, local) <= 0.0001f ? Down : glm::normalize(local);
}

namespace {
// The space a magazine moves in: its parent, else itself, else the anchor.
vk::SceneObject* MotionSpace(const vk::SceneObject* magazine, vk::SceneObject* anchor)
{
    // A magazine's localPosition is measured in its parent's frame, so the insert axis has to be
    // expressed there too. The anchor serves while there is no magazine.
    if (magazine)
        return magazine->transform().parent() ? &magazine->transform().parent()->gameObject()
                                              : const_cast<vk::SceneObject*>(magazine);
    return anchor;
}
} // namespace

// True while something other than the seat decides where the magazine is: a finger, the staging or
// seating animation, or a staged magazine waiting to be pushed in. CacheMagazineDefaults relies on
// it to avoid recording such a place as the seat.
bool WeaponView::IsMagazineBusy() const
{
    return manualMagazineActive || pendingMagazineSeat || IsRoutineRunning(magazineStageRoutine) ||
           IsRoutineRunning(magazineInsertRoutine);
}

// Extra displacement while the gun is turned for handling. It is zero when the gun is not rotated
// and also when a magazine sits seated and idle, so a seated magazine is drawn exactly at its
// seat.
vk::Vec3 WeaponView::GetOperationMagazineOffset() const
{
    const WeaponState* state = weaponState.Get();
    const RangeGestureInput* gestures = gestureInput.Get();
    if (!gestures || !gestures->IsGunRotated() || !state || (state->HasMagazine() && !IsMagazineBusy()))
        return {0, 0, 0};
    if (isGlock19_ && !state->HasMagazine() && insertedMagazine) {
        // Out of the grip the Glock's magazine is drawn a little lower, by its own length.
        vk::SceneObject* space = MotionSpace(insertedMagazine.Get(), GetMagazineAnchor());
        const vk::Vec3 axis = GetMagazineInsertAxisLocal(space);
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (vk::Renderer* r : AllUnder<vk::Renderer>(insertedMagazine.Get()))
            ForEachPartCorner(*r, [&](vk::Vec3 corner) {
                // Corners are projected in the space the magazine moves in, so the measured length
                // has the same units as its localPosition, whatever the gun's scale.
                const float p = glm::dot(space->transform().InverseTransformPoint(corner), axis);
                lo = std::min(lo, p);
                hi = std::max(hi, p);
            });
        // With no drawn parts lo stays above hi and the length becomes 0, which falls through to
        // the configured offset. A length of 0.12 gives a shift of 0.38 * 0.12 = 0.0456 along the
        // axis.
        const float h = hi > lo ? hi - lo : 0;
        if (h > 0.0001f)
            return axis * (0.38f * h);
    }
    return operationMagazineOffset;
}

// The zero point for dragging and staging. It is worked out on each call because the offset
// changes with the gun's rotation and the magazine's state; the true seat is
// defaultMagazineLocalPosition alone.
vk::Vec3 WeaponView::GetMagazineBase() const { return defaultMagazineLocalPosition + GetOperationMagazineOffset(); }

float WeaponView::GetMagazinePull() const
{
    const vk::SceneObject* magazine = insertedMagazine.Get();
    // The limit is the smallest positive normal float, so a zero or negative insert distance
    // returns 0 here instead of reaching the division below.
    if (!magazine || magazineInsertDistance <= std::numeric_limits<float>::min())
        return 0;
    const vk::Vec3 axis = GetMagazineInsertAxisLocal(MotionSpace(magazine, GetMagazineAnchor()));
    // The inverse of the placement in UpdateMagazineDrag. With an insert distance of 0.1, a
    // magazine 0.04 out along the axis reads as 0.4; sideways displacement does not count.
    return vk::math::Clamp01(glm::dot(magazine->transform().localPosition() - GetMagazineBase(), axis) / magazineInsertDistance);
}

bool WeaponView::WantsFullMagazine() const
{
    const WeaponState* state = weaponState.Get();
    if (forceFullMagazineVisual || !state)
        return true;
    // With a magazine seated, its rounds decide. With none seated, the visual stands for the next
    // magazine, which is shown full as long as a spare exists.
    return state->HasMagazine() ? state->MagazineRounds() > 0 : state->SpareMagazines() > 0;
}

// ---- locators ----

namespace {

// Scores the nodes under the gun whose names suggest a magazine and returns the best one, or null.
// A node that draws beats a mere container, and being under the socket or beside the insert axis
// raises the score.
vk::SceneObject* FindIntegratedMagazineLocator(vk::SceneObject* root, vk::SceneObject* socket, vk::SceneObject* axis)
{
    vk::SceneObject* best = nullptr;
    int bestScore = 0;
    vk::SceneObject* axisParent = axis && axis->transform().parent() ? &axis->transform().parent()->gameObject() : nullptr;
    const auto visit = [&](auto&& self, vk::SceneObject* node) -> void {
        const std::string name = Lower(node->name());
        const bool named = Contains(name, "magazine") || Contains(name, "_mag") || name.rfind("mag", 0) == 0;
        // Sockets, axes and similar markers often carry the magazine's name too, so they are
        // excluded by name before scoring.
        const bool locatorName = Contains(name, "socket") || Contains(name, "axis") || Contains(name, "anchor") ||
                                 Contains(name, "locator") || Contains(name, "location");
        if (named && !locatorName) {
            int score = -1;
            if (node->GetComponent<vk::Renderer>())
                score = 35;
            else if (!AllUnder<vk::Renderer>(node).empty())
                score = 15;
            if (score >= 0) {
                if (Contains(name, "g19") || Contains(name, "glock"))
                    score += 14;
                // The socket itself is penalised while nodes inside it gain. A drawn node named
                // g19_magazine under the socket, with a depth value of 3, scores 35 + 14 + 30 - 3
                // = 76.
                if (socket && node == socket)
                    score -= 25;
                else if (socket && node->transform().IsChildOf(socket->transform()))
                    score += 30;
                if (axisParent && IsUnder(node, axisParent))
                    score += 20;
                score -= WeaponView::GetTransformDepth(node);
                // The test for no best yet is required because scores can be negative. On a tie
                // the node visited first stays, which is the parent before its children.
                if (!best || score > bestScore) {
                    best = node;
                    bestScore = score;
                }
            }
        }
        for (vk::Transform* child : node->transform().children())
            self(self, &child->gameObject());
    };
    if (root)
        visit(visit, root);
    return best;
}

} // namespace

// Settles which node plays the magazine: the Glock's own part, or the model part at the magazine
// location that a template copy will stand in for. It also fixes the anchor that copies are hung
// under.
void WeaponView::ResolveMagazineParts(vk::SceneObject* axis)
{
    vk::SceneObject* gun = gunRoot.Get();
    vk::SceneObject* location = magazineLocation.Get();
    vk::SceneObject* integrated = IsIntegratedMagazineVisual() ? FindIntegratedMagazineLocator(gun, location, axis) : nullptr;
    // The magazine shown in the grip lives under the location too: it is not one of the model's parts.
    const auto modelParts = [&](vk::SceneObject* root) {
        std::vector<vk::Renderer*> parts;
        // Without this filter the shown magazine would be taken for a model part, and then be
        // hidden below or recorded as the built-in one.
        for (vk::Renderer* r : AllUnder<vk::Renderer>(root))
            if (!IsUnder(r->gameObject(), insertedMagazine.Get()))
                parts.push_back(r);
        return parts;
    };
    if (!allowDefaultMagazineModelFallback && location && !integrated)
        for (vk::Renderer* r : modelParts(location))
            r->SetEnabled(false);
    if (integrated) {
        builtInMagazine = nullptr;
        vk::SceneObject* axisParent = axis && axis->transform().parent() ? &axis->transform().parent()->gameObject() : nullptr;
        vk::SceneObject* parent = integrated->transform().parent() ? &integrated->transform().parent()->gameObject() : nullptr;
        magazineAnchor = axisParent ? axisParent : parent ? parent : integrated;
        // The seat is recorded only when the node changes. Repeating it on a later call could
        // capture a magazine that is staged or half pulled out, and the seat would move outward.
        if (insertedMagazine.Get() != integrated) {
            insertedMagazine = integrated;
            insertedMagazineFull = true;
            defaultMagazineLocalPosition = integrated->transform().localPosition();
            defaultMagazinePoseSource = integrated;
            cachedGlockRoundRoot = nullptr;
        }
    } else if (location && allowDefaultMagazineModelFallback && !builtInMagazine && !modelParts(location).empty()) {
        // The pose is stored once, before EnsureMagazineVisual switches this node off. The anchor
        // is its parent where there is one, so the copy becomes a sibling of the hidden node and
        // the stored local pose fits it unchanged.
        builtInMagazine = location;
        magazineAnchor = location->transform().parent() ? &location->transform().parent()->gameObject() : location;
        builtInMagazineLocalPosition = location->transform().localPosition();
        builtInMagazineLocalRotation = location->transform().localRotation();
        builtInMagazineLocalScale = location->transform().localScale();
    }
}

void WeaponView::EnsureTouchCollider(vk::SceneObject* object)
{
    // An existing collider anywhere below is enough, so repeated calls do not stack boxes on the
    // same magazine.
    if (!object || object->GetComponentInChildren<vk::Collider>(true))
        return;
    vk::Bounds bounds;
    if (!TryGetRendererBounds(object, bounds))
        return;
    vk::Transform& t = object->transform();
    // The floor keeps the division below away from zero on a flattened node.
    const vk::Vec3 scale = glm::max(t.lossyScale(), vk::Vec3(0.0001f));
    auto* box = object->AddComponent<vk::BoxCollider>();
    box->SetCenter(t.InverseTransformPoint(bounds.center));
    // Extents are half sizes, hence the doubling. The collider's size is local: a box 0.12 long in
    // the world on a node scaled 0.5 needs 0.24. The source box is aligned to the world, so on a
    // turned node the size is approximate.
    box->SetSize(bounds.extents * 2.0f / scale);
}

// ---- the magazine visual ----

void WeaponView::RefreshInsertedMagazine()
{
    // Brings a new or kept magazine in line with the gun. The cartridge cache has to be rebuilt
    // before visibility is updated, because the update reads the renderers and heights stored
    // there.
    vk::SceneObject* magazine = insertedMagazine.Get();
    if (!magazine)
        return;
    ApplyWeaponMaterials(magazine);
    if (gunRoot)
        SetLayerRecursively(magazine, gunRoot->layer());
    EnsureTouchCollider(magazine);
    RebuildBulletCache();
    UpdateMagazineBulletVisibility();
    if (RangeGestureInput* gestures = gestureInput.Get())
        gestures->SetMagazineRoot(&magazine->transform());
}

// Makes sure a magazine visual exists and matches the wanted fill. It adopts one already in the
// socket, keeps the present one if its fill fits, swaps it for a copy of the other template if
// not, or creates the first copy. Without an anchor it does nothing.
void WeaponView::EnsureMagazineVisual()
{
    vk::SceneObject* parent = GetMagazineAnchor();
    if (!parent)
        return;
    bool full = WantsFullMagazine();
    const bool integrated = IsIntegratedMagazineVisual();
    if (!insertedMagazine && !builtInMagazine && magazineLocation) {
        // A magazine placed in the socket by hand; locators under the socket are not magazines.
        for (vk::Transform* child : magazineLocation->transform().children()) {
            vk::SceneObject* candidate = &child->gameObject();
            if (candidate == magazineInsertAxis.Get() || AllUnder<vk::Renderer>(candidate).empty())
                continue;
            insertedMagazine = candidate;
            // An adopted magazine carries no fill state, so its name decides. If the guess differs
            // from what is wanted, the branch below replaces it in the same call.
            insertedMagazineFull = integrated || Contains(Lower(candidate->name()), "full");
            defaultMagazineLocalPosition = candidate->transform().localPosition();
            defaultMagazinePoseSource = candidate;
            break;
        }
    }
    if (vk::SceneObject* magazine = insertedMagazine.Get()) {
        if (integrated)
            full = true;
        // The integrated magazine has no templates to swap, so it counts as full and its rounds
        // are shown or hidden one by one instead.
        if (integrated || insertedMagazineFull == full) {
            insertedMagazineFull = full;
            RefreshInsertedMagazine();
            return;
        }
        const bool shown = magazine->activeSelf();
        // The old node's placement is still read further down, so this has to remain the ordinary
        // Destroy and not become DestroyImmediate.
        scene().Destroy(magazine);
        insertedMagazine = nullptr;
        cachedGlockRoundRoot = nullptr;
        EnsureEffectTemplates();
        // If a full magazine is wanted but there is no full template, the plain one is used. The
        // wanted fill is still recorded for the copy, which stops the next call from replacing it
        // again.
        const ModelTemplate& model = full && magazineFullModel ? magazineFullModel : magazineModel;
        if (!model)
            return;
        // The replacement keeps the place and visibility of the one it replaces.
        vk::SceneObject* copy = model(scene(), &parent->transform());
        if (!copy)
            return;
        copy->transform().SetLocalPosition(magazine->transform().localPosition());
        copy->transform().SetLocalRotation(magazine->transform().localRotation());
        copy->SetActive(shown);
        ApplyWeaponMaterials(copy);
        insertedMagazine = copy;
        insertedMagazineFull = full;
        StripCartridgePhysics(copy);
        RefreshInsertedMagazine();
        return;
    }
    EnsureEffectTemplates();
    const ModelTemplate& model = full && magazineFullModel ? magazineFullModel : magazineModel;
    if (!model)
        return;
    if (builtInMagazine)
        builtInMagazine->SetActive(false);
    vk::SceneObject* copy = model(scene(), &parent->transform());
    if (!copy)
        return;
    // Assigned before the seat is computed because ComputeMagazineSeatOffset measures
    // insertedMagazine, not a parameter.
    insertedMagazine = copy;
    // A model with its own magazine gives an exact pose to copy. Otherwise the template's position
    // is corrected by measuring how far its mesh reaches along the axis.
    if (builtInMagazine) {
        copy->transform().SetLocalPosition(builtInMagazineLocalPosition);
        copy->transform().SetLocalRotation(builtInMagazineLocalRotation);
        copy->transform().SetLocalScale(builtInMagazineLocalScale);
    } else {
        copy->transform().SetLocalPosition(copy->transform().localPosition() + ComputeMagazineSeatOffset(parent));
    }
    ApplyWeaponMaterials(copy);
    insertedMagazineFull = full;
    defaultMagazineLocalPosition = copy->transform().localPosition();
    defaultMagazinePoseSource = copy;
    StripCartridgePhysics(copy);
    RefreshInsertedMagazine();
}

// Returns the shift, in the anchor's frame, that puts the magazine's outer end magazineSeatInset
// inside the anchor's origin. It is zero when there is nothing to measure.
vk::Vec3 WeaponView::ComputeMagazineSeatOffset(vk::SceneObject* anchor) const
{
    const vk::SceneObject* magazine = insertedMagazine.Get();
    if (!anchor || !magazine)
        return {0, 0, 0};
    const std::vector<vk::Renderer*> parts = AllUnder<vk::Renderer>(magazine);
    const vk::Vec3 a = GetMagazineInsertAxisLocal(anchor);
    if (parts.empty() || glm::dot(a, a) <= 0.0001f)
        return {0, 0, 0};
    const vk::Transform& frame = anchor->transform();
    float e = std::numeric_limits<float>::lowest();
    vk::Bounds local;
    bool first = true;
    for (vk::Renderer* r : parts)
        ForEachPartCorner(*r, [&](vk::Vec3 corner) {
            const vk::Vec3 p = frame.InverseTransformPoint(corner);
            e = std::max(e, glm::dot(p, a));
            // The first corner seeds the box. Starting from a default box would pull its centre
            // toward a point that is not part of the magazine.
            if (first)
                local = {p, {0, 0, 0}};
            else
                local.Encapsulate(p);
            first = false;
        });
    const float inset = std::max(magazineSeatInset, 0.0f);
    if (isGlock19_) {
        // The outer end goes inset inside the grip and the magazine's centre onto the axis.
        const vk::Vec3 c = local.center;
        // The last term removes the centre's displacement across the axis and leaves the part
        // along it alone, so centring does not change the depth just set.
        return -a * (e + inset) - (c - a * glm::dot(a, c));
    }
    // With a reach of 0.10 and an inset of 0.005 the magazine moves in by 0.105, and its end lands
    // 0.005 inside. A reach of 0.004 is within the inset and causes no move.
    return e <= inset ? vk::Vec3(0) : -a * (e + inset);
}

// ---- cartridges ----

void WeaponView::RebuildBulletCache()
{
    // Groups the cartridge renderers by their top node inside the magazine, measures each group's
    // height in the stack and picks the primary round, which is the one left visible when not
    // every round is shown. A magazine not marked full leaves the cache empty.
    magazineBulletRenderers.clear();
    bulletRootInfos.clear();
    primaryBulletRenderer = nullptr;
    primaryBulletRoot = nullptr;
    primaryBulletRootHeight = -std::numeric_limits<float>::infinity();
    primaryBulletRootHasCasing = false;
    vk::SceneObject* magazine = insertedMagazine.Get();
    if (!magazine || !insertedMagazineFull)
        return;
    // Heights grow up the stack, into the grip: the top round is the highest.
    vk::Vec3 stack{0, 1, 0};
    // The insert axis points out of the grip, so its negative points up the stack.
    const vk::Vec3 local = magazine->transform().InverseTransformDirection(
        -ResolveMagazineInsertAxisWorld(magazineInsertAxis ? magazineInsertAxis.Get() : magazineLocation.Get(), GetMagazineAnchor()));
    if (glm::dot(local, local) > 0.0001f)
        stack = glm::normalize(local);
    for (vk::Renderer* r : AllUnder<vk::Renderer>(magazine)) {
        vk::SceneObject* root = r->gameObject();
        // Climbs to the magazine's direct child, so that the casing and bullet meshes of one round
        // share a root. The name test below looks at that root and not at the mesh's own name.
        while (root->transform().parent() && &root->transform().parent()->gameObject() != magazine)
            root = &root->transform().parent()->gameObject();
        // A renderer on the magazine node itself passes the stop condition and climbs to the top
        // of the scene. It then falls back to its own node.
        if (!root->transform().parent())
            root = r->gameObject();
        if (!IsAmmoName(root->name()))
            continue;
        magazineBulletRenderers.emplace_back(r);
        auto it = std::find_if(bulletRootInfos.begin(), bulletRootInfos.end(),
                               [&](const auto& entry) { return entry.first.Get() == root; });
        if (it == bulletRootInfos.end()) {
            BulletRootInfo info;
            info.Height = glm::dot(magazine->transform().InverseTransformPoint(root->transform().position()), stack);
            bulletRootInfos.emplace_back(root, info);
            it = bulletRootInfos.end() - 1;
        }
        if (Contains(Lower(r->gameObject()->name()), "casing"))
            it->second.HasCasing = true;
    }
    for (const auto& [root, info] : bulletRootInfos) {
        // Having a casing outranks height: a round with a casing at 0.02 beats a bare bullet at
        // 0.05. Between two of the same kind the higher one wins.
        const bool better = !primaryBulletRoot || (info.HasCasing && !primaryBulletRootHasCasing) ||
                            (info.HasCasing == primaryBulletRootHasCasing && info.Height > primaryBulletRootHeight);
        if (better) {
            primaryBulletRoot = root;
            primaryBulletRootHeight = info.Height;
            primaryBulletRootHasCasing = info.HasCasing;
        }
    }
    for (const auto& r : magazineBulletRenderers)
        if (r && IsUnder(r->gameObject(), primaryBulletRoot.Get())) {
            primaryBulletRenderer = r;
            break;
        }
    if (!primaryBulletRenderer && !magazineBulletRenderers.empty())
        primaryBulletRenderer = magazineBulletRenderers.front();
}

// Finds the integrated magazine's three modelled rounds by name. The search is kept per magazine
// node, even when it finds nothing, so code that changes the node must clear cachedGlockRoundRoot.
void WeaponView::FindGlockRounds()
{
    vk::SceneObject* magazine = insertedMagazine.Get();
    // A null magazine does not count as cached, so the three round references are cleared once the
    // node is gone.
    if (cachedGlockRoundRoot.Get() == magazine && magazine)
        return;
    cachedGlockRoundRoot = magazine;
    vk::SceneObject* found[3] = {nullptr, nullptr, nullptr};
    int scores[3] = {0, 0, 0};
    const auto visit = [&](auto&& self, vk::SceneObject* node) -> void {
        for (vk::Transform* child : node->transform().children()) {
            vk::SceneObject* object = &child->gameObject();
            const std::string name = Lower(object->name());
            if (Contains(name, "9mm_catrige") || Contains(name, "9mm_cartrige") || Contains(name, "9mm_cartridge")) {
                // The name's last character picks the slot: 3 is the third round, 2 the second,
                // and other endings are the first.
                const int index = EndsWith(name, "3") ? 2 : EndsWith(name, "2") ? 1 : 0;
                int score = -1;
                // The added 1000 puts a node that draws ahead of a container that merely holds
                // drawn parts. Within the same kind the deeper node wins.
                if (object->GetComponent<vk::Renderer>())
                    score = GetTransformDepth(object) + 1000;
                else if (!AllUnder<vk::Renderer>(object).empty())
                    score = GetTransformDepth(object);
                if (score >= 0 && (!found[index] || score > scores[index])) {
                    found[index] = object;
                    scores[index] = score;
                }
            }
            self(self, object);
        }
    };
    if (magazine)
        visit(visit, magazine);
    glockRoundOne = found[0];
    glockRoundTwo = found[1];
    glockRoundThree = found[2];
}

void WeaponView::UpdateMagazineBulletVisibility()
{
    // With the forced full look the parts keep the visibility they have; this also skips the loose
    // ammo check at the end.
    if (forceFullMagazineVisual)
        return;
    vk::SceneObject* magazine = insertedMagazine.Get();
    const WeaponState* state = weaponState.Get();
    if (magazine && IsIntegratedMagazineVisual()) {
        FindGlockRounds();
        if (glockRoundOne || glockRoundTwo || glockRoundThree) {
            int count = 3;
            // A seated magazine shows its real count and one waiting to go in shows as full. Seven
            // rounds show all three cartridges, two show the first and second, and one shows the
            // first.
            if (state)
                count = state->HasMagazine() ? std::max(state->MagazineRounds(), 0) : state->SpareMagazines() > 0 ? 3 : 0;
            SwitchRound(glockRoundThree.Get(), count > 2);
            SwitchRound(glockRoundTwo.Get(), count > 1);
            SwitchRound(glockRoundOne.Get(), count > 0);
        } else {
            // The model has no separate rounds to count down, so its cartridge parts are switched
            // together: shown while at least one round, or one spare, remains.
            const bool shown = !state || (state->HasMagazine() ? state->MagazineRounds() : state->SpareMagazines()) > 0;
            SwitchCartridgeParts(magazine, shown);
        }
    } else if (magazine) {
        if (insertedMagazineFull && !magazineBulletRenderers.empty()) {
            // With both options off, a full magazine shows no cartridges unless
            // showAllRoundsInFullMagazine is set.
            const bool hideAll = !(showSingleBulletInFullMagazine || forceShowTopRoundWhenLoaded);
            const float tolerance = std::max(topRoundHeightTolerance, 0.0f);
            for (const auto& ref : magazineBulletRenderers) {
                vk::Renderer* r = ref.Get();
                if (!r)
                    continue;
                bool shown = showAllRoundsInFullMagazine;
                if (!shown && !hideAll) {
                    if (primaryBulletRoot) {
                        const auto it = std::find_if(bulletRootInfos.begin(), bulletRootInfos.end(), [&](const auto& entry) {
                            return entry.first && IsUnder(r->gameObject(), entry.first.Get());
                        });
                        // Rounds level with the top one stay visible, so a staggered pair is not
                        // split. With the top at 0.050 and a tolerance of 0.002, a round at 0.049
                        // shows and one at 0.045 does not. Bare bullets are left out when the
                        // primary round has a casing.
                        shown = it != bulletRootInfos.end() && (it->second.HasCasing || !primaryBulletRootHasCasing) &&
                                it->second.Height >= primaryBulletRootHeight - tolerance;
                    } else {
                        shown = r == primaryBulletRenderer.Get();
                    }
                }
                SetPartShown(r, shown);
            }
        } else if (!insertedMagazineFull) {
            SwitchCartridgeParts(magazine, false);
        }
    }
    HideLooseAmmoInGun();
}

// Hides cartridge-named parts of the gun that belong to neither magazine. It runs at the end of
// the visibility updates, so a part switched back on elsewhere is hidden again.
void WeaponView::HideLooseAmmoInGun()
{
    if (!hideLooseAmmoInGun || !gunRoot)
        return;
    for (vk::Renderer* r : AllUnder<vk::Renderer>(gunRoot.Get())) {
        vk::SceneObject* part = r->gameObject();
        if (!IsAmmoName(part->name()) || IsUnder(part, insertedMagazine.Get()) || IsUnder(part, builtInMagazine.Get()))
            continue;
        r->SetEnabled(false);
        if (auto* collider = part->GetComponent<vk::Collider>())
            collider->SetEnabled(false);
        if (auto* body = part->GetComponent<vk::Rigidbody>()) {
            body->SetKinematic(true);
            body->SetUseGravity(false);
            scene().Destroy(body);
        }
    }
}

// Cartridges inside a magazine must move with it, so their own bodies and colliders go. They are
// made kinematic or disabled first, so they have no effect while still waiting to be destroyed.
void WeaponView::StripCartridgePhysics(vk::SceneObject* root)
{
    for (vk::Rigidbody* body : AllUnder<vk::Rigidbody>(root))
        if (IsAmmoName(body->gameObject()->name())) {
            body->SetKinematic(true);
            body->SetUseGravity(false);
            scene().Destroy(body);
        }
    for (vk::Collider* collider : AllUnder<vk::Collider>(root))
        if (IsAmmoName(collider->gameObject()->name())) {
            collider->SetEnabled(false);
            scene().Destroy(collider);
        }
}

// ---- showing, dropping, staging, dragging and seating ----

void WeaponView::SetMagazineShown(bool shown)
{
    if (vk::SceneObject* magazine = insertedMagazine.Get())
        magazine->SetActive(shown);
}

// The falling copy is made before the gun's magazine is hidden, since it is built from that node's
// parts and placement. After that the same node is free to be staged as the next magazine.
void WeaponView::HandleMagazineEjected()
{
    pendingMagazineSeat = false;
    manualMagazineActive = false;
    StopRoutine(magazineStageRoutine);
    magazineStageRoutine = 0;
    UpdateMagazineBulletVisibility();
    DropMagazineCopy();
    SetMagazineShown(false);
    if (weaponState && weaponState->SpareMagazines() > 0)
        StartMagazineStaging();
}

// Builds the loose magazine from the one in the grip, or from a template if the gun shows none,
// places it just outside the grip and hands it to physics. The magazine in the grip is not moved.
void WeaponView::DropMagazineCopy()
{
    EnsureMagazineVisual();
    EnsureEffectTemplates();
    vk::SceneObject* source = insertedMagazine.Get();
    vk::SceneObject* fromTemplate = nullptr;
    if (!source) {
        // The template matching the recorded fill comes first, but the other will do: a drop with
        // the wrong fill is better than no drop.
        const ModelTemplate* model = insertedMagazineFull ? &magazineFullModel : &magazineModel;
        if (!*model)
            model = insertedMagazineFull ? &magazineModel : &magazineFullModel;
        vk::SceneObject* anchor = GetMagazineAnchor();
        if (!*model || !anchor)
            return;
        fromTemplate = (*model)(scene(), &anchor->transform());
        if (!fromTemplate)
            return;
        fromTemplate->transform().SetLocalPosition(defaultMagazineLocalPosition);
        source = fromTemplate;
    }
    vk::SceneObject* axisNode = magazineInsertAxis ? magazineInsertAxis.Get() : magazineLocation.Get();
    const vk::Vec3 p = axisNode ? axisNode->transform().position() : source->transform().position();
    const vk::Vec3 dir = ResolveMagazineInsertAxisWorld(axisNode, GetMagazineAnchor());
    vk::Vec3 position = p;
    if (vk::Bounds bounds; TryGetRendererBounds(source, bounds)) {
        // Half the box's length as seen along dir. For straight down and extents of 0.02, 0.06,
        // 0.03 that is 0.06, so with a start offset of 0.01 the copy is placed 0.07 below the box
        // centre.
        const float h = std::abs(dir.x) * bounds.extents.x + std::abs(dir.y) * bounds.extents.y + std::abs(dir.z) * bounds.extents.z;
        position = bounds.center + dir * (h + std::max(magazineDropStartOffset, 0.0f));
    } else if (magazineDropStartOffset > 0) {
        position = p + dir * magazineDropStartOffset;
    }

    vk::SceneObject* copy = fromTemplate;
    if (copy)
        copy->transform().SetParent(nullptr, true);
    else
        copy = CloneNode(scene(), *source, nullptr);
    // The copy has no parent to inherit scale from, so the source's whole world scale goes into
    // its local scale.
    copy->transform().SetLocalScale(source->transform().lossyScale());
    copy->transform().SetPositionAndRotation(position, source->transform().rotation());
    copy->SetActive(true);
    ApplyWeaponMaterials(copy);
    StripCartridgePhysics(copy);
    // By now the gun's own magazine shows the next one (full while spares are left); the one falling
    // holds what it held in the gun.
    if (const WeaponState* state = weaponState.Get(); state && state->DroppedMagazineRounds() == 0)
        SwitchCartridgeParts(copy, false);
    if (!copy->GetComponentInChildren<vk::Collider>(true))
        EnsureTouchCollider(copy);
    if (vk::Engine* engine = vk::Engine::Current()) {
        vk::PhysicsWorld& physics = engine->physics();
        // The copy starts right against the grip. If it could collide with the gun or the source
        // magazine, the overlap would be resolved by pushing it away instead of letting it fall.
        std::vector<vk::Collider*> gunColliders = AllUnder<vk::Collider>(gunRoot.Get());
        if (source != copy)
            for (vk::Collider* c : AllUnder<vk::Collider>(source))
                gunColliders.push_back(c);
        for (vk::Collider* mine : AllUnder<vk::Collider>(copy))
            for (vk::Collider* other : gunColliders)
                if (mine != other)
                    physics.IgnoreCollision(*mine, *other, true);
    }
    vk::Rigidbody* body = copy->GetComponent<vk::Rigidbody>();
    if (!body)
        body = copy->AddComponent<vk::Rigidbody>();
    body->SetKinematic(false);
    body->SetDrag(magazineDropDrag);
    body->SetAngularDrag(magazineDropAngularDrag);
    body->SetCollisionDetectionMode(vk::CollisionDetectionMode::ContinuousDynamic);
    body->SetUseGravity(true);
    body->SetConstraints(lockMagazineDropRotation ? vk::constraints::FreezeRotation : vk::constraints::None);
    // The gentle drop sets the speed directly, so mass plays no part. The other branch applies an
    // impulse, where a heavier body leaves more slowly.
    if (gentleMagazineDrop) {
        body->SetVelocity(dir * magazineDropVelocity);
        body->SetAngularVelocity({0, 0, 0});
    } else {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
        body->AddForce(dir * magazineEjectForce, vk::ForceMode::Impulse);
    }
    scene().Destroy(copy, magazineDropLifetime);
    MagazineDropped.Invoke(copy);
}

void WeaponView::StartMagazineStaging()
{
    // The earlier routine must end first, otherwise two of them would write the same magazine's
    // position.
    StopRoutine(magazineStageRoutine);
    magazineStageRoutine = 0;
    magazineStageRoutine = StartRoutine(MagazineStage());
}

// Slides the next magazine from fully out to a resting place partway in and leaves it there,
// marked as waiting for the push that seats it.
vk::Routine WeaponView::MagazineStage()
{
    if (magazineStageDelay > 0)
        co_await vk::WaitForSeconds(magazineStageDelay);
    // Checked after the delay, not before: a reload during the wait may have seated a magazine or
    // used up the last spare.
    const WeaponState* state = weaponState.Get();
    if (state && (state->HasMagazine() || state->SpareMagazines() <= 0)) {
        magazineStageRoutine = 0;
        co_return;
    }
    EnsureMagazineVisual();
    if (!magazineLocation || !insertedMagazine) {
        magazineStageRoutine = 0;
        co_return;
    }
    SetMagazineShown(true);
    UpdateMagazineBulletVisibility();
    // Held as a reference rather than a pointer because the node may be destroyed while the
    // routine is suspended; the loop then ends by itself.
    vk::Ref<vk::SceneObject> magazine = insertedMagazine;
    const vk::Vec3 a = GetMagazineInsertAxisLocal(MotionSpace(magazine.Get(), GetMagazineAnchor()));
    const vk::Vec3 base = GetMagazineBase();
    const vk::Vec3 start = base + a * magazineInsertDistance;
    // With an insert distance of 0.1 the Glock's magazine stops 0.026 out. For the others a stage
    // fraction of 0.4 covers 40 percent of the way in and stops 0.06 out.
    const vk::Vec3 end = isGlock19_ ? base + a * (0.26f * magazineInsertDistance)
                                    : vk::math::Lerp(start, base, vk::math::Clamp01(magazineStageFraction));
    const float d = std::max(magazineStageDuration, 0.05f);
    magazine->transform().SetLocalPosition(start);
    float elapsed = 0;
    while (magazine) {
        elapsed += time().deltaTime;
        const float t = vk::math::Clamp01(elapsed / d);
        if (elapsed >= d) {
            magazine->transform().SetLocalPosition(end);
            pendingMagazineSeat = true;
            break;
        }
        // The polynomial eases both ends of the move: a quarter of the time covers about 16
        // percent of the distance, and half the time covers half.
        magazine->transform().SetLocalPosition(vk::math::Lerp(start, end, t * t * (3 - 2 * t)));
        co_await vk::NextFrame();
    }
    magazineStageRoutine = 0;
}

// Starts staging when a spare is waiting but its visual is hidden and nothing is handling it. The
// checks make it harmless to call repeatedly, as a staging, dragged or already staged magazine is
// left alone.
void WeaponView::EnsureStagedMagazine()
{
    const WeaponState* state = weaponState.Get();
    if (!state || state->HasMagazine() || state->SpareMagazines() <= 0 || pendingMagazineSeat || manualMagazineActive ||
        IsRoutineRunning(magazineStageRoutine) || IsRoutineRunning(magazineInsertRoutine))
        return;
    if (insertedMagazine && !insertedMagazine->activeSelf())
        StartMagazineStaging();
}

// Lets the finger place the magazine while it is dragged, and otherwise reports the magazine's
// real position back to the gestures.
void WeaponView::UpdateMagazineDrag(bool rotated)
{
    RangeGestureInput* gestures = gestureInput.Get();
    vk::SceneObject* magazine = insertedMagazine.Get();
    if (!gestures || !magazine)
        return;
    const WeaponState* state = weaponState.Get();
    // With nothing seated and no spare left there is nothing to drag, so leftover flags are
    // cleared and the pull is reset with the visual.
    if (state && !state->HasMagazine() && state->SpareMagazines() <= 0) {
        pendingMagazineSeat = manualMagazineActive = false;
        StopRoutine(magazineStageRoutine);
        magazineStageRoutine = 0;
        SetMagazineShown(false);
        gestures->SetMagazinePull(0);
        return;
    }
    if (rotated && gestures->LeftSideVisible() && gestures->IsTouchingMagazine() && gestures->MagazineDragActive()) {
        // The animations write the same local position, so they are stopped before the finger
        // takes over.
        StopRoutine(magazineInsertRoutine);
        StopRoutine(magazineStageRoutine);
        magazineInsertRoutine = magazineStageRoutine = 0;
        SetMagazineShown(true);
        const vk::Vec3 a = GetMagazineInsertAxisLocal(MotionSpace(magazine, GetMagazineAnchor()));
        manualMagazineActive = true;
        // The pull runs from 0 at the base to 1 at the full insert distance; 0.5 of a distance of
        // 0.1 puts the magazine 0.05 out.
        magazine->transform().SetLocalPosition(GetMagazineBase() +
                                               a * (magazineInsertDistance * vk::math::Clamp01(gestures->MagazinePull())));
        UpdateMagazineBulletVisibility();
        return;
    }
    if (manualMagazineActive) {
        manualMagazineActive = false;
        // On release, a seated magazine pulled no further than the insert threshold snaps home.
        // Beyond the threshold, or with none seated, it stays where the finger left it.
        if (state && state->HasMagazine() && !IsRoutineRunning(magazineInsertRoutine) &&
            gestures->MagazinePull() <= gestures->MagazineInsertThreshold())
            magazine->transform().SetLocalPosition(defaultMagazineLocalPosition);
    }
    // Feeding back the measured pull lets the next drag begin from where the magazine is. The drag
    // branch returns earlier, so the finger's own value is not overwritten.
    gestures->SetMagazinePull(GetMagazinePull());
    UpdateMagazineBulletVisibility();
}

void WeaponView::HandleReloaded()
{
    // Read before the magazine is switched on below, after which a staged magazine could not be
    // told from a hidden one.
    const bool fromStaged = insertedMagazine && insertedMagazine->activeSelf();
    pendingMagazineSeat = false;
    StopRoutine(magazineStageRoutine);
    magazineStageRoutine = 0;
    manualMagazineActive = false;
    EnsureMagazineVisual();
    SetMagazineShown(true);
    UpdateMagazineBulletVisibility();
    StopRoutine(magazineInsertRoutine);
    magazineInsertRoutine = 0;
    vk::SceneObject* magazine = insertedMagazine.Get();
    if (!magazine)
        return;
    const vk::Vec3 a = GetMagazineInsertAxisLocal(MotionSpace(magazine, GetMagazineAnchor()));
    // A visible magazine continues from where it is, so the push looks unbroken; a hidden one
    // enters from the full insert distance.
    vk::Vec3 start = fromStaged ? magazine->transform().localPosition() : GetMagazineBase() + a * magazineInsertDistance;
    const vk::Vec3 end = defaultMagazineLocalPosition;
    // A start level with the seat or deeper than it would make the animation move the magazine
    // outward, so the travel is reduced to nothing.
    if (glm::dot(start - end, a) <= 0)
        start = end;
    magazineInsertRoutine = StartRoutine(MagazineSeat(start, end));
}

// Eases the magazine into its seat. The end is the plain seat without the handling offset, which
// is where a seated magazine is drawn.
vk::Routine WeaponView::MagazineSeat(vk::Vec3 start, vk::Vec3 end)
{
    vk::Ref<vk::SceneObject> magazine = insertedMagazine;
    if (!magazineLocation || !magazine) {
        magazineInsertRoutine = 0;
        co_return;
    }
    magazine->transform().SetLocalPosition(start);
    if (magazineInsertDuration <= 0) {
        magazine->transform().SetLocalPosition(end);
        magazineInsertRoutine = 0;
        co_return;
    }
    const float d = std::max(magazineInsertDuration, 0.01f);
    float elapsed = 0;
    while (magazine) {
        elapsed += time().deltaTime;
        const float t = vk::math::Clamp01(elapsed / d);
        if (elapsed >= d) {
            magazine->transform().SetLocalPosition(end);
            break;
        }
        magazine->transform().SetLocalPosition(vk::math::Lerp(start, end, t * t * (3 - 2 * t)));
        co_await vk::NextFrame();
    }
    magazineInsertRoutine = 0;
}

void WeaponView::SyncMagazineState()
{
    EnsureMagazineVisual();
    // A view without a state is treated as loaded, in line with WantsFullMagazine.
    const bool seated = !weaponState || weaponState->HasMagazine();
    SetMagazineShown(seated);
    if (seated)
        UpdateMagazineBulletVisibility();
}

void WeaponView::CacheMagazineDefaults()
{
    EnsureMagazineVisual();
    // Only a seated magazine shows where the seat is; a staged or dragged one keeps the known seat.
    if (insertedMagazine && (!weaponState || (weaponState->HasMagazine() && !IsMagazineBusy()))) {
        defaultMagazineLocalPosition = insertedMagazine->transform().localPosition();
        defaultMagazinePoseSource = insertedMagazine;
    }
}

// Stops what is moving the magazine and clears the pull. With clearVisual the references are
// dropped but the nodes are not destroyed, so removing them is up to the caller; the next
// EnsureMagazineVisual adopts or creates a magazine again.
void WeaponView::ResetMagazineInteraction(bool clearVisual)
{
    pendingMagazineSeat = manualMagazineActive = false;
    StopRoutine(magazineInsertRoutine);
    StopRoutine(magazineStageRoutine);
    magazineInsertRoutine = magazineStageRoutine = 0;
    if (clearVisual) {
        insertedMagazine = nullptr;
        insertedMagazineFull = false;
        defaultMagazinePoseSource = nullptr;
        cachedGlockRoundRoot = glockRoundOne = glockRoundTwo = glockRoundThree = nullptr;
    }
    if (RangeGestureInput* gestures = gestureInput.Get())
        gestures->SetMagazinePull(0);
}

} // namespace velkaro
