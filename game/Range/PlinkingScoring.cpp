/*
 * Works out what a steel target is worth and what it is called, and passes score changes to the
 * running scene. Points per hit come from a table of ids with the flat score as fallback, then
 * double for the back row. Points by distance bypass that table and grow from the flat score
 * alone.
 */
#include "Range/PlinkingScoring.h"

#include "Content/IdText.h"
#include "Content/TargetDefinition.h"
#include "Targets/ScoreSystem.h"
#include "engine/core/Math.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace velkaro::RuntimeBootstrap {

namespace {

constexpr std::array<std::pair<std::string_view, int>, 8> BasePointsByTargetId{{
    {"plinking_hostage_steel", 50},
    {"plinking_texas_star", 40},
    {"plinking_duel_tree", 30},
    {"plinking_spinning_plate_rack", 30},
    {"plinking_popper", 25},
    {"plinking_steel10inch", 20},
    {"plinking_plate_rack", 20},
    {"plinking_steel66", 10},
}};

int FlatBasePoints(const TargetDefinition* definition) { return definition ? std::max(definition->flatScore, 1) : 10; }

} // namespace

void ApplyScoreAdjustment(int delta)
{
    vk::Engine* engine = vk::Engine::Current();
    if (delta == 0 || !engine)
        return;
    // Looked up on each call, so no pointer to the score system is kept between calls.
    if (ScoreSystem* score = engine->scene().FindObjectOfType<ScoreSystem>(true))
        score->AddScore(delta);
}

int GetTimedPlinkingBasePoints(const TargetDefinition* definition)
{
    if (!definition)
        return FlatBasePoints(nullptr);
    // A listed id wins over the definition's flat score, so changing flatScore on such a target
    // moves only its points by distance.
    for (const auto& [id, points] : BasePointsByTargetId)
        if (IdsMatch(definition->targetId, id))
            return points;
    return FlatBasePoints(definition);
}

int GetTimedPlinkingPointsPerHit(const TargetDefinition* definition, bool isBackRow)
{
    return GetTimedPlinkingBasePoints(definition) * (isBackRow ? 2 : 1);
}

int GetTimedPlinkingScoreForDistance(const TargetDefinition* definition, float distanceMeters, float minDistanceMeters,
                                     float maxDistanceMeters)
{
    const int base = FlatBasePoints(definition);
    if (maxDistanceMeters <= minDistanceMeters + 0.01f)
        return base;
    const double t = std::clamp((static_cast<double>(distanceMeters) - minDistanceMeters) /
                                    (static_cast<double>(maxDistanceMeters) - minDistanceMeters),
                                0.0, 1.0);
    // With a base of 25 and a range of 10 to 30 m, a plate at 20 m has t = 0.5; the extra 12.5
    // rounds to 12 and the plate is worth 37.
    return base + vk::math::RoundHalfToEven(t * base);
}

std::string GetTimedPlinkingSelectionLabel(const TargetDefinition* definition, bool isBackRow)
{
    std::string label = definition ? TrimText(definition->displayName) : std::string();
    if (label.empty())
        label = "Target";
    return isBackRow ? label + " x2" : label;
}

} // namespace velkaro::RuntimeBootstrap
