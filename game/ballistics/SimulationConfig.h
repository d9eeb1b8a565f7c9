#pragma once
// How a stepped flight is paced and where it gives up.
#include <cstdint>

namespace velkaro {

enum class SimUpdateFrequency : std::int32_t { CustomTiming = 0, OnEveryFrame = 1, OnFixedUpdate = 2 };

struct SimulationConfig {
    SimulationConfig() = default;
    SimulationConfig(std::int32_t maxSimulationDistance, SimUpdateFrequency updateFrequency, float customUpdateFrequency)
        : MaxSimulationDistance(maxSimulationDistance), UpdateFrequency(updateFrequency),
          CustomUpdateFrequency(customUpdateFrequency)
    {
    }
    // Clamps the distance and the period to >= 0.
    void Validate()
    {
        MaxSimulationDistance = MaxSimulationDistance >= 0 ? MaxSimulationDistance : 0;
        CustomUpdateFrequency = CustomUpdateFrequency >= 0 ? CustomUpdateFrequency : 0.0f;
    }

    std::int32_t MaxSimulationDistance = 1000; // m, straight line from the origin
    SimUpdateFrequency UpdateFrequency = SimUpdateFrequency::CustomTiming;
    float CustomUpdateFrequency = 0.01f; // s between steps in CustomTiming
};

} // namespace velkaro
