/*
 * Guards both kinds of flight: inputs are tested before anything dereferences them, and each new
 * state is tested before the next step. Failures are logged here, so callers only have to act on
 * the returned bool.
 */
#include "ballistics/FlightChecks.h"

#include "ballistics/BallisticsCore.h"
#include "engine/core/Log.h"

namespace velkaro {

bool FlightChecks::InputsPresent(const Projectile* projectile, const Environment* environment, const SimulationConfig* config)
{
    if (!projectile) {
        vk::Log::Error("Ballistics", "Projectile cannot be null. Prediction will not run.");
        return false;
    }
    if (!environment) {
        vk::Log::Error("Ballistics", "Environment cannot be null. Prediction will not run.");
        return false;
    }
    if (!config) {
        vk::Log::Error("Ballistics", "Simulation State cannot be null. Prediction will not run");
        return false;
    }
    return true;
}

void FlightChecks::WarnIfDragless(const Projectile& projectile)
{
    // The same test the solver uses to return zero drag; keep the two in step, or the warning will
    // not match the flight.
    if (!(projectile.BallisticCoefficient > 0) || !(projectile.ProjectileMass > 0))
        vk::Log::Warning("Ballistics", "Projectile has no ballistic coefficient or mass; it flies without drag.");
}

bool FlightChecks::FlightCanGoOn(const Kinematics& kinematics, float timeInFlight)
{
    // Infinity or NaN would carry into each later step, and a NaN distance never reaches the
    // limit.
    if (!BallisticsCore::IsFinite(kinematics)) {
        vk::Log::Warning("Ballistics", "Projectile state is not finite; the flight ends without a hit.");
        return false;
    }
    if (timeInFlight >= BallisticsCore::MaxFlightSeconds) {
        vk::Log::Warning("Ballistics", "Projectile is still in flight after the longest flight time; it ends without a hit.");
        return false;
    }
    return true;
}

} // namespace velkaro
