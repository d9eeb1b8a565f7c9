#pragma once
// Stepping data asset ("Ballistics/SimulationConfig"): one SimulationConfig; empty, it holds the
// defaults (1000 m, CustomTiming, 0.01 s).
#include "ballistics/SimulationConfig.h"

namespace velkaro {

struct SimulationConfigSO {
    SimulationConfig simulationConfig;
};

} // namespace velkaro
