#include "Session/AppBootstrap.h"

#include "Content/GameConfig.h"
#include "Session/GameState.h"
#include "engine/core/Scene.h"

namespace velkaro {

void AppBootstrap::Configure(std::shared_ptr<GameConfig> configAsset, GameState* state)
{
    if (configAsset)
        config = std::move(configAsset);
    if (state)
        gameState = state;
}

void AppBootstrap::Awake()
{
    // There is one scene for the whole run; the flag records that the object must outlive sessions.
    persistent = true;
    if (!config)
        config = GameConfig::Load("GameConfig");
    if (!gameState)
        gameState = scene().FindObjectOfType<GameState>(true);
}

} // namespace velkaro
