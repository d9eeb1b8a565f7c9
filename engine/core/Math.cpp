#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_access.hpp>

namespace vk::math {

Quat AngleAxis(float deg, Vec3 axis)
{
    const float len = glm::length(axis);
    if (len < 1e-12f)
        return Identity();
    return glm::angleAxis(deg * Deg2Rad, axis / len);
}

Quat Euler(float xDeg, float yDeg, float zDeg)
{
    return AngleAxis(yDeg, Up) * AngleAxis(xDeg, Right) * AngleAxis(zDeg, Forward);
}

static float Wrap360(double deg)
{
    double r = std::fmod(deg, 360.0);
    if (r < 0)
        r += 360.0;
    // A value just below 360 may round to 360 as a float.
    const float f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;
}

Vec3 EulerAngles(const Quat& qIn)
{
    // In double, normalisation included: close to straight up or down, y and z come from small matrix
    // entries that the float rounding of a not quite unit quaternion would swamp.
    const glm::dquat qd(qIn.w, qIn.x, qIn.y, qIn.z);
    const double len = glm::length(qd);
    if (!(len > 1e-30) || !std::isfinite(len))
        return {0, 0, 0};
    const glm::dmat3 m = glm::mat3_cast(qd / len);
    // glm is column-major: element (row r, column c) is m[c][r]. Rows of Ry * Rx * Rz:
    // row 1 is (cos x sin z, cos x cos z, -sin x).
    const double sx = -m[2][1];
    const double cx = std::hypot(m[0][1], m[1][1]);
    const double x = std::atan2(sx, cx);
    double y, z;
    if (cx > 1e-7) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: z and y turn about the same axis, so give it all to y.
        // With z = 0 the first column is (cos y, 0, -sin y) whatever x is.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    return {Wrap360(x * toDeg), Wrap360(y * toDeg), Wrap360(z * toDeg)};
}

Quat LookRotation(Vec3 forward, Vec3 up)
{
    const float len = glm::length(forward);
    if (len < 1e-9f)
        return Identity();
    const Vec3 z = forward / len;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Forward is parallel to up. Prefer the world's up; looking straight up or down, keep right as
        // +x so the result is a pure pitch (as from tipping the head), not an upside-down view.
        x = glm::cross(Up, z);
        if (glm::length(x) < 1e-6f)
            x = Right;
    }
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return Normalized(glm::quat_cast(m));
}

Quat FromToRotation(Vec3 from, Vec3 to)
{
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-9f || lt < 1e-9f)
        return Identity();
    const Vec3 a = from / lf, b = to / lt;
    // The angle from atan2 stays exact near 0 and near 180 degrees, where acos(dot) or 1 + dot lose it.
    const Vec3 c = glm::cross(a, b);
    const float s = glm::length(c);
    const float d = glm::dot(a, b);
    if (s < 1e-7f) {
        if (d > 0)
            return Identity();
        // Opposite directions: half a turn about any axis perpendicular to them.
        Vec3 axis = glm::cross(Right, a);
        if (glm::length(axis) < 1e-6f)
            axis = glm::cross(Up, a);
        return glm::angleAxis(Pi, glm::normalize(axis));
    }
    return glm::angleAxis(std::atan2(s, d), c / s);
}

Quat Normalized(const Quat& q)
{
    // In double so that very large or very small components neither overflow nor vanish.
    const double len = std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (!(len > 1e-30) || !std::isfinite(len))
        return Identity();
    return Quat(float(q.w / len), float(q.x / len), float(q.y / len), float(q.z / len));
}

Quat SlerpUnclamped(const Quat& a, const Quat& bIn, float t)
{
    Quat b = bIn;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0) {
        b = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 0.9995f)
        return Normalized(Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
    const float theta = std::acos(std::clamp(cosTheta, -1.0f, 1.0f));
    const float s = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return Normalized(Quat(a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees)
{
    const float angle = Angle(from, to);
    if (angle <= 0.0f)
        return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

float Angle(const Quat& a, const Quat& b)
{
    // Angle of the relative rotation from its vector part and w: exact for small angles too, where
    // acos of a dot product near 1 reads tenths of a degree as zero.
    const Quat r = glm::inverse(Normalized(a)) * Normalized(b);
    const float v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(v, std::fabs(r.w)) * Rad2Deg;
}

float Angle(Vec3 a, Vec3 b)
{
    if (glm::dot(a, a) < 1e-30f || glm::dot(b, b) < 1e-30f)
        return 0.0f;
    return std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)) * Rad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis)
{
    const float unsignedAngle = Angle(from, to);
    const float sign = glm::dot(axis, glm::cross(from, to)) < 0 ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }

float InverseLerp(float a, float b, float v)
{
    if (a == b)
        return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta)
{
    const Vec3 delta = target - current;
    const float dist = glm::length(delta);
    if (dist <= maxDistanceDelta || dist == 0.0f)
        return target;
    return current + delta / dist * maxDistanceDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed)
{
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    const Vec3 originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    const float len = glm::length(change);
    if (len > maxChange)
        change = change / len * maxChange;
    target = current - change;
    const Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    Vec3 output = target + (change + temp) * e;
    if (glm::dot(originalTo - current, output - originalTo) > 0) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : Vec3(0);
    }
    return output;
}

float SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Repeat(float t, float length)
{
    if (length == 0.0f)
        return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t)
{
    return a + DeltaAngle(a, b) * Clamp01(t);
}

bool Approximately(float a, float b)
{
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-38f * 8.0f);
}

int TruncateToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

int RoundHalfToEven(double v)
{
    if (!std::isfinite(v))
        return 0;
    const double r = std::nearbyint(v); // default rounding mode: to nearest, ties to even
    if (r >= 2147483647.0)
        return 2147483647;
    if (r <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(r);
}

namespace {

const std::uint8_t* Permutation()
{
    static std::uint8_t perm[512];
    static const bool ready = [] {
        // Ken Perlin's reference permutation.
        static const std::uint8_t base[256] = {
            151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
            69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
            94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
            171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
            60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
            1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
            164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
            255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
            119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
            19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
            238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
            181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
            222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};
        for (int i = 0; i < 512; ++i)
            perm[i] = base[i & 255];
        return true;
    }();
    (void)ready;
    return perm;
}

float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

float Grad(int hash, float x, float y)
{
    switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}

} // namespace

float PerlinNoise(float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return 0.5f;
    const std::uint8_t* p = Permutation();
    const float fx = std::floor(x), fy = std::floor(y);
    // The lattice repeats every 256 cells; wrap before converting so huge inputs stay defined.
    const int xi = static_cast<int>(std::fmod(std::fmod(fx, 256.0f) + 256.0f, 256.0f));
    const int yi = static_cast<int>(std::fmod(std::fmod(fy, 256.0f) + 256.0f, 256.0f));
    const float xf = x - fx, yf = y - fy;
    const float u = Fade(xf), v = Fade(yf);
    const int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
    const int ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    const float x1 = LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
    const float x2 = LerpUnclamped(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
    return Clamp01((LerpUnclamped(x1, x2, v) + 1.0f) * 0.5f);
}

} // namespace vk::math
