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

// Flies one bullet through an empty scene and prints the result as a line of JSON or a range card.
// Parsing fills a TrajectoryOptions whose optional fields stay empty unless given, which lets the
// run tell a typed value from a default. The run then layers its inputs, asset first and single
// values on top, for the bullet and the air alike, and hands both with the solver settings to
// BallisticsCore::Predict. Both outputs take their timing from the same solver step.
constexpr const char* DefaultEnvironment = "Ballistics/Environment_Earth_StandardDry";

// "x,y,z" into out; the message when the text is no such triple.
std::string ParseVector(const std::string& name, const std::string& text, vk::Vec3& out)
{
    // The parts go to a local array and reach out only once all three are good, so a rejected text
    // leaves the option's default untouched.
    std::stringstream in(text);
    std::string part;
    float v[3];
    int n = 0;
    while (std::getline(in, part, ',')) {
        char* end = nullptr;
        const float f = std::strtof(part.c_str(), &end);
        // The count is tested before the write below, so the fourth part of "1,2,3,4" cannot run
        // past the array. The empty test is needed because strtof stops where it starts on "",
        // which would otherwise pass as 0. The end test refuses "1.5m", and isfinite refuses
        // "nan", "inf" and "1e99".
        if (n >= 3 || part.empty() || end != part.c_str() + part.size() || !std::isfinite(f))
            return "option " + name + " needs x,y,z, got '" + text + "'";
        v[n++] = f;
    }
    // Catches too few parts: "1,2" arrives here with n at 2, an empty text with n at 0.
    if (n != 3)
        return "option " + name + " needs x,y,z, got '" + text + "'";
    out = {v[0], v[1], v[2]};
    return {};
}

nlohmann::ordered_json Vec(vk::Vec3 v) { return nlohmann::ordered_json::array({v.x, v.y, v.z}); }

// The step must be the one the prediction was made with, as the card is built from both.
void PrintTable(const BallisticsPrediction& prediction, const Projectile& projectile, const Environment& environment,
                float step, int maxDistance)
{
    std::cout << vk::Format("Muzzle velocity {0:0.0} m/s, BC {1:0.000}, mass {2:0.00} g, {3:0.0} °C, {4:0} % RH, "
                            "{5:0.000} atm (air {6:0.0000} kg/m³)",
                            projectile.MuzzleVelocity, projectile.BallisticCoefficient, projectile.ProjectileMass * 1000,
                            environment.Temperature, environment.RelativeHumidity, environment.AirPressureAtmospheres,
                            environment.AirDensity)
              << "\n";
    // The headings are right-aligned to widths 5, 11, 12, 11 and 9, the same widths the rows below
    // are padded to; change them together.
    std::cout << "   yd    drop cm   speed m/s   energy J   time s\n";
    // Rounded down so the card never asks for a yard beyond the flight limit: 100 m is 109.36
    // yards and gives 109.
    const int maxYards = static_cast<int>(std::floor(static_cast<float>(maxDistance) / RangeCard::MetersPerYard));
    for (const RangeCardRow& row : RangeCard::Build(prediction, projectile, step, 5, maxYards)) {
        std::string line = vk::Format("{0}", row.yards);
        auto pad = [&](std::string text, size_t width) {
            // The comparison keeps the unsigned subtraction from wrapping; text wider than its
            // column is appended whole and pushes the rest of the row right.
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

struct TrajectoryOptions {
    // An empty optional means the option was not given, which decides later between keeping the
    // asset's value and replacing it, and between a fallback and an error.
    std::optional<std::string> projectilePath, environmentPath;
    std::optional<float> velocity, bc, area, mass, temperature, humidity, pressure, step;
    std::optional<int> maxDistance;
    vk::Vec3 origin{0}, direction{0, 0, 1};
    bool table = false;
    std::string dataDir;
};

void DeclareTrajectory(SimOptions& o, TrajectoryOptions& v)
{
    o.Text("--projectile", "PATH", "bullet asset (default: the .45 ACP)", v.projectilePath);
    o.Float("--velocity", "V", "muzzle velocity, m/s", v.velocity);
    o.Float("--bc", "B", "G7 ballistic coefficient", v.bc);
    o.Float("--area", "A", "cross-sectional area, m^2", v.area);
    o.Float("--mass", "M", "bullet mass, kg", v.mass);
    o.Text("--environment", "PATH", "air asset (default: standard dry air)", v.environmentPath);
    o.Float("--temperature", "C", "air temperature, degrees C", v.temperature);
    o.Float("--humidity", "RH", "relative humidity", v.humidity);
    o.Float("--pressure", "ATM", "air pressure, atmospheres", v.pressure);
    o.Float("--step", "S", "solver step, seconds", v.step);
    // Written as a negated comparison so that NaN is refused too.
    o.Check([&v] { return v.step && !(*v.step > 0) ? "--step must be positive" : ""; });
    o.Int("--max-distance", "M", "longest flight, metres", v.maxDistance);
    o.Check([&v] { return v.maxDistance && *v.maxDistance < 0 ? "--max-distance must not be negative" : ""; });
    o.Value("--origin", "x,y,z", "start point", [&v](const std::string& text) { return ParseVector("--origin", text, v.origin); });
    o.Value("--direction", "x,y,z", "launch direction",
            [&v](const std::string& text) { return ParseVector("--direction", text, v.direction); });
    // A zero vector has no direction, and normalizing it later would divide by zero.
    o.Check([&v] { return glm::length(v.direction) > 0 ? "" : "--direction must not be zero"; });
    o.Flag("--table", "a range card every 5 yards instead of JSON", v.table);
    o.DataDir(v.dataDir);
}

int RunTrajectory(const TrajectoryOptions& options)
{
    SimSession session(options.dataDir);
    // Keeps the current value when the option is empty: an asset speed of 250 stays 250, or
    // becomes 300 with --velocity 300.
    const auto set = [](float& value, const std::optional<float>& given) { value = given.value_or(value); };

    // Bullet: the named asset (or the default one), then single values from the command line.
    const std::string projectilePath = options.projectilePath.value_or(ShotFallback::ProjectileResource);
    Projectile projectile(vk::Vec3(0), vk::Vec3(0, 0, 1), ShotFallback::MuzzleVelocity, ShotFallback::BallisticCoefficient,
                          ShotFallback::CrossSectionalArea, ShotFallback::ProjectileMass);
    // A missing asset is an error only if the user named it. Otherwise the constants above stay in
    // place, and the notice goes to stderr so that stdout holds nothing but the result.
    if (auto asset = BallisticsAssetLoader::LoadProjectile(projectilePath))
        projectile = asset->projectile;
    else if (options.projectilePath)
        return UsageError("cannot load projectile " + projectilePath);
    else
        std::cerr << "velkaro-sim: " << projectilePath << " missing; using the built-in .45 ACP values\n";
    set(projectile.MuzzleVelocity, options.velocity);
    set(projectile.BallisticCoefficient, options.bc);
    set(projectile.CrossSectionalArea, options.area);
    set(projectile.ProjectileMass, options.mass);
    // Only the heading of --direction counts, not its length: 0,3,4 becomes 0,0.6,0.8. Speed comes
    // from MuzzleVelocity.
    projectile.SetOriginAndDirection(options.origin, glm::normalize(options.direction));
    // Comes after the overrides, so it sees the final values.
    projectile.Validate();

    // Air: the named asset (or standard dry air), then temperature, humidity and pressure.
    const std::string environmentPath = options.environmentPath.value_or(DefaultEnvironment);
    Environment environment;
    if (auto asset = BallisticsAssetLoader::LoadEnvironment(environmentPath))
        environment = asset->environment;
    else if (options.environmentPath)
        return UsageError("cannot load environment " + environmentPath);
    set(environment.Temperature, options.temperature);
    set(environment.RelativeHumidity, options.humidity);
    set(environment.AirPressureAtmospheres, options.pressure);
    // Air taken unchanged from its asset skips this step.
    if (options.temperature || options.humidity || options.pressure)
        environment.Validate();

    SimulationConfig config;
    set(config.CustomUpdateFrequency, options.step);
    const int maxDistance = options.maxDistance.value_or(config.MaxSimulationDistance);
    config.MaxSimulationDistance = maxDistance;

    const auto prediction = BallisticsCore::Predict(&projectile, &environment, &config, session.engine().scene());
    const float step = BallisticsCore::PredictionStep(config, session.engine().scene().time().fixedDeltaTime);
    if (options.table) {
        PrintTable(*prediction, projectile, environment, step, maxDistance);
        return 0;
    }
    nlohmann::ordered_json out;
    out["didHit"] = prediction->HitData.DidHit;
    // Made an array explicitly so that a prediction without states prints [] and not null.
    nlohmann::ordered_json states = nlohmann::ordered_json::array();
    for (size_t i = 0; i < prediction->States.size(); ++i) {
        const Kinematics& k = prediction->States[i];
        // The first state lies one step after launch, hence i + 1: with a step of 0.01 s the third
        // state, i = 2, is at 0.03 s.
        states.push_back({{"time", static_cast<double>(i + 1) * step}, {"position", Vec(k.Position)}, {"velocity", Vec(k.Velocity)}});
    }
    out["states"] = states;
    std::cout << out.dump() << std::endl;
    return 0;
}

SimCommandRegistration registration({"trajectory"}, "predict one flight in an empty scene and print it", &DeclareTrajectory,
                                    &RunTrajectory);

} // namespace
} // namespace velkaro::sim
