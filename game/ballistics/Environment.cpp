/*
 * Derives the speed of sound and the air density from temperature, relative humidity and pressure.
 * Validate bounds the three inputs before Recalculate uses them; density treats air as a mix of
 * dry air and water vapour, each with its own partial pressure and gas constant. Code that changes
 * an input directly has to call one of the two, or the derived values stay as they were.
 */
#include "ballistics/Environment.h"

#include <algorithm>
#include <cmath>

namespace velkaro {

namespace {
constexpr float Kelvin = 273.15f;
constexpr float DryAirGasConstant = 287.058f;    // J/(kg·K)
constexpr float WaterVaporGasConstant = 461.495f; // J/(kg·K)
} // namespace

Environment::Environment(float temperatureCelsius, float relativeHumidity, float airPressureAtmospheres)
    : AirPressureAtmospheres(airPressureAtmospheres), Temperature(temperatureCelsius), RelativeHumidity(relativeHumidity)
{
    Validate();
}

void Environment::Validate()
{
    // Written so that NaN falls to the bound as well.
    RelativeHumidity = RelativeHumidity >= 0 ? std::min(RelativeHumidity, 100.0f) : 0.0f;
    AirPressureAtmospheres = AirPressureAtmospheres >= 0 ? AirPressureAtmospheres : 0.0f;
    // Keeps the value under the square root in SolveSpeedOfSound from going negative.
    Temperature = Temperature >= -Kelvin ? Temperature : -Kelvin;
    Recalculate();
}

void Environment::Recalculate()
{
    SpeedOfSound = SolveSpeedOfSound(Temperature);
    AirDensity = CalculateAirDensity(Temperature, RelativeHumidity, AirPressurePascals());
}

float Environment::SolveSpeedOfSound(float temperatureCelsius)
{
    // At 15 °C this gives about 340.3 m/s.
    return 331.3f * std::sqrt(1.0f + temperatureCelsius / Kelvin);
}

float Environment::CalculateSaturationVaporPressure(float temperatureCelsius)
{
    // An empirical curve in °C; 15 °C gives about 17.05 hPa.
    return 6.1078f * std::pow(10.0f, 7.5f * temperatureCelsius / (temperatureCelsius + 237.3f));
}

float Environment::CalculateActualVaporPressure(float saturationPressure, float relativeHumidity)
{
    // Hectopascals times percent is pascals.
    return saturationPressure * relativeHumidity;
}

float Environment::CalculateDryAirPressure(float vaporPressure, float totalPressure) { return totalPressure - vaporPressure; }

float Environment::CalculateAirDensityFromPressure(float dryPressure, float vaporPressure, float temperatureCelsius)
{
    const float tk = temperatureCelsius + Kelvin;
    // At 15 °C, 101325 Pa and 50 % humidity, vapour takes about 853 Pa and the sum is about 1.221
    // kg/m³, against 1.225 for dry air: humid air is lighter.
    return dryPressure / (DryAirGasConstant * tk) + vaporPressure / (WaterVaporGasConstant * tk);
}

float Environment::CalculateAirDensity(float temperatureCelsius, float relativeHumidity, float totalPressurePascals)
{
    const float pv = CalculateActualVaporPressure(CalculateSaturationVaporPressure(temperatureCelsius), relativeHumidity);
    return CalculateAirDensityFromPressure(CalculateDryAirPressure(pv, totalPressurePascals), pv, temperatureCelsius);
}

} // namespace velkaro
