#pragma once
// Holds the resolved configuration and the game state on the root object. Marks its object as
// persistent when it wakes and fills in whatever it was not given.
#include "engine/core/Component.h"

#include <memory>

namespace velkaro {

struct GameConfig;
class GameState;

class AppBootstrap : public vk::Component {
public:
    const std::shared_ptr<GameConfig>& Config() const { return config; }
    GameState* State() const { return gameState; }

    // Takes each argument that is present.
    void Configure(std::shared_ptr<GameConfig> configAsset, GameState* state);

    void Awake() override;
    bool WantsUpdate() const override { return false; }

    std::shared_ptr<GameConfig> config;
    vk::Ref<GameState> gameState;
    bool persistent = false;
};

} // namespace velkaro
