/*
 * Supplies the built-in bullseye rings and loads target definitions from JSON assets. A new
 * TargetDefinition already carries those rings, the paper size and the other defaults, and the
 * loader then overwrites them member by member.
 */
#include "Content/TargetDefinition.h"

#include "Content/DefinitionFields.h"

#include <nlohmann/json.hpp>

namespace velkaro {

std::vector<float> BuildBullseyeRingRadiiMeters()
{
    constexpr float InchesToMeters = 0.0254f;
    std::vector<float> radii;
    // The order, X ring outwards, must match BuildBullseyeRingScores entry for entry. Halving and
    // converting turns the 1.695 in X ring into a radius of about 0.0215 m and the 19.68 in five
    // ring into about 0.25 m.
    for (float diameter : {B8XRingDiameterInches, B8TenRingDiameterInches, B8NineRingDiameterInches,
                           B8EightRingDiameterInches, B8SevenRingDiameterInches, B8SixRingDiameterInches,
                           B8FiveRingDiameterInches})
        radii.push_back(diameter * 0.5f * InchesToMeters);
    return radii;
}

// Seven scores for the seven radii. The X ring and the ten ring both give 10, so the score alone
// does not tell an X from a ten.
std::vector<int> BuildBullseyeRingScores() { return {10, 10, 9, 8, 7, 6, 5}; }

std::shared_ptr<TargetDefinition> TargetDefinition::Load(const std::string& resourcePath)
{
    constexpr const char* Tag = "TargetDefinition";
    const auto doc = LoadDefinitionAsset(resourcePath, Tag);
    if (!doc)
        return nullptr;
    auto target = std::make_shared<TargetDefinition>();
    DefinitionFields fields(*doc);
    fields.Read("targetId", target->targetId);
    fields.Read("displayName", target->displayName);
    // Names are listed in the enumerators' numeric order, starting at 0, as they are for
    // visualStyle below; a new enumerator needs its name at the matching place.
    fields.ReadEnum("scoringMode", target->scoringMode, {"RingScore", "FlatPoints"});
    fields.Read("flatScore", target->flatScore);
    fields.Read("countFlatScoreAsX", target->countFlatScoreAsX);
    fields.Read("keepTargetOnHit", target->keepTargetOnHit);
    fields.Read("showImpactMarks", target->showImpactMarks);
    fields.Read("explodeOnHit", target->explodeOnHit);
    fields.Read("explosionScale", target->explosionScale);
    fields.Read("explosionColor", target->explosionColor);
    fields.ReadEnum("visualStyle", target->visualStyle, {"Paper", "SteelPlate", "Watermelon"});
    fields.Read("textureResourcePath", target->textureResourcePath);
    fields.Read("generateFallbackTexture", target->generateFallbackTexture);
    fields.Read("visualColor", target->visualColor);
    fields.Read("reactiveRadiusMeters", target->reactiveRadiusMeters);
    fields.Read("paperWidthMeters", target->paperWidthMeters);
    fields.Read("paperHeightMeters", target->paperHeightMeters);
    fields.Read("boardScale", target->boardScale);
    fields.Read("centerHeightMeters", target->centerHeightMeters);
    // Radii and scores pair up by position, so an asset that changes the rings should give both
    // lists, equally long and in the same order.
    fields.Read("ringRadiiMeters", target->ringRadiiMeters);
    fields.Read("ringScores", target->ringScores);
    fields.LogRejected(Tag, resourcePath);
    return target;
}

} // namespace velkaro
