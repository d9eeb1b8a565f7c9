#pragma once
// Atmosphere data asset ("Ballistics/Environment_Earth_StandardDry"): one Environment.
#include "ballistics/Environment.h"

namespace velkaro {

struct EnvironmentSO {
    Environment environment;
};

} // namespace velkaro
