/*
 * Ties listeners to the scene's AudioSystem. Enabling appends a listener to the system's list and
 * disabling removes it; the static pause calls read and write the bool the system points to.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace vk {

void AudioListener::SetPause(const Scene& scene, bool paused)
{
    if (const AudioSystem* system = scene.FindSystem<AudioSystem>(); system && system->pauseFlag())
        *system->pauseFlag() = paused;
}

bool AudioListener::pause(const Scene& scene)
{
    const AudioSystem* system = scene.FindSystem<AudioSystem>();
    return system && system->pauseFlag() && *system->pauseFlag();
}

void AudioListener::OnEnable()
{
    // The search keeps a listener from being listed twice. List order matters, because the system
    // uses the first active entry.
    if (AudioSystem* system = scene().FindSystem<AudioSystem>())
        if (std::find(system->listeners_.begin(), system->listeners_.end(), this) == system->listeners_.end())
            system->listeners_.push_back(this);
}

void AudioListener::OnDisable()
{
    if (AudioSystem* system = scene().FindSystem<AudioSystem>())
        std::erase(system->listeners_, this);
}

} // namespace vk
