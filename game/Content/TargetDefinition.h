#pragma once
// What is shot at and how it scores: a paper bullseye, a steel plate or a watermelon. A data asset
// under "Content/Targets" (fields by these names); the catalog in Content/LevelCatalog owns the loaded
// definitions, and the built-in bullseye and plinking entries are brought to fixed values there
// (Content/BuiltInTargets).
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velkaro {

enum class TargetScoringMode : std::int32_t { RingScore = 0, FlatPoints = 1 };

enum class TargetVisualStyle : std::int32_t { Paper = 0, SteelPlate = 1, Watermelon = 2 };

// The B8 face's ring diameters, X ring outwards, and the paper it is printed on (21 x 24 in, centre
// 54 in above the floor).
inline constexpr float B8XRingDiameterInches = 1.695f;
inline constexpr float B8TenRingDiameterInches = 3.36f;
inline constexpr float B8NineRingDiameterInches = 5.54f;
inline constexpr float B8EightRingDiameterInches = 8.0f;
inline constexpr float B8SevenRingDiameterInches = 11.0f;
inline constexpr float B8SixRingDiameterInches = 14.8f;
inline constexpr float B8FiveRingDiameterInches = 19.68f;
inline constexpr float TargetPaperWidthMeters = 0.5334f;
inline constexpr float TargetPaperHeightMeters = 0.6096f;
inline constexpr float TargetBoardScale = 1.35f;
inline constexpr float TargetCenterHeightMeters = 1.3716f;

// Fresh copies of the bullseye rings: radii in metres from the X ring outwards, and their scores.
std::vector<float> BuildBullseyeRingRadiiMeters();
std::vector<int> BuildBullseyeRingScores();

struct TargetDefinition {
    std::string targetId = "b6";
    std::string displayName = "B6 Bullseye";
    TargetScoringMode scoringMode = TargetScoringMode::RingScore;
    // Points per hit in FlatPoints mode; the base points of a plinking target.
    int flatScore = 10;
    bool countFlatScoreAsX = false;
    bool keepTargetOnHit = true;
    bool showImpactMarks = true;
    bool explodeOnHit = false;
    float explosionScale = 0.35f;
    vk::Color explosionColor{1, 0.34f, 0.16f, 1};
    TargetVisualStyle visualStyle = TargetVisualStyle::Paper;
    std::string textureResourcePath = "Targets/RangeTarget";
    bool generateFallbackTexture = true;
    vk::Color visualColor{0.2f, 0.25f, 0.3f, 1};
    // The users of the sizes below apply their own lower bounds (0.05 m, board 0.1, centre 0.1 m).
    float reactiveRadiusMeters = 0.12f;
    float paperWidthMeters = TargetPaperWidthMeters;
    float paperHeightMeters = TargetPaperHeightMeters;
    float boardScale = TargetBoardScale;
    float centerHeightMeters = TargetCenterHeightMeters;
    std::vector<float> ringRadiiMeters = BuildBullseyeRingRadiiMeters();
    std::vector<int> ringScores = BuildBullseyeRingScores();

    // The target asset at `resourcePath`. Absent when the asset is missing or is not a JSON object
    // (logged); members of the wrong type keep their defaults (logged once).
    static std::shared_ptr<TargetDefinition> Load(const std::string& resourcePath);
};

} // namespace velkaro
