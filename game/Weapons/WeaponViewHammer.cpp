// WeaponView's hammer: its cocked and down poses, the fall on a shot or a dry fire and the re-cock.
// Once the hammer node of a model is resolved the view owns its rotation: it is set every frame.
// Models carry no fire animation of their own here, so the poses come from the drop rotation alone:
// the rest pose of the model is the hammer-down pose and cocked is hammerBaseOffsetAngle back.
#include "Weapons/WeaponState.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Scene.h"

#include <cmath>

namespace velkaro {
namespace {

// Angle between two rotations in degrees (0 when nearly equal).
float AngleBetween(const vk::Quat& a, const vk::Quat& b)
{
    // A quaternion and its negation are the same rotation, so the sign of the dot product is
    // dropped. A value of 0.7071 gives acos 45 degrees, doubled to 90.
    const float d = std::abs(glm::dot(a, b));
    if (d > 0.999999f)
        return 0;
    return 2 * std::acos(std::min(d, 1.0f)) * vk::math::Rad2Deg;
}

} // namespace

// Takes the node's rotation as the reference and derives both poses from it. The flag set at the
// end makes later calls return early; otherwise a hammer already moved would become the new
// reference and the poses would drift.
void WeaponView::ResolveHammerPoses()
{
    vk::SceneObject* hammer = hammerTransform.Get();
    if (!hammer || hammerOverrideActive)
        return;
    vk::Vec3 axis{1, 0, 0};
    if (glm::dot(hammerDropAxisLocal, hammerDropAxisLocal) > 0.0001f)
        axis = glm::normalize(hammerDropAxisLocal);
    const vk::Quat drop = useAxisHammerDrop ? vk::math::AngleAxis(hammerDropAngle, axis) : vk::math::Euler(hammerDropEuler);
    const vk::Quat base = useAxisHammerDrop && hammerBaseOffsetAngle != 0 ? vk::math::AngleAxis(hammerBaseOffsetAngle, axis)
                                                                          : vk::math::Identity();
    const vk::Quat current = hammer->transform().localRotation();
    const vk::Quat cocked0 = current;
    // Multiplying on the right turns about the hammer's own axes. With a drop of 30 degrees and a
    // base offset of -30 about one axis, the cocked pose is the rest pose turned -30 and the down
    // pose is the rest pose itself.
    const vk::Quat down0 = cocked0 * drop;
    hammerCockedRotation = cocked0 * base;
    hammerDownRotation = down0 * base;
    hammerCurrentRotation = current * base;
    // The nearer pose decides the starting state, and a tie counts as cocked. With no base offset
    // the rest pose equals the cocked pose, so the hammer starts cocked.
    hammerIsCocked = AngleBetween(current, hammerCockedRotation) <= AngleBetween(current, hammerDownRotation);
    hammerOverrideActive = true;
}

void WeaponView::PutHammer(vk::Quat rotation)
{
    hammerCurrentRotation = rotation;
    if (vk::SceneObject* hammer = hammerTransform.Get())
        hammer->transform().SetLocalRotation(rotation);
}

vk::Routine WeaponView::AnimateHammer(vk::Quat start, vk::Quat end, float duration)
{
    if (duration <= 0) {
        PutHammer(end);
        co_return;
    }
    float elapsed = 0;
    while (true) {
        // Time is added before the first write, so the hammer moves in the starting frame: 0.016 s
        // of a 0.05 s fall is already 32 percent. A frame longer than the duration lands exactly
        // on the end pose.
        elapsed += time().deltaTime;
        if (elapsed >= duration) {
            PutHammer(end);
            co_return;
        }
        PutHammer(vk::math::Slerp(start, end, vk::math::Clamp01(elapsed / duration)));
        co_await vk::NextFrame();
    }
}

vk::Routine WeaponView::HammerDrop(bool recock)
{
    // Starts from the last rotation written rather than from the cocked pose, so a fall that
    // interrupts a re-cock continues without a jump.
    co_await AnimateHammer(hammerCurrentRotation, hammerDownRotation, hammerDropDuration);
    hammerIsCocked = false;
    if (recock) {
        if (hammerRecockDelay > 0)
            co_await vk::WaitForSeconds(hammerRecockDelay);
        co_await AnimateHammer(hammerCurrentRotation, hammerCockedRotation, hammerRecockDuration);
        hammerIsCocked = true;
    }
    hammerRoutine = 0;
}

vk::Routine WeaponView::HammerCock()
{
    co_await AnimateHammer(hammerCurrentRotation, hammerCockedRotation, hammerRecockDuration);
    hammerRoutine = 0;
}

void WeaponView::DropHammer(bool recock)
{
    if (!hammerTransform)
        return;
    // The poses must have been resolved before this point, because ResolveHammerPoses does nothing
    // once the flag is set.
    hammerOverrideActive = true;
    StopRoutine(hammerRoutine);
    hammerRoutine = 0;
    hammerRoutine = StartRoutine(HammerDrop(recock));
}

void WeaponView::SetHammerCocked(bool immediate)
{
    // Recorded even when there is no hammer node, so the flag stays right for a node found later.
    hammerIsCocked = true;
    if (!hammerTransform)
        return;
    hammerOverrideActive = true;
    StopRoutine(hammerRoutine);
    hammerRoutine = 0;
    if (immediate || hammerRecockDuration <= 0)
        PutHammer(hammerCockedRotation);
    else
        hammerRoutine = StartRoutine(HammerCock());
}

void WeaponView::SyncHammerStateImmediate()
{
    WeaponState* state = weaponState.Get();
    if (!state || !hammerTransform)
        return;
    hammerOverrideActive = true;
    StopRoutine(hammerRoutine);
    hammerRoutine = 0;
    hammerIsCocked = state->IsHammerCocked();
    PutHammer(hammerIsCocked ? hammerCockedRotation : hammerDownRotation);
}

void WeaponView::SyncHammerFromState()
{
    WeaponState* state = weaponState.Get();
    // A running animation is left to finish: its flag changes only at the end of a move, and
    // comparing it with the state midway would cut the motion short.
    if (!hammerOverrideActive || !state || IsRoutineRunning(hammerRoutine) || !hammerTransform)
        return;
    if (state->IsHammerCocked() != hammerIsCocked) {
        hammerIsCocked = state->IsHammerCocked();
        PutHammer(hammerIsCocked ? hammerCockedRotation : hammerDownRotation);
    }
}

void WeaponView::ApplyHammerOverride()
{
    if (!hammerOverrideActive || !hammerTransform)
        return;
    // With no routine running the pose follows the flag; during one, the rotation last written by
    // PutHammer is applied again.
    if (!IsRoutineRunning(hammerRoutine))
        hammerCurrentRotation = hammerIsCocked ? hammerCockedRotation : hammerDownRotation;
    hammerTransform->transform().SetLocalRotation(hammerCurrentRotation);
}

} // namespace velkaro
