#include "Training/CoachingAdvice.h"

#include "Training/AimTraceMetrics.h"

#include <algorithm>
#include <array>

namespace velkaro::CoachingAdvice {
namespace {

// Movement over the last 0.1 s that reads as the press disturbing the gun, and movement small enough
// to call the press clean, in milliradians seen from the firing point.
constexpr float DisturbedMrad = 0.3f;
constexpr float StillMrad = 0.1f;

struct Fault {
    std::array<int, 2> clock;
    const char* where;
    const char* cause;
};

// The classic reading of a right-handed shooter's error chart, by where the press drove the point.
constexpr std::array<Fault, 7> Faults{{
    {{6, 6}, "low", "pushing the muzzle down in anticipation of recoil"},
    {{7, 8}, "low and left", "jerking the trigger or tightening the grip as the shot breaks"},
    {{9, 9}, "left", "too little finger on the trigger, so the press pushes the muzzle left"},
    {{10, 11}, "high and left", "breaking the wrist up in anticipation of recoil"},
    {{12, 1}, "high", "heeling: the heel of the hand pushes the muzzle up before the break"},
    {{2, 3}, "right", "thumbing: the thumb squeezes the muzzle right as the shot breaks"},
    {{4, 5}, "low and right", "too much finger on the trigger, so the press pulls the muzzle right"},
}};

} // namespace

std::string BuildCoachingLine(const std::vector<ShotRecord>& shots, float distanceMeters)
{
    const float distance = std::max(distanceMeters, 1.0f);
    int traced = 0, still = 0;
    std::array<int, Faults.size()> counts{};
    for (const ShotRecord& shot : shots) {
        // A shot broken while the gun still came back from the one before says nothing about the press.
        const bool recovering = &shot != &shots.front() && shot.splitSeconds < AimTraceMetrics::HoldWindowSeconds;
        if (shot.breakIndex < 0 || recovering)
            continue;
        ++traced;
        const float mrad = shot.breakMoveMeters / distance * 1000.0f;
        if (mrad <= StillMrad)
            ++still;
        if (mrad < DisturbedMrad)
            continue;
        const int clock = AimTraceMetrics::ClockPosition(shot.breakMoveDirection);
        for (std::size_t i = 0; i < Faults.size(); ++i)
            if (clock == Faults[i].clock[0] || clock == Faults[i].clock[1])
                ++counts[i];
    }
    if (traced < MinimumShots)
        return "";
    const auto most = [traced](int n) { return n * 2 > traced; };
    const auto best = std::max_element(counts.begin(), counts.end());
    const auto of = [traced](int n) { return std::to_string(n) + " of " + std::to_string(traced); };
    if (most(*best)) {
        const Fault& fault = Faults[static_cast<std::size_t>(best - counts.begin())];
        return std::string("Most shots (") + of(*best) + ") moved " + fault.where + " at the break: " + fault.cause + ".";
    }
    if (most(still))
        return "Clean presses: the sights stayed still through the break on " + of(still) + " shots.";
    return "";
}

} // namespace velkaro::CoachingAdvice
