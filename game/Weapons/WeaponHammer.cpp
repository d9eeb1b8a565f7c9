/*
 * Timed moves run as routines that step currentRotation_, while a per-frame write keeps the node
 * on that rotation. ResolvePoses derives the cocked and down poses once from the model's rest
 * rotation; Drop and SetCocked animate towards them and the sync methods snap to one of them.
 * While a routine runs, SyncFromState stands back and ApplyOverride only repeats the rotation
 * reached so far.
 */
#include "Weapons/WeaponHammer.h"

#include "Weapons/WeaponModelSearch.h"
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponViewRig.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace velkaro {
namespace {

// Angle between two rotations in degrees (0 when nearly equal).
float AngleBetween(const vk::Quat& a, const vk::Quat& b)
{
    // A quaternion and its negative are the same rotation, hence the absolute value. The cut-off
    // below treats angles under about 0.16 degrees as none.
    const float d = std::abs(glm::dot(a, b));
    if (d > 0.999999f)
        return 0;
    return 2 * std::acos(std::min(d, 1.0f)) * vk::math::Rad2Deg;
}

} // namespace

void WeaponHammer::Find(vk::SceneObject* gun)
{
    if (!node_)
        node_ = model_search::FindLocator(gun, "hammer");
    ResolvePoses();
}

void WeaponHammer::Forget()
{
    node_ = nullptr;
    isCocked_ = true;
    overrideActive_ = false;
}

void WeaponHammer::ResolvePoses()
{
    vk::SceneObject* hammer = node_.Get();
    // Poses are taken once. Reading the node again later would take a rotation written by this
    // class for the rest pose.
    if (!hammer || overrideActive_)
        return;
    vk::Vec3 axis{1, 0, 0};
    // An axis of almost no length can't be normalised, so the X axis stands in.
    if (glm::dot(settings_.hammerDropAxisLocal, settings_.hammerDropAxisLocal) > 0.0001f)
        axis = glm::normalize(settings_.hammerDropAxisLocal);
    const vk::Quat drop = settings_.useAxisHammerDrop ? vk::math::AngleAxis(settings_.hammerDropAngle, axis)
                                                      : vk::math::Euler(settings_.hammerDropEuler);
    const vk::Quat base = settings_.useAxisHammerDrop && settings_.hammerBaseOffsetAngle != 0
                              ? vk::math::AngleAxis(settings_.hammerBaseOffsetAngle, axis)
                              : vk::math::Identity();
    const vk::Quat current = hammer->transform().localRotation();
    const vk::Quat cocked0 = current;
    const vk::Quat down0 = cocked0 * drop;
    // With a drop of 40 degrees and a base offset of -40, cocked lies 40 degrees back from rest
    // and down is the rest rotation itself.
    cockedRotation_ = cocked0 * base;
    downRotation_ = down0 * base;
    currentRotation_ = current * base;
    isCocked_ = AngleBetween(current, cockedRotation_) <= AngleBetween(current, downRotation_);
    overrideActive_ = true;
}

bool WeaponHammer::IsMoving() const { return rig_.host.IsRoutineRunning(routine_); }

void WeaponHammer::StopMotion()
{
    rig_.host.StopRoutine(routine_);
    routine_ = 0;
}

void WeaponHammer::Put(vk::Quat rotation)
{
    currentRotation_ = rotation;
    if (vk::SceneObject* hammer = node_.Get())
        hammer->transform().SetLocalRotation(rotation);
}

// The end points are taken by value because each Put changes currentRotation_, from which callers
// start.
vk::Routine WeaponHammer::Animate(vk::Quat start, vk::Quat end, float duration)
{
    if (duration <= 0) {
        Put(end);
        co_return;
    }
    float elapsed = 0;
    while (true) {
        elapsed += rig_.host.time().deltaTime;
        if (elapsed >= duration) {
            Put(end);
            co_return;
        }
        Put(vk::math::Slerp(start, end, vk::math::Clamp01(elapsed / duration)));
        co_await vk::NextFrame();
    }
}

vk::Routine WeaponHammer::Fall(bool recock)
{
    co_await Animate(currentRotation_, downRotation_, settings_.hammerDropDuration);
    // Changes only once the fall is complete, so the flag follows what is shown.
    isCocked_ = false;
    if (recock) {
        if (settings_.hammerRecockDelay > 0)
            co_await vk::WaitForSeconds(settings_.hammerRecockDelay);
        co_await Animate(currentRotation_, cockedRotation_, settings_.hammerRecockDuration);
        isCocked_ = true;
    }
    routine_ = 0;
}

vk::Routine WeaponHammer::Cock()
{
    co_await Animate(currentRotation_, cockedRotation_, settings_.hammerRecockDuration);
    routine_ = 0;
}

void WeaponHammer::Drop(bool recock)
{
    if (!node_)
        return;
    overrideActive_ = true;
    // Two routines writing the same node would fight, so the old one ends first; the new one
    // continues from the rotation it had reached.
    StopMotion();
    routine_ = rig_.host.StartRoutine(Fall(recock));
}

void WeaponHammer::SetCocked(bool immediate)
{
    // Set before the node check, so the flag is right even for a model without a hammer.
    isCocked_ = true;
    if (!node_)
        return;
    overrideActive_ = true;
    StopMotion();
    if (immediate || settings_.hammerRecockDuration <= 0)
        Put(cockedRotation_);
    else
        routine_ = rig_.host.StartRoutine(Cock());
}

void WeaponHammer::SyncImmediate()
{
    WeaponState* state = rig_.weaponState.Get();
    if (!state || !node_)
        return;
    overrideActive_ = true;
    StopMotion();
    isCocked_ = state->IsHammerCocked();
    Put(isCocked_ ? cockedRotation_ : downRotation_);
}

void WeaponHammer::SyncFromState()
{
    WeaponState* state = rig_.weaponState.Get();
    // Adopting the state in mid-motion would cut the fall or re-cock short with a jump.
    if (!overrideActive_ || !state || IsMoving() || !node_)
        return;
    if (state->IsHammerCocked() != isCocked_) {
        isCocked_ = state->IsHammerCocked();
        Put(isCocked_ ? cockedRotation_ : downRotation_);
    }
}

void WeaponHammer::ApplyOverride()
{
    if (!overrideActive_ || !node_)
        return;
    // At rest the pose is derived again from the flag; in motion the routine's latest step is
    // written.
    if (!IsMoving())
        currentRotation_ = isCocked_ ? cockedRotation_ : downRotation_;
    node_->transform().SetLocalRotation(currentRotation_);
}

} // namespace velkaro
