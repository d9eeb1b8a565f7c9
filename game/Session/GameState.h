#pragma once
// Running score of the application, kept on the root object for the whole run.
#include "engine/core/Component.h"

namespace velkaro {

class GameState : public vk::Component {
public:
    int Score() const { return score_; }
    void ResetScore() { score_ = 0; }
    void AddScore(int points) { score_ += points; }
    bool WantsUpdate() const override { return false; }

private:
    int score_ = 0;
};

} // namespace velkaro
