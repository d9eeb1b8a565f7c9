/*
 * Integrates angular rates into an attitude and pulls its tilt gently towards the measured up
 * direction.
 */
#include "engine/input/AttitudeIntegrator.h"

#include <cmath>

namespace vk {

namespace {

constexpr Vec3 ReferenceUp{0, 0, 1};

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

void AttitudeIntegrator::Step(Vec3 rate, bool haveProper, Vec3 proper, float dt)
{
    haveProper = haveProper && Finite(proper) && glm::length(proper) > 1e-3f;
    // The first usable reading replaces whatever turns were integrated before it.
    if (haveProper && !initialised_) {
        attitude_ = math::FromToRotation(glm::normalize(proper), ReferenceUp);
        initialised_ = true;
    }
    rate_ = Finite(rate) ? rate : Vec3{0, 0, 0};
    const float angle = glm::length(rate_) * dt;
    if (angle > 1e-7f)
        attitude_ = math::Normalized(attitude_ * glm::angleAxis(angle, rate_ / glm::length(rate_)));
    // The full correction would make the attitude carry the measured up onto ReferenceUp; blending
    // in 0.02 of it shrinks a 10 degree tilt error to 9.8.
    if (haveProper && std::fabs(glm::length(proper) - 1.0f) < GravityTolerance) {
        const Vec3 predictedUp = glm::conjugate(attitude_) * ReferenceUp;
        const Quat correction = math::FromToRotation(glm::normalize(proper), predictedUp);
        attitude_ = math::Normalized(attitude_ * math::Slerp(math::Identity(), correction, TiltCorrectionPerReading));
    }
}

Vec3 AttitudeIntegrator::gravity() const { return glm::conjugate(attitude_) * -ReferenceUp; }

} // namespace vk
