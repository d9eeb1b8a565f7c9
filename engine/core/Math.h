#pragma once
// The world's conventions on top of glm: x right, y up, z forward (downrange), left-handed.
// Euler angles are degrees applied z, then x, then y (q = qy * qx * qz) and read back in [0, 360).
// Every part of the program that turns, smooths or rounds goes through these helpers.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace vk {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    bool operator==(const Color&) const = default;
};

// Screen or texture rectangle: position of the lower-left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

namespace math {

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};

inline Quat Identity() { return Quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees, z first, then x, then y.
Quat Euler(float xDeg, float yDeg, float zDeg);
inline Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
// Euler angles in degrees in [0, 360) that rebuild q with Euler().
Vec3 EulerAngles(const Quat& q);
Quat AngleAxis(float deg, Vec3 axis);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(Vec3 forward, Vec3 up = Up);
Quat FromToRotation(Vec3 from, Vec3 to);
// Spherical interpolation along the shorter arc, t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Angle in degrees between two rotations / two directions.
float Angle(const Quat& a, const Quat& b);
float Angle(Vec3 a, Vec3 b);
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
Quat Normalized(const Quat& q);
inline Vec3 Rotate(const Quat& q, Vec3 v) { return q * v; }

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
// Critically damped spring towards target (the game-gems formula); updates velocity in place.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);
float SmoothStep(float from, float to, float t);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float Repeat(float t, float length);
float LerpAngle(float a, float b, float t);
bool Approximately(float a, float b);
// Rounding to the nearest integer with halves to the even neighbour (7.5 -> 8, 6.5 -> 6).
int RoundHalfToEven(double v);
// Toward zero like a cast, but saturated into int's range and 0 for NaN: for numbers from outside (files,
// assets, the system), where a plain cast of an out-of-range value is undefined.
int TruncateToInt(double v);
// Smooth 2-D gradient noise in about [0, 1], repeatable for the same inputs.
float PerlinNoise(float x, float y);

} // namespace math
} // namespace vk
