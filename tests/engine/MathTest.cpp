/*
 * Pins down the conventions of the math functions: a left-handed world, angles in degrees, and
 * quaternions whose two signs mean the same rotation. Where the sign could differ, rotations are
 * compared by the angle between them or by where they send a direction. The tests lean on each
 * other's functions: Euler supplies the expected rotations for reading back, slerp and angles, so
 * a wrong convention there shows up in several tests at once. Smoothing is checked against an
 * exact formula, and rounding and noise are also fed NaN and infinity.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace vk {
namespace {

using namespace vk::math;

// Compares each component on its own. A tolerance of 0 asks for exact equality, and a NaN
// component fails the check.
void ExpectVecNear(Vec3 actual, Vec3 expected, float tol, const char* what = "")
{
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// Angles in [0, 360) compared modulo a full turn.
void ExpectAngleNear(float actual, float expected, float tol, const char* what = "")
{
    // The wrapped difference lets 359.9999 match 0, and lets a caller pass a negative expected
    // angle such as -89 for 271. The two range checks are separate, because a result of 360 or -1
    // would pass the wrapped comparison.
    EXPECT_NEAR(DeltaAngle(expected, actual), 0.0f, tol) << what << ": " << actual << " vs " << expected;
    EXPECT_GE(actual, 0.0f) << what;
    EXPECT_LT(actual, 360.0f) << what;
}

TEST(MathEulerTest, AppliesZThenXThenYInTheLeftHandedWorld)
{
    // In the row {90, 90, 0}, turning about x first tips forward to straight down, and the turn
    // about y then leaves it there. With y first, forward would become right, and the turn about x
    // would leave it at right.
    struct Case {
        Vec3 euler, input, expected;
        const char* what;
    } cases[] = {
        {{0, 90, 0}, Forward, Right, "+90 about y turns forward to the right"},
        {{90, 0, 0}, Forward, -Up, "positive x tips forward downwards"},
        {{0, 0, 90}, Right, Up, "positive z rolls right to up"},
        {{30, 0, 0}, Forward, {0, -0.5f, std::sqrt(3.0f) / 2}, "30 deg down"},
        // Each of these would land elsewhere if the order were not z, x, y.
        {{90, 90, 0}, Forward, -Up, "x before y"},
        {{0, 90, 90}, Right, Up, "z before y"},
        {{90, 0, 90}, Right, Forward, "z before x"},
    };
    for (const Case& c : cases)
        ExpectVecNear(Euler(c.euler) * c.input, c.expected, 1e-5f, c.what);
}

TEST(MathEulerTest, ReadsBackInZeroTo360)
{
    // At a pitch of exactly 90 or -90 only one combination of y and z is left, and z reads as 0.
    // Looking down it is y - z, so 30 and 20 give 10; looking up it is y + z, so they give 50.
    struct Case {
        Vec3 euler, expected;
    } cases[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{0, 370, 0}, {0, 10, 0}},
        {{0, -0.0001f, 0}, {0, 359.9999f, 0}},
        {{120, 0, 0}, {60, 180, 180}}, // past vertical: the same rotation with pitch in [-90, 90]
        {{45, 180, 0}, {45, 180, 0}},
        {{90, 30, 0}, {90, 30, 0}},
        {{-90, 30, 0}, {270, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},  // straight down: y and z turn about one axis, it all goes to y
        {{-90, 30, 20}, {270, 50, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 e = EulerAngles(Euler(c.euler));
        ExpectAngleNear(e.x, c.expected.x, 2e-3f, "x");
        ExpectAngleNear(e.y, c.expected.y, 2e-3f, "y");
        ExpectAngleNear(e.z, c.expected.z, 2e-3f, "z");
        // Besides the three numbers, the angles read back must build the same rotation again.
        EXPECT_LT(Angle(Euler(e), Euler(c.euler)), 2e-3f) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
}

TEST(MathEulerTest, ReadBackNearStraightUpOrDownRebuildsTheRotation)
{
    for (float pitch : {89.0f, 89.9f, 89.99f, 89.999f, 90.0f, -89.0f, -89.9f, -89.99f, -89.999f, -90.0f}) {
        // The pairs for y and z are not compared after the round trip. Close to the pole they can
        // trade against each other with hardly any change in the rotation, so only the rebuilt
        // rotation and the pitch are held to a tolerance.
        for (Vec3 yz : {Vec3(0, 30, 20), Vec3(0, 200, -45), Vec3(0, 0, 0)}) {
            const Quat q = Euler(pitch, yz.y, yz.z);
            const Vec3 e = EulerAngles(q);
            EXPECT_LT(Angle(Euler(e), q), 0.01f) << "pitch " << pitch << " y " << yz.y << " z " << yz.z;
            ExpectAngleNear(e.x, pitch, 0.01f, "pitch reads back");
            // The direction looked at is what aiming depends on.
            ExpectVecNear(Euler(e) * Forward, q * Forward, 1e-4f, "forward");
        }
    }
}

TEST(MathLookRotationTest, BuildsForwardAndUp)
{
    // Forward and up need not have unit length or be perpendicular, as {0, -1, 1} with Up shows:
    // it gives a pitch of 45 down. With Forward and Right as up, the top of the view rolls from up
    // to right, which is -90 about z and reads as 270.
    struct Case {
        Vec3 forward, up, expectedEuler;
    } cases[] = {
        {Forward, Up, {0, 0, 0}},
        {Right, Up, {0, 90, 0}},
        {-Right, Up, {0, 270, 0}},
        {-Forward, Up, {0, 180, 0}},
        {{0, -1, 1}, Up, {45, 0, 0}},
        {{0, 2, 0}, Up, {270, 0, 0}}, // straight up: a pure pitch, not an upside-down view
        {{0, -1, 0}, Up, {90, 0, 0}},
        {Forward, Right, {0, 0, 270}},
        {{1, 0, 1}, {0, 5, 0}, {0, 45, 0}},
    };
    for (const Case& c : cases) {
        const Quat q = LookRotation(c.forward, c.up);
        ExpectVecNear(q * Forward, glm::normalize(c.forward), 1e-5f, "forward");
        const Vec3 e = EulerAngles(q);
        ExpectAngleNear(e.x, c.expectedEuler.x, 1e-3f, "x");
        ExpectAngleNear(e.y, c.expectedEuler.y, 1e-3f, "y");
        ExpectAngleNear(e.z, c.expectedEuler.z, 1e-3f, "z");
    }
    ExpectVecNear(LookRotation({0, 1, 0}) * Up, -Forward, 1e-5f, "looking up, the top of the view faces back");
    // The tolerance of 0 demands the exact identity for a zero direction, not something close to
    // it.
    ExpectVecNear(LookRotation({0, 0, 0}) * Forward, Forward, 0, "no direction gives identity");
}

TEST(MathFromToRotationTest, TurnsOneDirectionOntoAnother)
{
    const float e = 0.001f;
    // Opposite directions have no single shortest axis, so the table names no expected rotation.
    // It is enough that the result lands on the target and turns by the angle between the two, 180
    // for those rows. The inputs have different lengths, and only their directions count.
    struct Case {
        Vec3 from, to;
    } cases[] = {
        {Forward, Right},           {Right, Up},  {{1, 2, 3}, {-3, 0.5f, 2}}, {Forward, Forward * 3.0f},
        {Forward, -Forward},        {Right, -Right}, {Up, -Up}, {{1, 1, 0}, {-2, -2, 0}},
        {Forward, {std::sin(e), 0, -std::cos(e)}}, // nearly opposite
        {Forward, {std::sin(e), 0, std::cos(e)}},  // nearly the same
    };
    for (const Case& c : cases) {
        const Quat q = FromToRotation(c.from, c.to);
        ExpectVecNear(q * glm::normalize(c.from), glm::normalize(c.to), 2e-6f, "lands on the target direction");
        EXPECT_NEAR(Angle(q, Identity()), Angle(c.from, c.to), 1e-3f) << "turns by the shortest angle";
    }
    EXPECT_LT(Angle(FromToRotation(Forward, Right), Euler(0, 90, 0)), 1e-4f);
    EXPECT_EQ(FromToRotation({0, 0, 0}, Right), Identity());
}

TEST(MathSlerpTest, FollowsTheShortArcAndClampsT)
{
    const Quat a = Identity();
    const Quat b = Euler(0, 90, 0);
    // Turning 270 about y is the same as turning -90, so halfway along the short arc is -45, not
    // 135. The row with -b checks that the sign of the quaternion does not send the path the long
    // way round.
    struct Case {
        Quat from, to;
        float t;
        Quat expected;
        const char* what;
    } cases[] = {
        {a, b, 0.5f, Euler(0, 45, 0), "halfway"},
        {a, b, 0.25f, Euler(0, 22.5f, 0), "quarter"},
        {a, -b, 0.5f, Euler(0, 45, 0), "the negated quaternion is the same rotation"},
        {a, Euler(0, 270, 0), 0.5f, Euler(0, -45, 0), "the short way round"},
        {a, b, -1.0f, a, "t below 0 clamps"},
        {a, b, 2.0f, b, "t above 1 clamps"},
        {b, b, 0.3f, b, "equal ends"},
    };
    for (const Case& c : cases)
        EXPECT_LT(Angle(Slerp(c.from, c.to, c.t), c.expected), 1e-3f) << c.what;
    // Without the clamp, t = 2 carries the 90 degree turn on to twice its size.
    EXPECT_LT(Angle(SlerpUnclamped(a, b, 2.0f), Euler(0, 180, 0)), 1e-3f);
}

TEST(MathAngleTest, MeasuresRotationsAndDirections)
{
    EXPECT_NEAR(Angle(Euler(0, 90, 0), Identity()), 90, 1e-4f);
    EXPECT_NEAR(Angle(Euler(0, 270, 0), Identity()), 90, 1e-4f);
    EXPECT_NEAR(Angle(Euler(0, 180, 0), Identity()), 180, 1e-4f);
    // A quaternion and its negation are the same rotation, so the angle between them is 0.
    EXPECT_NEAR(Angle(Euler(30, 0, 0), -Euler(30, 0, 0)), 0, 1e-4f);
    // Small angles matter for aim settling; they must not read as zero.
    EXPECT_NEAR(Angle(Euler(0.1f, 0, 0), Identity()), 0.1f, 1e-4f);
    // Half of 0.01 degrees has a cosine of about 1 - 4e-9, which rounds to 1 in a float. An angle
    // taken from the cosine alone would therefore be 0.
    EXPECT_NEAR(Angle(Euler(0, 0.01f, 0), Identity()), 0.01f, 1e-4f);

    EXPECT_NEAR(Angle(Right, Up), 90, 1e-5f);
    EXPECT_NEAR(Angle(Right, -Right), 180, 1e-5f);
    EXPECT_NEAR(Angle({2, 0, 0}, {1, 1, 0}), 45, 1e-5f);
    // For so small a slope the angle in radians is practically the slope itself, 1e-4, which is
    // then turned into degrees.
    EXPECT_NEAR(Angle(Right, {1, 1e-4f, 0}), 1e-4f * Rad2Deg, 1e-6f);
    EXPECT_EQ(Angle({0, 0, 0}, Right), 0.0f);
    // The sign follows the turn about the given axis, and agrees with Euler, where +90 about y
    // takes forward to right. Swapping the two directions flips it.
    EXPECT_NEAR(SignedAngle(Forward, Right, Up), 90, 1e-5f);
    EXPECT_NEAR(SignedAngle(Right, Forward, Up), -90, 1e-5f);
}

TEST(MathSmoothDampTest, FollowsTheCriticallyDampedSpring)
{
    // x(t) = target + (d0 + (v0 + w d0) t) e^(-w t), w = 2 / smoothTime, d0 = start - target.
    struct Case {
        float start, target, v0, smoothTime;
    } cases[] = {{10, 0, 0, 0.3f}, {-5, 5, 0, 0.5f}, {0, 1, 4, 0.2f}, {3, 3.5f, -1, 1.0f}};
    const float dt = 1.0f / 60.0f;
    for (const Case& c : cases) {
        float x = c.start, v = c.v0;
        // In the first row w is about 6.67 and d0 is 10. After 0.3 seconds the exact distance left
        // is (10 + 20) * e^-2, about 4.06.
        const double w = 2.0 / c.smoothTime, d0 = c.start - c.target;
        for (int i = 1; i <= 180; ++i) {
            // SmoothDamp updates v through its argument, so the same variable must go back in on
            // the next call. The spring's state is x and v together.
            x = SmoothDamp(x, c.target, v, c.smoothTime, dt);
            const double t = i * dt;
            const double exact = c.target + (d0 + (c.v0 + w * d0) * t) * std::exp(-w * t);
            // The allowed error is one percent of the starting distance, with a small constant for
            // float rounding.
            ASSERT_NEAR(x, exact, 0.01 * std::fabs(d0) + 1e-4) << "start " << c.start << " step " << i;
        }
    }
}

TEST(MathSmoothDampTest, ConvergesWithoutOvershoot)
{
    // The largest dt is twice the smoothing time, so a single step covers nearly the whole
    // movement. Overshoot has to be ruled out there too, and with a starting speed of 50 towards
    // the target.
    for (float dt : {1.0f / 60.0f, 0.1f, 0.5f}) {
        for (float v0 : {0.0f, 50.0f}) {
            float x = 0, v = v0;
            for (int i = 0; i < 400; ++i) {
                x = SmoothDamp(x, 2.0f, v, 0.25f, dt);
                ASSERT_LE(x, 2.0f) << "dt " << dt << " v0 " << v0 << " step " << i;
            }
            EXPECT_NEAR(x, 2.0f, 1e-3f);
        }
    }
    // At a speed of 100, a step of 0.1 seconds could carry the value far past 1. It is set to the
    // target exactly and the speed is cleared, so the next call does not start moving again.
    float v = 100;
    EXPECT_EQ(SmoothDamp(0.0f, 1.0f, v, 0.3f, 0.1f), 1.0f) << "a fast approach stops on the target";
    EXPECT_EQ(v, 0.0f);

    Vec3 vv{0, 0, 0}, p{0, 0, 0};
    const Vec3 target{3, -4, 0};
    for (int i = 0; i < 300; ++i) {
        p = SmoothDamp(p, target, vv, 0.2f, 1.0f / 30.0f);
        // The dot product is 25 at the start (3 * 3 + 4 * 4), 0 at the target and negative beyond
        // it. The upper bound also rules out moving backwards from the start.
        ASSERT_LE(glm::dot(target - p, target), 25.0f + 1e-3f) << "does not pass the target";
        ASSERT_GE(glm::dot(target - p, target), -1e-3f);
    }
    ExpectVecNear(p, target, 1e-3f);
}

TEST(MathMoveTowardsTest, StepsWithoutPassingTheTarget)
{
    struct Case {
        float current, target, maxDelta, expected;
    } cases[] = {{0, 10, 3, 3}, {0, 2, 3, 2}, {10, 0, 3, 7}, {5, 5, 1, 5}, {-1, -4, 1, -2}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected) << c.current << "->" << c.target;
    // The distance is 5, so a step of 2.5 goes halfway along the straight line. The limit applies
    // to the length of the step, not to each component.
    ExpectVecNear(MoveTowards(Vec3(0), Vec3(3, 4, 0), 2.5f), {1.5f, 2, 0}, 1e-6f);
    ExpectVecNear(MoveTowards(Vec3(0), Vec3(3, 4, 0), 10), {3, 4, 0}, 0);
}

TEST(MathDeltaAngleTest, GivesTheShortestSignedDifference)
{
    // Results lie above -180 and up to 180 inclusive, so an exact half turn reads as 180 from
    // either side: 0 to -180 gives 180, while 0 to 181 gives -179. Whole turns drop out, as in 720
    // to 45.
    struct Case {
        float current, target, expected;
    } cases[] = {{0, 90, 90},   {90, 0, -90},  {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
                 {0, -180, 180}, {0, 540, 180}, {720, 45, 45}, {-10, 10, 20},  {0, 181, -179}};
    for (const Case& c : cases)
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << "->" << c.target;
}

TEST(MathRoundHalfToEvenTest, RoundsHalvesToTheEvenNeighbour)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Values beyond the int range stop at its ends, but infinity gives 0 like NaN, although the
    // finite 1e300 gives INT_MAX. The tie 2147483646.5 goes down to the even neighbour and so
    // stays within range.
    struct Case {
        double v;
        int expected;
    } cases[] = {{7.5, 8},
                 {6.5, 6},
                 {-2.5, -2},
                 {-3.5, -4},
                 {0.5, 0},
                 {-0.5, 0},
                 {1.5, 2},
                 {2.4999999, 2},
                 {2.5000001, 3},
                 {-7.6, -8},
                 {2147483646.5, 2147483646},
                 {2147483647.0, INT_MAX},
                 {1e10, INT_MAX},
                 {-1e10, INT_MIN},
                 {-2147483648.4, INT_MIN},
                 {1e300, INT_MAX},
                 {nan, 0},
                 {std::numeric_limits<double>::infinity(), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfToEven(c.v), c.expected) << c.v;
}

TEST(MathPerlinNoiseTest, StaysInRangeAndRepeats)
{
    // The steps 0.37 and 0.29 put the samples mostly between lattice points, where the noise can
    // leave its middle value. Negative coordinates are covered as well.
    std::vector<float> samples;
    for (float x = -40.0f; x < 40.0f; x += 0.37f)
        for (float y = -3.0f; y < 3.0f; y += 0.29f) {
            const float n = PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            ASSERT_EQ(n, PerlinNoise(x, y)) << "repeatable";
            samples.push_back(n);
        }
    const auto [lo, hi] = std::minmax_element(samples.begin(), samples.end());
    EXPECT_LT(*lo, 0.3f) << "the noise actually varies";
    EXPECT_GT(*hi, 0.7f);
    EXPECT_FLOAT_EQ(PerlinNoise(3, 7), 0.5f) << "lattice points sit at the middle";
    EXPECT_NE(PerlinNoise(0.3f, 0.7f), PerlinNoise(0.31f, 0.7f));
    for (float extreme : {1e20f, -1e20f, 3e9f, std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()}) {
        const float n = PerlinNoise(extreme, 0.5f);
        // Comparisons with NaN are false, so a NaN result fails here too. The inputs include 3e9,
        // which is past the int range.
        EXPECT_TRUE(n >= 0.0f && n <= 1.0f) << extreme;
    }
}

} // namespace
} // namespace vk
