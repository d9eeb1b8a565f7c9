#pragma once
// Reads the three ballistics data assets from JSON. The asset's one member ("projectile",
// "environment", "simulationConfig") holds the fields by their names ("MuzzleVelocity", ...); a
// missing member keeps its default, a member of the wrong type keeps it too and logs one line.
// Values are validated after reading (clamped; the atmosphere's density and speed of sound are
// derived from its temperature, humidity and pressure). Load* return nothing when the resource is
// missing or is not JSON; the caller applies its fallback.
#include "ballistics/EnvironmentSO.h"
#include "ballistics/ProjectileSO.h"
#include "ballistics/SimulationConfigSO.h"

#include <memory>
#include <string_view>

namespace velkaro {

class BallisticsAssetLoader {
public:
    static std::shared_ptr<ProjectileSO> LoadProjectile(std::string_view resourcePath);
    static std::shared_ptr<EnvironmentSO> LoadEnvironment(std::string_view resourcePath);
    static std::shared_ptr<SimulationConfigSO> LoadSimulationConfig(std::string_view resourcePath);

    // The same from text; `source` names it in log lines.
    static std::shared_ptr<ProjectileSO> ParseProjectile(std::string_view text, std::string_view source);
    static std::shared_ptr<EnvironmentSO> ParseEnvironment(std::string_view text, std::string_view source);
    static std::shared_ptr<SimulationConfigSO> ParseSimulationConfig(std::string_view text, std::string_view source);
};

} // namespace velkaro
