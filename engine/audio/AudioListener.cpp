#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Engine.h"

#include <algorithm>

namespace vk {

void AudioListener::SetPause(bool paused)
{
    if (Engine* engine = Engine::Current())
        engine->platform().audioPaused = paused;
}

bool AudioListener::pause()
{
    Engine* engine = Engine::Current();
    return engine && engine->platform().audioPaused;
}

void AudioListener::OnEnable()
{
    if (AudioSystem* system = AudioSystem::For(scene()))
        if (std::find(system->listeners_.begin(), system->listeners_.end(), this) == system->listeners_.end())
            system->listeners_.push_back(this);
}

void AudioListener::OnDisable()
{
    if (AudioSystem* system = AudioSystem::For(scene()))
        std::erase(system->listeners_, this);
}

} // namespace vk
