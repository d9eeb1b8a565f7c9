/*
 * Computes standing places and point values for two kinds of course. For chosen units it splits
 * the entries by row, spreads one angle per unit over the row's arc and turns angle and radius
 * into a floor position. For generated plates it makes a distance plan in yards, then tries random
 * places near each planned depth against the plates already accepted, taking a computed place when
 * the tries run out. Plan and tries draw from the same shared generator, so the order of draws
 * decides the layout.
 */
#include "Range/PlinkingCourseLayout.h"

#include "Content/ContentState.h"
#include "Content/GameConstants.h"
#include "Content/RoundRules.h"
#include "Content/TargetDefinition.h"
#include "Range/PlinkingScoring.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace velkaro::RuntimeBootstrap {

namespace {

constexpr float DegToRad = 3.14159265358979f / 180.0f;
constexpr int SpawnAttempts = 48;
// The first fallback targets: two close, a middle pair and one far one.
constexpr float FixedPlanYards[] = {15, 15, 25, 30, 30, 50};

// Distance from the firing plane, never so small that the angular test divides by almost nothing.
float SightDistance(const vk::Vec3& p) { return std::max(p.z - FiringPointZ, 0.5f); }

} // namespace

std::vector<float> GetTimedPlinkingArcAngles(int count, float outerAngleDegrees)
{
    if (count <= 0)
        return {};
    if (count == 1)
        return {0.0f};
    std::vector<float> angles(static_cast<size_t>(count));
    // Dividing by count - 1 puts the last angle on the outer edge, which is why a count of 1 must
    // have returned before. Three units with an outer angle of 16 get -16, 0 and 16.
    for (int i = 0; i < count; ++i)
        angles[static_cast<size_t>(i)] =
            2 * outerAngleDegrees * static_cast<float>(i) / static_cast<float>(count - 1) - outerAngleDegrees;
    return angles;
}

float GetClampedCourseDistanceMeters(float distance)
{
    return std::clamp(distance, MinCourseDistanceMeters, MaxCourseDistanceMeters);
}

vk::Vec3 BuildTimedPlinkingArcWorldPosition(float laneCenterX, float distanceMeters, float angleDegrees)
{
    const float d = GetClampedCourseDistanceMeters(distanceMeters);
    const float a = angleDegrees * DegToRad;
    // The radius is measured from the lane's centre on the firing plane: 9.144 m at 16 degrees
    // gives about 2.52 m sideways and 8.79 m downrange.
    return {std::sin(a) * d + laneCenterX, 0, std::cos(a) * d + FiringPointZ};
}

std::vector<TimedPlinkingCourseSelection> BuildTimedPlinkingCourseSelections()
{
    return BuildTimedPlinkingCourseSelections(GetSelectedTimedPlinkingTargetSelections());
}

std::vector<TimedPlinkingCourseSelection> BuildTimedPlinkingCourseSelections(
    const std::vector<TimedPlinkingSelectionEntry>& entries)
{
    std::vector<const TimedPlinkingSelectionEntry*> front, back;
    for (const TimedPlinkingSelectionEntry& entry : entries)
        (entry.isBackRow ? back : front).push_back(&entry);
    const std::vector<float> frontAngles =
        GetTimedPlinkingArcAngles(static_cast<int>(front.size()), TimedPlinkingFrontRowOuterAngleDegrees);
    const std::vector<float> backAngles =
        GetTimedPlinkingArcAngles(static_cast<int>(back.size()), TimedPlinkingBackRowOuterAngleDegrees);

    std::vector<TimedPlinkingCourseSelection> selections;
    selections.reserve(entries.size());
    auto add = [&](const TimedPlinkingSelectionEntry& entry, float angle, bool isBackRow) {
        TimedPlinkingCourseSelection s;
        s.definition = entry.definition;
        s.isBackRow = isBackRow;
        s.label = GetTimedPlinkingSelectionLabel(entry.definition.get(), isBackRow);
        s.pointsPerHit = GetTimedPlinkingPointsPerHit(entry.definition.get(), isBackRow);
        // Read before the push, so it equals the slot about to be filled: after two front units
        // the first back unit gets 2. The summaries number their own list as given, so that list
        // must have the same order for hits to reach the right entry.
        s.summaryIndex = static_cast<int>(selections.size());
        s.worldPosition = BuildTimedPlinkingArcWorldPosition(
            GetPlayerLaneCenterX(), isBackRow ? TimedPlinkingBackRowRadiusMeters : TimedPlinkingFrontRowRadiusMeters, angle);
        selections.push_back(std::move(s));
    };
    for (size_t i = 0; i < front.size(); ++i)
        add(*front[i], frontAngles[i], false);
    for (size_t i = 0; i < back.size(); ++i)
        add(*back[i], backAngles[i], true);
    return selections;
}

std::vector<float> BuildTimedPlinkingDistancePlanYards(int targetCount)
{
    if (targetCount <= 0)
        return {};
    const int fixed = std::min(targetCount, static_cast<int>(std::size(FixedPlanYards)));
    std::vector<float> plan(FixedPlanYards, FixedPlanYards + fixed);
    const int further = targetCount - fixed;
    vk::Random& random = vk::Random::Shared();
    for (int k = 0; k < further; ++k) {
        // Dividing by further + 1 keeps the spread strictly between 0 and 20. Three further
        // targets get 5, 10 and 15, so 25, 30 and 35 yards before the random shift of up to 1.2.
        const float spread = 20.0f * static_cast<float>(k + 1) / static_cast<float>(further + 1);
        plan.push_back(std::clamp(20.0f + spread + random.Range(-1.2f, 1.2f), 18.0f, 42.0f));
    }
    return plan;
}

bool IsTimedPlinkingSpawnPositionValid(vk::Vec3 candidate, const std::vector<ReactiveTargetSpawnPoint>& existingPoints,
                                       float diameter)
{
    const float eye = contentState.preferences.playerEyeLevelMeters;
    const float dc = SightDistance(candidate);
    for (const ReactiveTargetSpawnPoint& point : existingPoints) {
        const vk::Vec3& q = point.position;
        const float dq = SightDistance(q);
        // Directions from the eye, as tangents: two plates whose discs overlap there hide each other.
        const float dx = candidate.x / dc - q.x / dq;
        const float dy = (candidate.y - eye) / dc - (q.y - eye) / dq;
        // Each disc counts with 0.62 of its diameter instead of half, plus a fixed gap, so
        // accepted plates show some space between them. Two 0.3 m plates at 10 m and 20 m need
        // 0.0186 + 0.0093 + 0.01 = 0.0379 between their directions. Sideways the eye counts as
        // standing at x = 0.
        const float apart = 0.62f * diameter / dc + 0.62f * diameter / dq + 0.01f;
        if (dx * dx + dy * dy < apart * apart)
            return false;
        // Plates at nearly the same depth must also keep 1.15 diameters between their centres; at
        // larger depth differences the view test alone decides.
        if (std::abs(candidate.z - q.z) < 0.55f * diameter &&
            std::hypot(candidate.x - q.x, candidate.y - q.y) < 1.15f * diameter)
            return false;
    }
    return true;
}

std::vector<ReactiveTargetSpawnPoint> GenerateTimedPlinkingTargetSpawns(int targetCount, float diameter,
                                                                        const TargetDefinition& definition)
{
    if (targetCount <= 0)
        return {};
    const float minDistance =
        std::max(static_cast<float>(GetLevelMinimumDistanceYards()) * YardToMeters, FallbackCourseMinDistanceMeters);
    float maxDistance =
        std::min(static_cast<float>(GetLevelMaximumDistanceYards()) * YardToMeters, FallbackCourseMaxDistanceMeters);
    // std::clamp needs its low bound no higher than its high one, and a short level range can turn
    // them round. With 8 m nearest and 7 m farthest, the farthest becomes 8.5 m.
    if (maxDistance <= minDistance + 0.5f)
        maxDistance = minDistance + 0.5f;

    const float h = definition.centerHeightMeters;
    const float low = std::clamp(h - 0.35f, 0.95f, 1.95f);
    // The lower bound hangs on low, so the band is at least 0.08 m high. A centre height of 0.5 m
    // gives 0.95 to 1.03 m, one of 1.5 m gives 1.15 to 1.9 m.
    const float high = std::clamp(h + 0.4f, low + 0.08f, 2.2f);
    // Inside the side walls with room for the plate.
    const float halfWidth = std::max(6.858f - 0.7f * diameter - 0.12f, 0.35f);

    const std::vector<float> plan = BuildTimedPlinkingDistancePlanYards(targetCount);
    vk::Random& random = vk::Random::Shared();
    std::vector<ReactiveTargetSpawnPoint> points;
    points.reserve(static_cast<size_t>(targetCount));
    for (int i = 0; i < targetCount; ++i) {
        const float d = static_cast<size_t>(i) < plan.size()
                            ? std::clamp(plan[static_cast<size_t>(i)] * YardToMeters, minDistance, maxDistance)
                            : minDistance + (maxDistance - minDistance) *
                                                std::clamp((static_cast<float>(i) + 0.5f) / static_cast<float>(targetCount), 0.0f, 1.0f);
        bool placed = false;
        vk::Vec3 position(0);
        for (int attempt = 0; attempt < SpawnAttempts && !placed; ++attempt) {
            const float jitter = random.Range(-0.45f, 0.45f);
            const float x = random.Range(-halfWidth, halfWidth);
            const float y = random.Range(low, high);
            position = vk::Vec3(x, y, std::clamp(d + jitter, minDistance, maxDistance) + FiringPointZ);
            placed = IsTimedPlinkingSpawnPositionValid(position, points, diameter);
        }
        if (!placed) {
            // A crowded course: alternate sides outwards and stagger the heights instead.
            const float heightStep = std::clamp(static_cast<float>((37 * i) % 100) / 99.0f, 0.0f, 1.0f);
            // Target 7 gets height step 59 / 99 and side step 2 / 6, and its odd index puts it on
            // the right. As 37 shares no factor with 100, the height steps repeat only after 100
            // targets.
            const float sideStep = std::clamp(static_cast<float>(i % 6 + 1) / 6.0f, 0.0f, 1.0f);
            const float x = (halfWidth - 0.12f) * sideStep + 0.12f;
            position = vk::Vec3(i % 2 == 0 ? -x : x, low + (high - low) * heightStep, d + FiringPointZ);
        }
        points.push_back(
            {position, GetTimedPlinkingScoreForDistance(&definition, SightDistance(position), minDistance, maxDistance)});
    }
    // The plan does not rise throughout: its sixth distance is 50 yards and the later ones are
    // nearer. Sorting therefore waits until the last plate is placed, and equal depths keep their
    // placing order.
    std::stable_sort(points.begin(), points.end(),
                     [](const ReactiveTargetSpawnPoint& a, const ReactiveTargetSpawnPoint& b) {
                         return a.position.z < b.position.z;
                     });
    return points;
}

} // namespace velkaro::RuntimeBootstrap
