/*
 * Builds a drill from its JSON asset by reading each member over the default already in the
 * struct, then checks the id and bounds the numbers the round depends on.
 */
#include "Content/DrillDefinition.h"

#include "Content/DefinitionFields.h"

#include <nlohmann/json.hpp>

namespace velkaro {

std::shared_ptr<DrillDefinition> DrillDefinition::Load(const std::string& resourcePath)
{
    constexpr const char* Tag = "DrillDefinition";
    const auto doc = LoadDefinitionAsset(resourcePath, Tag);
    if (!doc)
        return nullptr;
    auto drill = std::make_shared<DrillDefinition>();
    DefinitionFields fields(*doc);
    fields.Read("drillId", drill->drillId);
    fields.Read("displayName", drill->displayName);
    fields.Read("description", drill->description);
    fields.Read("levelId", drill->levelId);
    fields.Read("targetId", drill->targetId);
    fields.Read("distanceYards", drill->distanceYards);
    fields.Read("shotCount", drill->shotCount);
    fields.Read("parSeconds", drill->parSeconds);
    fields.Read("scoring", drill->scoring);
    fields.Read("passScore", drill->passScore);
    fields.Read("allShotsWithinPar", drill->allShotsWithinPar);
    fields.Read("minimumShotScore", drill->minimumShotScore);
    // Logged before the id check, so that an id of the wrong type is named in the log even though
    // the drill is then dropped.
    fields.LogRejected(Tag, resourcePath);
    if (drill->drillId.empty())
        return nullptr;
    // A round has at least one shot, and a negative par becomes 0, which means no par.
    drill->shotCount = std::max(drill->shotCount, 1);
    drill->parSeconds = std::max(drill->parSeconds, 0.0f);
    return drill;
}

} // namespace velkaro
