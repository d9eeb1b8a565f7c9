/*
 * Turns a JSON level asset into a RangeLevelDefinition. The document is fetched first, then a
 * default-built level is overwritten field by field, and the rejected members are logged in one go
 * at the end. The caller gets a shared pointer, or null when no document could be loaded.
 */
#include "Content/RangeLevelDefinition.h"

#include "Content/DefinitionFields.h"

#include <nlohmann/json.hpp>

namespace velkaro {

std::shared_ptr<RangeLevelDefinition> RangeLevelDefinition::Load(const std::string& resourcePath)
{
    constexpr const char* Tag = "RangeLevelDefinition";
    const auto doc = LoadDefinitionAsset(resourcePath, Tag);
    if (!doc)
        return nullptr;
    // Starting from the struct's initialisers is what gives a rejected member its default: a text
    // value for shotsPerRound leaves it at 10.
    auto level = std::make_shared<RangeLevelDefinition>();
    DefinitionFields fields(*doc);
    fields.Read("levelId", level->levelId);
    fields.Read("displayName", level->displayName);
    fields.ReadEnum("layout", level->layout, {"IndoorRange"});
    // Names follow the enumerators' numeric order, Bullseye 0 and TimedPlinking 1; keep both in
    // step.
    fields.ReadEnum("gameMode", level->gameMode, {"Bullseye", "TimedPlinking"});
    fields.Read("defaultDistanceYards", level->defaultDistanceYards);
    fields.Read("minimumDistanceYards", level->minimumDistanceYards);
    fields.Read("maximumDistanceYards", level->maximumDistanceYards);
    fields.Read("lockDistanceToDefault", level->lockDistanceToDefault);
    fields.Read("lockTargetSelection", level->lockTargetSelection);
    fields.Read("allowedTargetIds", level->allowedTargetIds);
    fields.Read("defaultTargetId", level->defaultTargetId);
    fields.Read("shotsPerRound", level->shotsPerRound);
    fields.Read("timeLimitSeconds", level->timeLimitSeconds);
    fields.Read("defaultTargetCount", level->defaultTargetCount);
    fields.Read("minimumTargetCount", level->minimumTargetCount);
    fields.Read("maximumTargetCount", level->maximumTargetCount);
    fields.Read("lockTargetCount", level->lockTargetCount);
    // Must follow the last Read, or later rejections would go unreported.
    fields.LogRejected(Tag, resourcePath);
    return level;
}

} // namespace velkaro
