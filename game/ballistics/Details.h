#pragma once
// What a bullet carried into what it struck.
#include "engine/core/Math.h"

namespace velkaro {

struct Details {
    Details() = default;
    Details(float mass, vk::Vec3 velocity, float timeInFlight)
        : TimeInFlight(timeInFlight), SpeedAtImpact(glm::length(velocity)),
          KineticEnergyAtImpact(0.5f * mass * SpeedAtImpact * SpeedAtImpact)
    {
    }

    float TimeInFlight = 0;          // s
    float SpeedAtImpact = 0;         // m/s
    float KineticEnergyAtImpact = 0; // J
};

} // namespace velkaro
