#pragma once
// The checks a flight makes at its start and after each step, shared by the stepped flight and
// the prediction so both report the same texts.
#include "ballistics/Environment.h"
#include "ballistics/Kinematics.h"
#include "ballistics/Projectile.h"
#include "ballistics/SimulationConfig.h"

namespace velkaro {

struct FlightChecks {
    // Logs the error for the first missing input and returns false.
    static bool InputsPresent(const Projectile* projectile, const Environment* environment, const SimulationConfig* config);
    // A projectile without coefficient or mass flies without drag; say so once per flight.
    static void WarnIfDragless(const Projectile& projectile);
    // False (logged) once the state is no longer finite or the flight has run out of time.
    static bool FlightCanGoOn(const Kinematics& kinematics, float timeInFlight);
};

} // namespace velkaro
