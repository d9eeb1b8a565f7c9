#pragma once
// A sound emitter on a scene object. Play() plays `clip` (looped when `loop`), PlayOneShot() layers
// any number of clips on top without interrupting it. The fields are read every frame, so changes
// act on what is playing; a one-shot keeps the pitch it started with (each shot of a rapid string can
// have its own). `spatialBlend` 0 is plain stereo at full volume, 1 is fully positional: panned by
// direction and attenuated by distance from the AudioListener with `rolloffMode` between
// `minDistance` and `maxDistance`. Disabling or destroying the source stops its sounds. Playback runs
// through the scene's AudioSystem; without one every call does nothing. A new source is silent until
// asked to play.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRolloffMode.h"
#include "engine/core/Component.h"

namespace vk {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;       // 0..1
    float pitch = 1;        // playback rate, clamped to [MinPitch, MaxPitch]
    bool loop = false;
    float spatialBlend = 0; // 0 = 2D, 1 = 3D
    float minDistance = 1;
    float maxDistance = 500;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    static constexpr float MinPitch = 0.01f, MaxPitch = 4.0f;
    // One-shots layered on one source beyond this steal the oldest.
    static constexpr int MaxOneShots = 16;

    // Restarts `clip` from its beginning (one-shots go on) and lifts a Pause.
    void Play();
    // Plays `oneShotClip` once at volume * volumeScale, overlapping whatever plays.
    void PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Something of this source is audible or would be but for the global pause; false while paused.
    bool IsPlaying() const;
    bool isPaused() const { return paused_; }

    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    friend class AudioSystem;
    AudioSystem* System() const;
    bool paused_ = false;
};

} // namespace vk
