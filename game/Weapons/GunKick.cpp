/*
 * Runs up to two routines on the gun root, one for position and one for rotation, both working
 * from the stored rest pose and not from where the gun is at that moment. CaptureRest must
 * therefore run while no kick is displacing the gun. The routine ids kept here let the next start
 * or Reset stop what is still running.
 */
#include "Weapons/GunKick.h"

#include "Weapons/PartMotion.h"
#include "Weapons/WeaponViewRig.h"
#include "engine/core/Scene.h"

namespace velkaro {

void GunKick::CaptureRest()
{
    if (!rig_.gunRoot)
        return;
    defaultLocalPosition_ = rig_.gunRoot->transform().localPosition();
    defaultLocalRotation_ = rig_.gunRoot->transform().localRotation();
}

void GunKick::StartPositionKick(vk::Vec3 offset, float duration)
{
    rig_.host.StopRoutine(positionRoutine_);
    positionRoutine_ = 0;
    if (!rig_.gunRoot)
        return;
    // The routine gets the address of its own id, so this object must stay in place while it runs.
    positionRoutine_ = rig_.host.StartRoutine(PositionKick(rig_.host, rig_.gunRoot, defaultLocalPosition_, offset, duration,
                                                           defaultLocalPosition_, &positionRoutine_));
}

void GunKick::StartRotationKick(vk::Vec3 eulerOffset, float duration)
{
    rig_.host.StopRoutine(rotationRoutine_);
    rotationRoutine_ = 0;
    if (!rig_.gunRoot)
        return;
    rotationRoutine_ =
        rig_.host.StartRoutine(RotationKick(rig_.host, rig_.gunRoot, defaultLocalRotation_, eulerOffset, duration, &rotationRoutine_));
}

void GunKick::Reset()
{
    rig_.host.StopRoutine(positionRoutine_);
    rig_.host.StopRoutine(rotationRoutine_);
    positionRoutine_ = rotationRoutine_ = 0;
    if (rig_.gunRoot) {
        rig_.gunRoot->transform().SetLocalPosition(defaultLocalPosition_);
        rig_.gunRoot->transform().SetLocalRotation(defaultLocalRotation_);
    }
}

} // namespace velkaro
