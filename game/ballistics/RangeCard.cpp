#include "ballistics/RangeCard.h"

#include <cmath>

namespace velkaro {

std::vector<RangeCardRow> RangeCard::Build(const BallisticsPrediction& prediction, const Projectile& projectile,
                                           float stepSeconds, int stepYards, int maxYards)
{
    std::vector<RangeCardRow> rows;
    const float bore = glm::length(projectile.Direction);
    if (stepYards <= 0 || !(bore > 0) || !(stepSeconds > 0))
        return rows;
    const vk::Vec3 dir = projectile.Direction / bore;
    const vk::Vec3 origin = projectile.Origin;
    // "Down" is world down seen across the bore; straight up or down there is none, so use world down.
    vk::Vec3 up = vk::math::Up - dir * glm::dot(vk::math::Up, dir);
    up = glm::length(up) > 1e-4f ? glm::normalize(up) : vk::math::Up;
    auto along = [&](vk::Vec3 p) { return glm::dot(p - origin, dir); };

    Kinematics before(projectile);
    float beforeTime = 0;
    size_t next = 0;
    for (int yards = 0; yards <= maxYards; yards += stepYards) {
        const float target = static_cast<float>(yards) * MetersPerYard;
        while (next < prediction.States.size() && along(prediction.States[next].Position) < target) {
            before = prediction.States[next];
            beforeTime = static_cast<float>(next + 1) * stepSeconds;
            ++next;
        }
        float t = 0; // time after `before`
        vk::Vec3 a{0, 0, 0};
        if (along(before.Position) < target) {
            if (next >= prediction.States.size())
                break; // the trajectory ends short of this row
            // The step from `before` ran at the acceleration stored in the state it led to.
            a = prediction.States[next].Acceleration;
            float lo = 0, hi = stepSeconds;
            for (int i = 0; i < 40; ++i) {
                const float mid = 0.5f * (lo + hi);
                const vk::Vec3 p = before.Position + before.Velocity * mid + 0.5f * a * mid * mid;
                (along(p) < target ? lo : hi) = mid;
            }
            t = 0.5f * (lo + hi);
        }
        const vk::Vec3 p = before.Position + before.Velocity * t + 0.5f * a * t * t;
        const vk::Vec3 v = before.Velocity + a * t;
        const vk::Vec3 offBore = p - origin - dir * along(p);
        RangeCardRow row;
        row.yards = yards;
        row.dropCentimeters = -glm::dot(offBore, up) * 100.0f;
        row.speed = glm::length(v);
        row.energy = 0.5f * projectile.ProjectileMass * row.speed * row.speed;
        row.timeOfFlight = beforeTime + t;
        rows.push_back(row);
    }
    return rows;
}

} // namespace velkaro
