/*
 * Writes the built-in target values into definitions and keeps those definitions in the shared
 * target catalog. The Ensure functions follow one path: look the id up, overwrite the entry found
 * or append a new one, and return the same shared pointer the catalog holds. Because an existing
 * entry is changed in place, whoever already holds it sees the new values. The fallback set is
 * separate: it is built from new objects and returned without touching the catalog.
 */
#include "Content/BuiltInTargets.h"

#include "Content/CatalogConstants.h"
#include "Content/ContentState.h"
#include "Content/LevelCatalog.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {

namespace {

constexpr vk::Color SteelColor{0.76f, 0.78f, 0.82f, 1};

// Holds just what differs from plate to plate; the values common to them are set in
// EnsureTimedPlinkingTargetDefinition. The views point at string literals, so they stay valid for
// the whole run.
struct PlinkingTargetValues {
    std::string_view targetId;
    std::string_view displayName;
    int flatScore;
    float reactiveRadiusMeters;
};

// In the order missing plates are appended to the catalog (the menu uses TimedPlinkingTargetOrder).
constexpr PlinkingTargetValues PlinkingTargets[] = {
    {"plinking_popper", "Popper", 25, 0.12f},
    {"plinking_duel_tree", "Duel Tree", 30, 0.1f},
    {"plinking_steel66", "Steel 66%", 10, 0.08f},
    {"plinking_plate_rack", "Plate Rack", 20, 0.11f},
    {"plinking_hostage_steel", "Hostage Steel", 50, 0.1f},
    {"plinking_steel10inch", "Steel 10 Inch", 20, 0.09f},
    {"plinking_spinning_plate_rack", "Spinning Plate Rack", 30, 0.08f},
    {"plinking_texas_star", "Texas Star", 40, 0.085f},
};

// A flat-points target that needs no paper: what a newly created plinking plate starts from.
std::shared_ptr<TargetDefinition> CreateReactiveTarget(std::string_view targetId, std::string_view displayName)
{
    // The points and the hit radius are not set here, so each caller has to fill them in.
    auto target = std::make_shared<TargetDefinition>();
    target->targetId = std::string(targetId);
    target->displayName = std::string(displayName);
    target->scoringMode = TargetScoringMode::FlatPoints;
    target->visualStyle = TargetVisualStyle::SteelPlate;
    target->keepTargetOnHit = true;
    target->showImpactMarks = false;
    target->explodeOnHit = false;
    target->visualColor = SteelColor;
    target->centerHeightMeters = TargetCenterHeightMeters;
    // Points come from flatScore in this mode, so the target carries no rings, whatever a new
    // definition starts with.
    target->ringRadiiMeters.clear();
    target->ringScores.clear();
    return target;
}

std::shared_ptr<TargetDefinition> CreatePaperBullseye(std::string_view targetId, std::string_view displayName)
{
    auto target = std::make_shared<TargetDefinition>();
    ApplyPaperBullseyeTargetDefaults(*target, targetId, displayName);
    return target;
}

std::shared_ptr<TargetDefinition> EnsurePaperBullseye(std::string_view targetId, std::string_view displayName)
{
    if (auto existing = FindTargetDefinitionById(targetId)) {
        ApplyPaperBullseyeTargetDefaults(*existing, targetId, displayName);
        return existing;
    }
    // The catalog and the caller share this one object, so later changes by either are seen by
    // both.
    auto created = CreatePaperBullseye(targetId, displayName);
    contentState.catalog.availableTargets.push_back(created);
    return created;
}

} // namespace

// Overwrites only the members listed here. On an existing definition the others, such as
// visualColor and reactiveRadiusMeters, keep their values.
void ApplyPaperBullseyeTargetDefaults(TargetDefinition& definition, std::string_view targetId, std::string_view displayName)
{
    definition.targetId = std::string(targetId);
    definition.displayName = std::string(displayName);
    definition.textureResourcePath = "Targets/RangeTarget";
    definition.scoringMode = TargetScoringMode::RingScore;
    definition.flatScore = 10;
    definition.visualStyle = TargetVisualStyle::Paper;
    definition.keepTargetOnHit = true;
    definition.showImpactMarks = true;
    definition.explodeOnHit = false;
    definition.paperWidthMeters = TargetPaperWidthMeters;
    definition.paperHeightMeters = TargetPaperHeightMeters;
    definition.boardScale = TargetBoardScale;
    definition.centerHeightMeters = TargetCenterHeightMeters;
    definition.generateFallbackTexture = true;
    // Both lists are replaced together, so the radii and the scores come from the same built-in
    // set even if an asset had changed one of them.
    definition.ringRadiiMeters = BuildBullseyeRingRadiiMeters();
    definition.ringScores = BuildBullseyeRingScores();
}

// Each call creates new definitions, in the order bullseye, steel, melon; storing them is left to
// the caller.
std::vector<std::shared_ptr<TargetDefinition>> CreateFallbackTargetDefinitions()
{
    auto steel = CreateReactiveTarget("plinking_steel", "Plinking Plate");
    steel->flatScore = 10;
    steel->reactiveRadiusMeters = 0.14f;

    auto melon = CreateReactiveTarget("watermelon", "Watermelon");
    // From here the melon overrides what CreateReactiveTarget set for a steel plate: its look, its
    // colour, and staying in place when hit.
    melon->visualStyle = TargetVisualStyle::Watermelon;
    melon->flatScore = 15;
    melon->keepTargetOnHit = false;
    melon->explodeOnHit = true;
    melon->explosionScale = 0.75f;
    melon->reactiveRadiusMeters = 0.16f;
    melon->visualColor = vk::Color(0.24f, 0.62f, 0.22f, 1);

    return {CreatePaperBullseye(BullseyeTargetId, "B6 Bullseye"), steel, melon};
}

std::shared_ptr<TargetDefinition> EnsureBullseyeTargetDefinition() { return EnsurePaperBullseye(BullseyeTargetId, "B6 Bullseye"); }

std::shared_ptr<TargetDefinition> EnsureCalibrationTargetDefinition()
{
    return EnsurePaperBullseye(CalibrationTargetId, "B8P Bullseye");
}

void EnsureTimedPlinkingTargetDefinitions()
{
    for (const PlinkingTargetValues& plate : PlinkingTargets)
        EnsureTimedPlinkingTargetDefinition(plate.targetId, plate.displayName, plate.flatScore, plate.reactiveRadiusMeters);
}

std::shared_ptr<TargetDefinition> EnsureTimedPlinkingTargetDefinition(std::string_view targetId, std::string_view displayName,
                                                                      int flatScore, float reactiveRadiusMeters)
{
    std::shared_ptr<TargetDefinition> target = FindTargetDefinitionById(targetId);
    // A new entry goes through the assignments below as well, so what it keeps from
    // CreateReactiveTarget is mainly the steel colour and the empty ring lists.
    if (!target) {
        target = CreateReactiveTarget(targetId, displayName);
        contentState.catalog.availableTargets.push_back(target);
    }
    // An asset's own colour survives; everything that decides play is the built-in value.
    target->targetId = std::string(targetId);
    target->displayName = std::string(displayName);
    target->scoringMode = TargetScoringMode::FlatPoints;
    // The lower limits here and on the radius matter for callers with their own numbers: 0 points
    // become 1 and a radius of 0.02 becomes 0.05. The table's smallest values, 10 and 0.08, pass
    // unchanged.
    target->flatScore = std::max(flatScore, 1);
    target->visualStyle = TargetVisualStyle::SteelPlate;
    target->keepTargetOnHit = true;
    target->showImpactMarks = false;
    target->explodeOnHit = false;
    target->centerHeightMeters = TargetCenterHeightMeters;
    target->reactiveRadiusMeters = std::max(reactiveRadiusMeters, 0.05f);
    return target;
}

// Not a plain getter: each call writes the built-in values again and may append to the catalog, so
// changes made to the entry in between are lost.
std::shared_ptr<TargetDefinition> GetBullseyePaperTargetDefinition() { return EnsureBullseyeTargetDefinition(); }

std::shared_ptr<TargetDefinition> GetCalibrationTargetDefinition() { return EnsureCalibrationTargetDefinition(); }

} // namespace velkaro::RuntimeBootstrap
