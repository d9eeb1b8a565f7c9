#pragma once
// The air a bullet flies through, and gravity. The default constructor gives the standard values as
// they are (no recalculation); the (temperature, humidity, pressure) constructor and Validate clamp
// their inputs and derive density and speed of sound with Recalculate.
#include "engine/core/Math.h"

namespace velkaro {

class Environment {
public:
    Environment() = default;
    Environment(float temperatureCelsius, float relativeHumidity, float airPressureAtmospheres);

    // Humidity to [0, 100], pressure to >= 0, temperature to >= -273.15, then Recalculate.
    void Validate();
    // SpeedOfSound and AirDensity from Temperature, RelativeHumidity and AirPressureAtmospheres.
    void Recalculate();

    vk::Vec3 GravityV3() const { return {0, Gravity, 0}; }
    float AirPressurePascals() const { return AirPressureAtmospheres * 101325.0f; }

    static float SolveSpeedOfSound(float temperatureCelsius);
    static float CalculateSaturationVaporPressure(float temperatureCelsius);                  // hPa
    static float CalculateActualVaporPressure(float saturationPressure, float relativeHumidity); // Pa
    static float CalculateDryAirPressure(float vaporPressure, float totalPressure);            // Pa
    static float CalculateAirDensityFromPressure(float dryPressure, float vaporPressure, float temperatureCelsius);
    static float CalculateAirDensity(float temperatureCelsius, float relativeHumidity, float totalPressurePascals);

    float Gravity = -9.807f;            // m/s² along world y
    float AirDensity = 1.225f;          // kg/m³
    float AirPressureAtmospheres = 1.0f;
    float Temperature = 15.0f;          // °C
    float SpeedOfSound = 340.2f;        // m/s
    float RelativeHumidity = 0;         // percent
};

} // namespace velkaro
