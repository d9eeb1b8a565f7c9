// velkaro-sim trajectory: predicts one flight in an empty scene and prints it.
//   velkaro-sim trajectory [--projectile PATH | --velocity V --bc B --area A --mass M]
//                          [--environment PATH | --temperature C --humidity RH --pressure ATM]
//                          [--step S] [--max-distance M] [--origin x,y,z] [--direction x,y,z] [--table]
// JSON by default ({"didHit", "states": [{"time", "position", "velocity"}]}); with --table a range card
// every 5 yards. Without paths the shipped .45 ACP bullet and standard dry air are flown; single
// values given on the command line replace the asset's.
#include "SimCommand.h"
#include "SimSession.h"

#include "Content/ShotFallback.h"
#include "ballistics/BallisticsAssetLoader.h"
#include "ballistics/BallisticsCore.h"
#include "ballistics/RangeCard.h"
#include "engine/core/Format.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace velkaro::sim {
namespace {

constexpr const char* DefaultEnvironment = "Ballistics/Environment_Earth_StandardDry";

bool ParseVector(const SimArgs& args, const std::string& name, vk::Vec3& out, std::string& error)
{
    const auto text = args.Get(name);
    if (!text)
        return true;
    std::stringstream in(*text);
    std::string part;
    float v[3];
    int n = 0;
    while (std::getline(in, part, ',')) {
        char* end = nullptr;
        const float f = std::strtof(part.c_str(), &end);
        if (n >= 3 || part.empty() || end != part.c_str() + part.size() || !std::isfinite(f)) {
            error = "option " + name + " needs x,y,z, got '" + *text + "'";
            return false;
        }
        v[n++] = f;
    }
    if (n != 3) {
        error = "option " + name + " needs x,y,z, got '" + *text + "'";
        return false;
    }
    out = {v[0], v[1], v[2]};
    return true;
}

nlohmann::ordered_json Vec(vk::Vec3 v) { return nlohmann::ordered_json::array({v.x, v.y, v.z}); }

void PrintTable(const BallisticsPrediction& prediction, const Projectile& projectile, const Environment& environment,
                float step, int maxDistance)
{
    std::cout << vk::Format("Muzzle velocity {0:0.0} m/s, BC {1:0.000}, mass {2:0.00} g, {3:0.0} °C, {4:0} % RH, "
                            "{5:0.000} atm (air {6:0.0000} kg/m³)",
                            projectile.MuzzleVelocity, projectile.BallisticCoefficient, projectile.ProjectileMass * 1000,
                            environment.Temperature, environment.RelativeHumidity, environment.AirPressureAtmospheres,
                            environment.AirDensity)
              << "\n";
    std::cout << "   yd    drop cm   speed m/s   energy J   time s\n";
    const int maxYards = static_cast<int>(std::floor(static_cast<float>(maxDistance) / RangeCard::MetersPerYard));
    for (const RangeCardRow& row : RangeCard::Build(prediction, projectile, step, 5, maxYards)) {
        std::string line = vk::Format("{0}", row.yards);
        auto pad = [&](std::string text, size_t width) {
            line += std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
        };
        line = std::string(line.size() < 5 ? 5 - line.size() : 0, ' ') + line;
        pad(vk::Format("{0:0.0}", row.dropCentimeters), 11);
        pad(vk::Format("{0:0.0}", row.speed), 12);
        pad(vk::Format("{0:0.0}", row.energy), 11);
        pad(vk::Format("{0:0.000}", row.timeOfFlight), 9);
        std::cout << line << "\n";
    }
    if (prediction.HitData.DidHit)
        std::cout << vk::Format("Hit at {0:0.00} m.", prediction.HitData.HitInfo.distance) << "\n";
}

int RunTrajectory(const SimArgs& args)
{
    std::string error;

    SimSession session(args.GetOr("--data-dir", ""));

    // Bullet: the named asset (or the default one), then single values from the command line.
    const std::string projectilePath = args.GetOr("--projectile", ShotFallback::ProjectileResource);
    Projectile projectile(vk::Vec3(0), vk::Vec3(0, 0, 1), ShotFallback::MuzzleVelocity, ShotFallback::BallisticCoefficient,
                          ShotFallback::CrossSectionalArea, ShotFallback::ProjectileMass);
    if (auto asset = BallisticsAssetLoader::LoadProjectile(projectilePath))
        projectile = asset->projectile;
    else if (args.Has("--projectile"))
        return UsageError("cannot load projectile " + projectilePath);
    else
        std::cerr << "velkaro-sim: " << projectilePath << " missing; using the built-in .45 ACP values\n";
    if (!args.GetFloat("--velocity", projectile.MuzzleVelocity, error) ||
        !args.GetFloat("--bc", projectile.BallisticCoefficient, error) ||
        !args.GetFloat("--area", projectile.CrossSectionalArea, error) ||
        !args.GetFloat("--mass", projectile.ProjectileMass, error))
        return UsageError(error);
    vk::Vec3 origin(0), direction(0, 0, 1);
    if (!ParseVector(args, "--origin", origin, error) || !ParseVector(args, "--direction", direction, error))
        return UsageError(error);
    if (!(glm::length(direction) > 0))
        return UsageError("--direction must not be zero");
    projectile.SetOriginAndDirection(origin, glm::normalize(direction));
    projectile.Validate();

    // Air: the named asset (or standard dry air), then temperature, humidity and pressure.
    const std::string environmentPath = args.GetOr("--environment", DefaultEnvironment);
    Environment environment;
    if (auto asset = BallisticsAssetLoader::LoadEnvironment(environmentPath))
        environment = asset->environment;
    else if (args.Has("--environment"))
        return UsageError("cannot load environment " + environmentPath);
    if (!args.GetFloat("--temperature", environment.Temperature, error) ||
        !args.GetFloat("--humidity", environment.RelativeHumidity, error) ||
        !args.GetFloat("--pressure", environment.AirPressureAtmospheres, error))
        return UsageError(error);
    if (args.Has("--temperature") || args.Has("--humidity") || args.Has("--pressure"))
        environment.Validate();

    SimulationConfig config;
    int maxDistance = config.MaxSimulationDistance;
    if (!args.GetFloat("--step", config.CustomUpdateFrequency, error) || !args.GetInt("--max-distance", maxDistance, error))
        return UsageError(error);
    if (!(config.CustomUpdateFrequency > 0))
        return UsageError("--step must be positive");
    if (maxDistance < 0)
        return UsageError("--max-distance must not be negative");
    config.MaxSimulationDistance = maxDistance;

    const auto prediction = BallisticsCore::Predict(&projectile, &environment, &config, &session.engine().physics());
    const float step = BallisticsCore::PredictionStep(config, session.engine().scene().time().fixedDeltaTime);
    if (args.Has("--table")) {
        PrintTable(*prediction, projectile, environment, step, maxDistance);
        return 0;
    }
    nlohmann::ordered_json out;
    out["didHit"] = prediction->HitData.DidHit;
    nlohmann::ordered_json states = nlohmann::ordered_json::array();
    for (size_t i = 0; i < prediction->States.size(); ++i) {
        const Kinematics& k = prediction->States[i];
        states.push_back({{"time", static_cast<double>(i + 1) * step}, {"position", Vec(k.Position)}, {"velocity", Vec(k.Velocity)}});
    }
    out["states"] = states;
    std::cout << out.dump() << std::endl;
    return 0;
}

SimCommandRegistration registration("trajectory", &RunTrajectory, "predict one flight in an empty scene and print it",
    {{"--projectile", "PATH", "bullet asset (default: the .45 ACP)"},
     {"--velocity", "V", "muzzle velocity, m/s"},
     {"--bc", "B", "G7 ballistic coefficient"},
     {"--area", "A", "cross-sectional area, m^2"},
     {"--mass", "M", "bullet mass, kg"},
     {"--environment", "PATH", "air asset (default: standard dry air)"},
     {"--temperature", "C", "air temperature, degrees C"},
     {"--humidity", "RH", "relative humidity"},
     {"--pressure", "ATM", "air pressure, atmospheres"},
     {"--step", "S", "solver step, seconds"},
     {"--max-distance", "M", "longest flight, metres"},
     {"--origin", "x,y,z", "start point"},
     {"--direction", "x,y,z", "launch direction"},
     {"--table", "", "a range card every 5 yards instead of JSON"},
     DataDirOption});

} // namespace
} // namespace velkaro::sim
