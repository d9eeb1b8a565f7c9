#pragma once
// The gun model's own kick in the hand: back and up on every shot (a position and a rotation kick
// from its rest pose and back), and back on a rack when the model has no slide to move. The rest
// pose is the gun root's local pose when it was bound.
//
// Owned by WeaponView: CaptureRest at binding and enabling, the kicks from the shot and rack
// handlers, Reset when a shot is shown without a kick (sights locked on fire).
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace velkaro {

struct WeaponViewRig;

class GunKick {
public:
    explicit GunKick(WeaponViewRig& rig) : rig_(rig) {}

    void CaptureRest();
    // Out by offset and back over the duration (a running position kick is replaced).
    void StartPositionKick(vk::Vec3 offset, float duration);
    // Turned by eulerOffset and back over the duration (a running rotation kick is replaced).
    void StartRotationKick(vk::Vec3 eulerOffset, float duration);
    // Both kicks stopped and the gun put at its rest pose.
    void Reset();

    vk::Vec3 RestPosition() const { return defaultLocalPosition_; }
    vk::Quat RestRotation() const { return defaultLocalRotation_; }
    vk::RoutineId PositionRoutine() const { return positionRoutine_; }

private:
    WeaponViewRig& rig_;
    vk::Vec3 defaultLocalPosition_{0, 0, 0};
    vk::Quat defaultLocalRotation_{1, 0, 0, 0};
    vk::RoutineId positionRoutine_ = 0, rotationRoutine_ = 0;
};

} // namespace velkaro
