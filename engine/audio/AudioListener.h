#pragma once
// The ears: the first active, enabled listener in the scene places and turns what spatial sources are
// heard against (without one, the world origin facing +z is used). The static pause is the game's
// pause switch for all sound: the pause flag of the scene's audio system (the engine's
// platform().audioPaused); a scene without one has no switch and is never paused by it.
#include "engine/core/Component.h"

namespace vk {

class AudioListener : public Component {
public:
    static void SetPause(const Scene& scene, bool paused);
    static bool pause(const Scene& scene);

    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }
};

} // namespace vk
