// The coaching line reads the series, never one shot: a pattern needs most shots of at least five.
#include "Training/CoachingAdvice.h"

#include <gtest/gtest.h>

namespace velkaro::test {
namespace {

constexpr float Distance = 22.86f; // 25 yd: 0.3 mrad is 6.9 mm

// A traced shot whose point moved `mm` millimetres in direction (x, y) over the last 0.1 s.
ShotRecord Moved(float mm, vk::Vec2 direction)
{
    ShotRecord s;
    s.trace = {{-0.1f, {0, 0}}, {0, {0, 0}}};
    s.breakIndex = 1;
    s.breakMoveMeters = mm / 1000.0f;
    s.breakMoveDirection = glm::normalize(direction);
    s.splitSeconds = 1.5f;
    return s;
}

std::vector<ShotRecord> Series(std::initializer_list<std::pair<int, ShotRecord>> groups)
{
    std::vector<ShotRecord> out;
    for (const auto& [count, shot] : groups)
        out.insert(out.end(), static_cast<std::size_t>(count), shot);
    return out;
}

TEST(CoachingAdvice, NeedsMostShotsOfAtLeastFive)
{
    const ShotRecord low = Moved(12, {0, -1});
    const ShotRecord right = Moved(12, {1, 0.1f});
    const ShotRecord still = Moved(1, {0, -1});
    ShotRecord untraced;
    struct Case {
        const char* name;
        std::vector<ShotRecord> shots;
        std::string expected;
    } cases[] = {
        {"five low", Series({{5, low}}),
         "Most shots (5 of 5) moved low at the break: pushing the muzzle down in anticipation of recoil."},
        {"four low are too few", Series({{4, low}}), ""},
        {"three low of five is most", Series({{3, low}, {2, right}}),
         "Most shots (3 of 5) moved low at the break: pushing the muzzle down in anticipation of recoil."},
        {"three of six is not most", Series({{3, low}, {3, right}}), ""},
        {"small movements are no fault", Series({{5, Moved(5, {0, -1})}}), ""},
        {"shots without a trace do not count", Series({{4, low}, {3, untraced}}), ""},
        {"still presses", Series({{4, still}, {1, right}}),
         "Clean presses: the sights stayed still through the break on 4 of 5 shots."},
        {"shots in the last one's recoil are not read", [&] {
             auto shots = Series({{6, low}});
             for (std::size_t i = 1; i < 3; ++i)
                 shots[i].splitSeconds = 0.3f;
             return shots;
         }(), ""},
        {"thumbing", Series({{5, right}}), "Most shots (5 of 5) moved right at the break: thumbing: the thumb squeezes the muzzle right as the shot breaks."},
        {"low left", Series({{5, Moved(20, {-1, -1})}}),
         "Most shots (5 of 5) moved low and left at the break: jerking the trigger or tightening the grip as the shot breaks."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoachingAdvice::BuildCoachingLine(c.shots, Distance), c.expected) << c.name;
}

TEST(CoachingAdvice, ThresholdsAreAngles)
{
    // 12 mm is a fault at 25 yd but no more than a tremor at 50 yd.
    const auto shots = Series({{5, Moved(12, {0, -1})}});
    EXPECT_NE(CoachingAdvice::BuildCoachingLine(shots, Distance), "");
    EXPECT_EQ(CoachingAdvice::BuildCoachingLine(shots, 45.72f), "");
}

} // namespace
} // namespace velkaro::test
