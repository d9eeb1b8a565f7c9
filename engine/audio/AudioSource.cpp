/*
 * Forwards each request to the scene's AudioSystem, which holds the voices. The only playback
 * state kept here is paused_, which the system reads back when it starts, pauses or queries this
 * source's voices.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

namespace vk {

AudioSystem* AudioSource::System() const { return scene().FindSystem<AudioSystem>(); }

void AudioSource::Play()
{
    // Cleared before PauseVoices, which reads it: one-shots held by an earlier Pause resume here,
    // and the new voice does not start paused.
    paused_ = false;
    if (AudioSystem* system = System()) {
        system->PauseVoices(*this);
        system->Start(*this, clip, false, 1.0f);
    }
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale)
{
    if (AudioSystem* system = System())
        system->Start(*this, oneShotClip, true, volumeScale);
}

void AudioSource::Stop()
{
    paused_ = false;
    if (AudioSystem* system = System())
        system->StopVoices(*this, true);
}

void AudioSource::Pause()
{
    paused_ = true;
    if (AudioSystem* system = System())
        system->PauseVoices(*this);
}

void AudioSource::UnPause()
{
    paused_ = false;
    if (AudioSystem* system = System())
        system->PauseVoices(*this);
}

bool AudioSource::IsPlaying() const
{
    const AudioSystem* system = System();
    return system && system->IsPlaying(*this);
}

void AudioSource::OnDisable() { Stop(); }

} // namespace vk
