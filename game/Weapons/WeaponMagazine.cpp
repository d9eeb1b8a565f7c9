/*
 * Keeps the magazine shown in the gun in step with the weapon state and the player's drag. One
 * visual, held in inserted_, is adopted from the model or copied from a template, and its resting
 * local position is kept in seatPosition_. Ejecting drops a loose copy, hides the visual and, if
 * spares remain, starts a routine that slides it back to a waiting position. A drag then moves it
 * along the insert axis, and a reload runs a second routine that carries it to the seat. Both
 * routines and the drag write the same local position, so each path stops the others it would
 * conflict with.
 */
#include "Weapons/WeaponMagazine.h"

#include "Input/RangeGestureInput.h"
#include "Weapons/LooseMagazine.h"
#include "Weapons/WeaponEffects.h"
#include "Weapons/WeaponMaterials.h"
#include "Weapons/WeaponModelSearch.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponViewRig.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Bounds.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <limits>

namespace velkaro {
namespace {

using namespace model_search;

constexpr vk::Vec3 Down{0, -1, 0};

// The space a magazine moves in: its parent, else itself, else the anchor.
vk::SceneObject* MotionSpace(const vk::SceneObject* magazine, vk::SceneObject* anchor)
{
    if (magazine)
        return magazine->transform().parent() ? &magazine->transform().parent()->gameObject()
                                              : const_cast<vk::SceneObject*>(magazine);
    return anchor;
}

// Picks the model's own magazine node by score, or returns null when no magazine-named node
// carries a renderer on itself or below. For example, a rendered node at depth 4 under the socket
// gets 35 + 30 - 4 = 61, and 20 more if it also lies under the insert axis's parent. Equal scores
// keep the node visited first.
vk::SceneObject* FindIntegratedMagazineLocator(vk::SceneObject* root, vk::SceneObject* socket, vk::SceneObject* axis)
{
    vk::SceneObject* best = nullptr;
    int bestScore = 0;
    vk::SceneObject* axisParent = axis && axis->transform().parent() ? &axis->transform().parent()->gameObject() : nullptr;
    const auto visit = [&](auto&& self, vk::SceneObject* node) -> void {
        const std::string name = Lower(node->name());
        // The bare "mag" counts only at the start of the name or after an underscore, so "mag_01"
        // and "gun_mag" match while "image" does not.
        const bool named = Contains(name, "magazine") || Contains(name, "_mag") || name.rfind("mag", 0) == 0;
        const bool locatorName = Contains(name, "socket") || Contains(name, "axis") || Contains(name, "anchor") ||
                                 Contains(name, "locator") || Contains(name, "location");
        // Nodes named as locators are not candidates themselves, but the walk still goes on into
        // their children, where the real mesh may hang.
        if (named && !locatorName) {
            int score = -1;
            if (node->GetComponent<vk::Renderer>())
                score = 35;
            else if (!AllUnder<vk::Renderer>(node).empty())
                score = 15;
            if (score >= 0) {
                if (Contains(name, "g19") || Contains(name, "glock"))
                    score += 14;
                // The socket itself loses points while anything below it gains them, so a mesh
                // inside the socket wins over a socket that merely contains it.
                if (socket && node == socket)
                    score -= 25;
                else if (socket && node->transform().IsChildOf(socket->transform()))
                    score += 30;
                if (axisParent && IsUnder(node, axisParent))
                    score += 20;
                score -= GetTransformDepth(node);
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

// ---- derived values ----

vk::SceneObject* WeaponMagazine::Anchor() const
{
    return anchor_ ? anchor_.Get() : rig_.locators.magazineLocation.Get();
}

// The node whose up direction gives the insert axis: the dedicated axis locator, else the magazine
// location. Null when the model has neither.
vk::SceneObject* WeaponMagazine::AxisNode() const
{
    const WeaponLocators& l = rig_.locators;
    return l.magazineInsertAxis ? l.magazineInsertAxis.Get() : l.magazineLocation.Get();
}

bool WeaponMagazine::IsIntegrated() const { return effects_.IsIntegratedMagazine(); }

// Unit direction, in world space, in which the magazine leaves the grip. It starts from the source
// node's up vector, turned so that it does not point upward, and is corrected by where the
// magazine really sits relative to the anchor. With no usable data it falls back to world down.
vk::Vec3 WeaponMagazine::InsertAxisWorld(vk::SceneObject* axisSource, vk::SceneObject* anchor) const
{
    vk::Vec3 axis = Down;
    if (axisSource) {
        const vk::Vec3 up = axisSource->transform().up();
        axis = glm::dot(up, Down) <= 0 ? -up : up;
    }
    const vk::SceneObject* magazine = inserted_ ? inserted_.Get() : builtIn_.Get();
    if (anchor && magazine && anchor != magazine) {
        const vk::Vec3 v = magazine->transform().position() - anchor->transform().position();
        // The offset is trusted as a direction only beyond 0.01 units (0.0001 squared); closer
        // than that, normalising it would give noise.
        if (glm::dot(v, v) > 0.0001f) {
            const vk::Vec3 n = glm::normalize(v);
            // The source axis is kept while it roughly agrees with the offset, in either sense.
            // With the axis at (0,-1,0), an offset tilted 60 degrees from it gives 0.5 and the
            // axis stays; a sideways offset gives 0, below 0.2, and replaces it.
            const bool keepAxis = axisSource && glm::dot(axis, axis) > 0 && std::abs(glm::dot(n, glm::normalize(axis))) >= 0.2f;
            if (!keepAxis)
                axis = n;
        }
    }
    if (glm::dot(axis, axis) <= 0.0001f)
        return Down;
    axis = glm::normalize(axis);
    // The offset may point up into the gun, so the sign is settled again here; callers rely on a
    // positive distance along the axis meaning outward.
    return glm::dot(axis, Down) < 0 ? -axis : axis;
}

// The same axis expressed in the given space, or in the anchor's when none is given. It is
// normalised again, so distances multiplied by it are in that space's local units, as the
// magazine's localPosition is.
vk::Vec3 WeaponMagazine::InsertAxisLocal(vk::SceneObject* space) const
{
    if (!space)
        space = Anchor();
    if (!space)
        return Down;
    vk::SceneObject* source = AxisNode() ? AxisNode() : space;
    vk::SceneObject* anchor = Anchor();
    const vk::Vec3 local = space->transform().InverseTransformDirection(InsertAxisWorld(source, anchor ? anchor : space));
    return glm::dot(local, local) <= 0.0001f ? Down : glm::normalize(local);
}

// True while the magazine is being dragged, waits staged for insertion, or is moved by either
// routine. In these states its position must not be taken for the seat.
bool WeaponMagazine::IsBusy() const
{
    return manual_ || pendingSeat_ || rig_.host.IsRoutineRunning(stageRoutine_) || rig_.host.IsRoutineRunning(insertRoutine_);
}

// Extra shift applied to an unseated or moving magazine while the gun is turned to the operation
// pose. It is zero when the gun is not rotated, or when a magazine is in and idle, so a resting
// magazine stays exactly at its seat.
vk::Vec3 WeaponMagazine::OperationOffset() const
{
    const WeaponState* state = rig_.weaponState.Get();
    const RangeGestureInput* gestures = rig_.gestureInput.Get();
    if (!gestures || !gestures->IsGunRotated() || !state || (state->HasMagazine() && !IsBusy()))
        return {0, 0, 0};
    if (rig_.isGlock19 && !state->HasMagazine() && inserted_) {
        // Out of the grip the Glock's magazine is drawn a little lower, by its own length.
        vk::SceneObject* space = MotionSpace(inserted_.Get(), Anchor());
        const vk::Vec3 axis = InsertAxisLocal(space);
        // The magazine's length is measured as the spread of its renderer corners along the axis.
        // Corners at -0.05 and 0.07 give a length of 0.12 and a shift of 0.38 * 0.12 = 0.0456
        // outward.
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (vk::Renderer* r : AllUnder<vk::Renderer>(inserted_.Get()))
            ForEachPartCorner(*r, [&](vk::Vec3 corner) {
                const float p = glm::dot(space->transform().InverseTransformPoint(corner), axis);
                lo = std::min(lo, p);
                hi = std::max(hi, p);
            });
        const float h = hi > lo ? hi - lo : 0;
        if (h > 0.0001f)
            return axis * (0.38f * h);
    }
    return settings_.operationMagazineOffset;
}

// Zero point for dragging and staging. It differs from seatPosition_ by the operation offset,
// whereas the seating routine ends at seatPosition_ itself.
vk::Vec3 WeaponMagazine::Base() const { return seatPosition_ + OperationOffset(); }

// The inverse of the placement in UpdateDrag: the distance from Base() along the axis as a
// fraction of the insert distance. With an insert distance of 0.2, a magazine 0.05 out reads 0.25.
// A missing magazine or an insert distance of zero reads 0, which also avoids the division.
float WeaponMagazine::Pull() const
{
    const vk::SceneObject* magazine = inserted_.Get();
    if (!magazine || settings_.magazineInsertDistance <= std::numeric_limits<float>::min())
        return 0;
    const vk::Vec3 axis = InsertAxisLocal(MotionSpace(magazine, Anchor()));
    return vk::math::Clamp01(glm::dot(magazine->transform().localPosition() - Base(), axis) / settings_.magazineInsertDistance);
}

// Decides which model variant to show. A magazine in the gun is full while it still holds rounds;
// without one, the question is whether a loaded spare exists, since that is the next one to
// appear.
bool WeaponMagazine::WantsFull() const
{
    const WeaponState* state = rig_.weaponState.Get();
    if (cartridges.ForcesFull() || !state)
        return true;
    return state->HasMagazine() ? state->MagazineRounds() > 0 : state->HasLoadedSpare();
}

// ---- the model's magazine parts ----

void WeaponMagazine::ForgetModelParts()
{
    anchor_ = nullptr;
    builtIn_ = nullptr;
}

void WeaponMagazine::ResolveParts(vk::SceneObject* axis)
{
    vk::SceneObject* gun = rig_.gunRoot.Get();
    vk::SceneObject* location = rig_.locators.magazineLocation.Get();
    vk::SceneObject* integrated = IsIntegrated() ? FindIntegratedMagazineLocator(gun, location, axis) : nullptr;
    // The magazine shown in the grip lives under the location too: it is not one of the model's parts.
    const auto modelParts = [&](vk::SceneObject* root) {
        std::vector<vk::Renderer*> parts;
        for (vk::Renderer* r : AllUnder<vk::Renderer>(root))
            if (!IsUnder(r->gameObject(), inserted_.Get()))
                parts.push_back(r);
        return parts;
    };
    if (!effects_.allowDefaultMagazineModelFallback && location && !integrated)
        for (vk::Renderer* r : modelParts(location))
            r->SetEnabled(false);
    if (integrated) {
        builtIn_ = nullptr;
        vk::SceneObject* axisParent = axis && axis->transform().parent() ? &axis->transform().parent()->gameObject() : nullptr;
        vk::SceneObject* parent = integrated->transform().parent() ? &integrated->transform().parent()->gameObject() : nullptr;
        anchor_ = axisParent ? axisParent : parent ? parent : integrated;
        // The seat is recorded only when the node changes. Repeating this call while the same
        // magazine is staged or dragged would otherwise store its displaced position as the seat.
        if (inserted_.Get() != integrated) {
            inserted_ = integrated;
            insertedFull_ = true;
            seatPosition_ = integrated->transform().localPosition();
            cartridges.ForgetGlockRounds();
        }
    } else if (location && effects_.allowDefaultMagazineModelFallback && !builtIn_ && !modelParts(location).empty()) {
        builtIn_ = location;
        anchor_ = location->transform().parent() ? &location->transform().parent()->gameObject() : location;
        builtInPosition_ = location->transform().localPosition();
        builtInRotation_ = location->transform().localRotation();
        builtInScale_ = location->transform().localScale();
    }
}

// ---- the magazine visual ----

void WeaponMagazine::RebuildCartridgeCache()
{
    // The axis is worked out only for a full magazine; in the other cases the cache receives plain
    // down.
    vk::SceneObject* magazine = inserted_.Get();
    const bool needsAxis = magazine && insertedFull_;
    cartridges.Rebuild(magazine, insertedFull_, needsAxis ? InsertAxisWorld(AxisNode(), Anchor()) : Down);
}

void WeaponMagazine::UpdateCartridgeVisibility()
{
    cartridges.UpdateVisibility(inserted_.Get(), insertedFull_, IsIntegrated(), builtIn_.Get());
}

// Brings the current visual up to date after it was adopted, replaced or confirmed: materials,
// layer, touch collider, cartridges and the gesture target. The cartridge cache is rebuilt before
// visibility is applied, and the gestures are handed the current transform because the object may
// have been replaced.
void WeaponMagazine::Refresh()
{
    vk::SceneObject* magazine = inserted_.Get();
    if (!magazine)
        return;
    WeaponMaterials::Apply(magazine, rig_.isGlock19);
    if (rig_.gunRoot)
        magazine->SetLayerRecursively(rig_.gunRoot->layer());
    EnsureTouchCollider(magazine);
    RebuildCartridgeCache();
    UpdateCartridgeVisibility();
    if (RangeGestureInput* gestures = rig_.gestureInput.Get())
        gestures->SetMagazineRoot(&magazine->transform());
}

// Makes sure a visual of the wanted kind exists. It adopts a child of the socket if there is one,
// keeps the current visual when its fullness matches, swaps it when not, and builds a first copy
// otherwise. It can leave inserted_ null when there is no anchor or no template, so callers check
// afterwards.
void WeaponMagazine::EnsureVisual()
{
    vk::SceneObject* parent = Anchor();
    if (!parent)
        return;
    vk::Scene& scene = rig_.host.scene();
    bool full = WantsFull();
    const bool integrated = IsIntegrated();
    vk::SceneObject* location = rig_.locators.magazineLocation.Get();
    if (!inserted_ && !builtIn_ && location) {
        // A magazine placed in the socket by hand; locators under the socket are not magazines.
        for (vk::Transform* child : location->transform().children()) {
            vk::SceneObject* candidate = &child->gameObject();
            if (candidate == rig_.locators.magazineInsertAxis.Get() || AllUnder<vk::Renderer>(candidate).empty())
                continue;
            inserted_ = candidate;
            // Fullness of an adopted magazine is read from its name; a wrong guess is corrected
            // just below, where a mismatch with the wanted state swaps the model.
            insertedFull_ = integrated || Contains(Lower(candidate->name()), "full");
            seatPosition_ = candidate->transform().localPosition();
            break;
        }
    }
    if (vk::SceneObject* magazine = inserted_.Get()) {
        // An integrated magazine is part of the gun model, so it counts as full and is never
        // exchanged for a template copy.
        if (integrated)
            full = true;
        if (integrated || insertedFull_ == full) {
            insertedFull_ = full;
            Refresh();
            return;
        }
        // Visibility is noted before the object goes, so that swapping a hidden magazine does not
        // make it appear.
        const bool shown = magazine->activeSelf();
        scene.Destroy(magazine);
        inserted_ = nullptr;
        cartridges.ForgetGlockRounds();
        effects_.EnsureTemplates(cartridges.forceFullMagazineVisual);
        const ModelTemplate& model = full && effects_.magazineFullModel ? effects_.magazineFullModel : effects_.magazineModel;
        if (!model)
            return;
        // The replacement keeps the place and visibility of the one it replaces.
        vk::SceneObject* copy = model(scene, &parent->transform());
        if (!copy)
            return;
        copy->transform().SetLocalPosition(magazine->transform().localPosition());
        copy->transform().SetLocalRotation(magazine->transform().localRotation());
        copy->SetActive(shown);
        WeaponMaterials::Apply(copy, rig_.isGlock19);
        inserted_ = copy;
        insertedFull_ = full;
        MagazineCartridges::StripPhysics(scene, copy);
        Refresh();
        return;
    }
    effects_.EnsureTemplates(cartridges.forceFullMagazineVisual);
    const ModelTemplate& model = full && effects_.magazineFullModel ? effects_.magazineFullModel : effects_.magazineModel;
    if (!model)
        return;
    if (builtIn_)
        builtIn_->SetActive(false);
    vk::SceneObject* copy = model(scene, &parent->transform());
    if (!copy)
        return;
    // Set before the seat is computed because SeatOffset measures inserted_ and returns zero
    // without it.
    inserted_ = copy;
    if (builtIn_) {
        copy->transform().SetLocalPosition(builtInPosition_);
        copy->transform().SetLocalRotation(builtInRotation_);
        copy->transform().SetLocalScale(builtInScale_);
    } else {
        copy->transform().SetLocalPosition(copy->transform().localPosition() + SeatOffset(parent));
    }
    WeaponMaterials::Apply(copy, rig_.isGlock19);
    insertedFull_ = full;
    // Recorded after placement, so the seat includes the offset or the built-in pose.
    seatPosition_ = copy->transform().localPosition();
    MagazineCartridges::StripPhysics(scene, copy);
    Refresh();
}

// The shift, in the anchor's space, that puts a fresh copy into its seat. It finds how far the
// copy reaches outward along the axis and moves it back by that reach plus the inset. Without
// renderers it returns zero.
vk::Vec3 WeaponMagazine::SeatOffset(vk::SceneObject* anchor) const
{
    const vk::SceneObject* magazine = inserted_.Get();
    if (!anchor || !magazine)
        return {0, 0, 0};
    const std::vector<vk::Renderer*> parts = AllUnder<vk::Renderer>(magazine);
    const vk::Vec3 a = InsertAxisLocal(anchor);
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
            // The box begins at the first corner rather than from an empty default, so only real
            // corners shape its centre.
            if (first)
                local = {p, {0, 0, 0}};
            else
                local.Encapsulate(p);
            first = false;
        });
    const float inset = std::max(settings_.magazineSeatInset, 0.0f);
    if (rig_.isGlock19) {
        // The outer end goes inset inside the grip and the magazine's centre onto the axis.
        const vk::Vec3 c = local.center;
        // With the axis (0,-1,0), a reach of 0.1 and an inset of 0.01, the first term lifts the
        // magazine by 0.11, leaving its end 0.01 inside. The second removes only the centre's
        // sideways part: a centre at x = 0.02 moves by -0.02 in x.
        return -a * (e + inset) - (c - a * glm::dot(a, c));
    }
    // A copy that reaches no further out than the inset is left where its template put it.
    return e <= inset ? vk::Vec3(0) : -a * (e + inset);
}

// ---- showing, dropping, staging, dragging and seating ----

void WeaponMagazine::SetShown(bool shown)
{
    if (vk::SceneObject* magazine = inserted_.Get())
        magazine->SetActive(shown);
}

void WeaponMagazine::StopStaging()
{
    rig_.host.StopRoutine(stageRoutine_);
    stageRoutine_ = 0;
}

void WeaponMagazine::StopSeating()
{
    rig_.host.StopRoutine(insertRoutine_);
    insertRoutine_ = 0;
}

// Reaction to the magazine leaving the gun. The loose copy is made while the visual is still in
// place, since it serves as the source, and only then is the visual hidden and the next spare
// staged.
void WeaponMagazine::OnEjected()
{
    pendingSeat_ = false;
    manual_ = false;
    StopStaging();
    UpdateCartridgeVisibility();
    DropCopy();
    SetShown(false);
    if (rig_.weaponState && rig_.weaponState->SpareMagazines() > 0)
        StartStaging();
}

// Releases a loose magazine and announces it through Dropped. The source is the visual if there is
// one, else a temporary instance placed at the seat; the drop is told which, by the flag after the
// source.
void WeaponMagazine::DropCopy()
{
    EnsureVisual();
    effects_.EnsureTemplates(cartridges.forceFullMagazineVisual);
    vk::Scene& scene = rig_.host.scene();
    vk::SceneObject* source = inserted_.Get();
    vk::SceneObject* fromTemplate = nullptr;
    if (!source) {
        // The template matching the last shown fullness is preferred, then the other one. If
        // neither exists nothing is dropped and Dropped is not raised.
        const ModelTemplate* model = insertedFull_ ? &effects_.magazineFullModel : &effects_.magazineModel;
        if (!*model)
            model = insertedFull_ ? &effects_.magazineModel : &effects_.magazineFullModel;
        vk::SceneObject* anchor = Anchor();
        if (!*model || !anchor)
            return;
        fromTemplate = (*model)(scene, &anchor->transform());
        if (!fromTemplate)
            return;
        fromTemplate->transform().SetLocalPosition(seatPosition_);
        source = fromTemplate;
    }
    vk::SceneObject* axisNode = AxisNode();
    const vk::Vec3 p = axisNode ? axisNode->transform().position() : source->transform().position();
    const vk::Vec3 dir = InsertAxisWorld(axisNode, Anchor());
    const WeaponState* state = rig_.weaponState.Get();
    LooseMagazine::Drop drop{source, fromTemplate != nullptr, p, dir, rig_.gunRoot.Get(), rig_.isGlock19,
                             state && state->DroppedMagazineRounds() == 0};
    vk::SceneObject* copy = LooseMagazine::Release(scene, drop, settings_);
    Dropped.Invoke(copy);
}

void WeaponMagazine::StartStaging()
{
    StopStaging();
    stageRoutine_ = rig_.host.StartRoutine(Stage());
}

// Slides the next spare from a full insert distance out to its waiting point, then marks it as
// pending. The state is checked after the delay because a magazine may have gone in, or the spares
// run out, in the meantime.
vk::Routine WeaponMagazine::Stage()
{
    if (settings_.magazineStageDelay > 0)
        co_await vk::WaitForSeconds(settings_.magazineStageDelay);
    const WeaponState* state = rig_.weaponState.Get();
    if (state && (state->HasMagazine() || state->SpareMagazines() <= 0)) {
        stageRoutine_ = 0;
        co_return;
    }
    EnsureVisual();
    if (!rig_.locators.magazineLocation || !inserted_) {
        stageRoutine_ = 0;
        co_return;
    }
    SetShown(true);
    UpdateCartridgeVisibility();
    // Held as a reference so that the loop below ends if the object is destroyed between frames.
    vk::Ref<vk::SceneObject> magazine = inserted_;
    const vk::Vec3 a = InsertAxisLocal(MotionSpace(magazine.Get(), Anchor()));
    const vk::Vec3 base = Base();
    const vk::Vec3 start = base + a * settings_.magazineInsertDistance;
    // With an insert distance of 0.2, the first branch stops 0.052 from the base. The second runs
    // from start towards base, so a stage fraction of 0.75 leaves 0.05 and a fraction of 1 ends at
    // the base.
    const vk::Vec3 end = rig_.isGlock19 ? base + a * (0.26f * settings_.magazineInsertDistance)
                                        : vk::math::Lerp(start, base, vk::math::Clamp01(settings_.magazineStageFraction));
    const float d = std::max(settings_.magazineStageDuration, 0.05f);
    magazine->transform().SetLocalPosition(start);
    float elapsed = 0;
    while (magazine) {
        elapsed += rig_.host.time().deltaTime;
        const float t = vk::math::Clamp01(elapsed / d);
        if (elapsed >= d) {
            magazine->transform().SetLocalPosition(end);
            pendingSeat_ = true;
            break;
        }
        // Eases in and out: a quarter of the time covers about 16% of the way, half the time
        // covers 50%.
        magazine->transform().SetLocalPosition(vk::math::Lerp(start, end, t * t * (3 - 2 * t)));
        co_await vk::NextFrame();
    }
    stageRoutine_ = 0;
}

// Safety net that restarts staging when the gun is empty, a spare exists and nothing is in
// progress, yet the visual is hidden. The checks on both routines keep a repeated call from
// restarting a slide already under way or its delay.
void WeaponMagazine::EnsureStaged()
{
    const WeaponState* state = rig_.weaponState.Get();
    if (!state || state->HasMagazine() || state->SpareMagazines() <= 0 || pendingSeat_ || manual_ ||
        rig_.host.IsRoutineRunning(stageRoutine_) || rig_.host.IsRoutineRunning(insertRoutine_))
        return;
    if (inserted_ && !inserted_->activeSelf())
        StartStaging();
}

// Couples the magazine with the gesture pull in both directions: during an active drag the pull
// sets the position, otherwise the position is written back as the pull, so the next drag starts
// from where the magazine is seen.
void WeaponMagazine::UpdateDrag(bool rotated)
{
    RangeGestureInput* gestures = rig_.gestureInput.Get();
    vk::SceneObject* magazine = inserted_.Get();
    if (!gestures || !magazine)
        return;
    const WeaponState* state = rig_.weaponState.Get();
    // No magazine in the gun and no spare left: there is nothing to hold, so the interaction is
    // cleared and the visual hidden.
    if (state && !state->HasMagazine() && state->SpareMagazines() <= 0) {
        pendingSeat_ = manual_ = false;
        StopStaging();
        SetShown(false);
        gestures->SetMagazinePull(0);
        return;
    }
    if (rotated && gestures->LeftSideVisible() && gestures->IsTouchingMagazine() && gestures->MagazineDragActive()) {
        // The finger takes over, so both routines stop first; a running one would overwrite the
        // dragged position on its next frame.
        rig_.host.StopRoutine(insertRoutine_);
        rig_.host.StopRoutine(stageRoutine_);
        insertRoutine_ = stageRoutine_ = 0;
        SetShown(true);
        const vk::Vec3 a = InsertAxisLocal(MotionSpace(magazine, Anchor()));
        manual_ = true;
        magazine->transform().SetLocalPosition(
            Base() + a * (settings_.magazineInsertDistance * vk::math::Clamp01(gestures->MagazinePull())));
        UpdateCartridgeVisibility();
        return;
    }
    // First call after the drag ends. A magazine that still counts as inserted and was pulled no
    // further than the insert threshold snaps back to its seat; otherwise it stays where it was
    // let go.
    if (manual_) {
        manual_ = false;
        if (state && state->HasMagazine() && !rig_.host.IsRoutineRunning(insertRoutine_) &&
            gestures->MagazinePull() <= gestures->MagazineInsertThreshold())
            magazine->transform().SetLocalPosition(seatPosition_);
    }
    gestures->SetMagazinePull(Pull());
    UpdateCartridgeVisibility();
}

// Starts the move into the seat after a reload. Whether a staged magazine was visible is noted
// first, because SetShown(true) below would hide the difference.
void WeaponMagazine::OnReloaded()
{
    const bool fromStaged = inserted_ && inserted_->activeSelf();
    pendingSeat_ = false;
    StopStaging();
    manual_ = false;
    EnsureVisual();
    SetShown(true);
    UpdateCartridgeVisibility();
    StopSeating();
    vk::SceneObject* magazine = inserted_.Get();
    if (!magazine)
        return;
    const vk::Vec3 a = InsertAxisLocal(MotionSpace(magazine, Anchor()));
    // A visible magazine continues from where it is, so there is no jump; a hidden one enters from
    // the full insert distance.
    vk::Vec3 start = fromStaged ? magazine->transform().localPosition() : Base() + a * settings_.magazineInsertDistance;
    const vk::Vec3 end = seatPosition_;
    // A start level with the seat or already past it inward is replaced by the seat, so the
    // magazine never travels outward while being inserted.
    if (glm::dot(start - end, a) <= 0)
        start = end;
    insertRoutine_ = rig_.host.StartRoutine(Seat(start, end));
}

// Moves the magazine to the seat with the same easing as staging. A duration of zero or less
// places it at once; the handle is cleared on every normal exit, while a stopped routine leaves
// that to whoever stopped it.
vk::Routine WeaponMagazine::Seat(vk::Vec3 start, vk::Vec3 end)
{
    vk::Ref<vk::SceneObject> magazine = inserted_;
    if (!rig_.locators.magazineLocation || !magazine) {
        insertRoutine_ = 0;
        co_return;
    }
    magazine->transform().SetLocalPosition(start);
    if (settings_.magazineInsertDuration <= 0) {
        magazine->transform().SetLocalPosition(end);
        insertRoutine_ = 0;
        co_return;
    }
    const float d = std::max(settings_.magazineInsertDuration, 0.01f);
    float elapsed = 0;
    while (magazine) {
        elapsed += rig_.host.time().deltaTime;
        const float t = vk::math::Clamp01(elapsed / d);
        if (elapsed >= d) {
            magazine->transform().SetLocalPosition(end);
            break;
        }
        magazine->transform().SetLocalPosition(vk::math::Lerp(start, end, t * t * (3 - 2 * t)));
        co_await vk::NextFrame();
    }
    insertRoutine_ = 0;
}

// Matches visibility to the state without animation: shown when a magazine is in the gun or no
// state is bound, hidden otherwise.
void WeaponMagazine::Sync()
{
    EnsureVisual();
    const bool seated = !rig_.weaponState || rig_.weaponState->HasMagazine();
    SetShown(seated);
    if (seated)
        UpdateCartridgeVisibility();
}

void WeaponMagazine::CacheSeat()
{
    EnsureVisual();
    // Only a seated magazine shows where the seat is; a staged or dragged one keeps the known seat.
    if (inserted_ && (!rig_.weaponState || (rig_.weaponState->HasMagazine() && !IsBusy())))
        seatPosition_ = inserted_->transform().localPosition();
}

// Cancels drag, staging and seating and reports a pull of 0 to the gestures. With clearVisual the
// visual is only forgotten, not destroyed here, so the next EnsureVisual adopts or builds one
// anew.
void WeaponMagazine::ResetInteraction(bool clearVisual)
{
    pendingSeat_ = manual_ = false;
    rig_.host.StopRoutine(insertRoutine_);
    rig_.host.StopRoutine(stageRoutine_);
    insertRoutine_ = stageRoutine_ = 0;
    if (clearVisual) {
        inserted_ = nullptr;
        insertedFull_ = false;
        cartridges.ForgetAll();
    }
    if (RangeGestureInput* gestures = rig_.gestureInput.Get())
        gestures->SetMagazinePull(0);
}

} // namespace velkaro
