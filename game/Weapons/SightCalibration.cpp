/*
 * Holds one shared unit rotation and a flag that Apply checks, so directions pass through
 * unchanged until SetCorrection runs and again after Clear.
 */
#include "Weapons/SightCalibration.h"

#include <cmath>
#include <limits>

namespace velkaro {

void SightCalibration::SetCorrection(vk::Quat rotation)
{
    const float length = std::sqrt(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                                   rotation.w * rotation.w);
    // Written as a negated comparison so that a NaN length also ends in the identity.
    if (!(length >= std::numeric_limits<float>::min()))
        correction_ = vk::Quat(1, 0, 0, 0);
    else
        correction_ = vk::Quat(rotation.w / length, rotation.x / length, rotation.y / length, rotation.z / length);
    active_ = true;
}

void SightCalibration::Clear()
{
    correction_ = vk::Quat(1, 0, 0, 0);
    active_ = false;
}

vk::Vec3 SightCalibration::Apply(vk::Vec3 direction) { return active_ ? correction_ * direction : direction; }

} // namespace velkaro
