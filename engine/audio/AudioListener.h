#pragma once
// The ears: the first active, enabled listener in the scene places and turns what spatial sources are
// heard against (without one, the world origin facing +z is used). The static pause is the game's
// pause switch for all sound; it is the running engine's platform().audioPaused.
#include "engine/core/Component.h"

namespace vk {

class AudioListener : public Component {
public:
    static void SetPause(bool paused);
    static bool pause();

    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }
};

} // namespace vk
