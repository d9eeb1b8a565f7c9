#pragma once
// What the audio system asks of an output: start, steer and stop voices (one clip playing once or
// looped). The system computes every voice's final gain, pitch and direction; a back end only
// renders. Owned by the AudioSystem; called on the main thread only.
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace vk {

using VoiceHandle = std::uint32_t; // 0: no voice

struct VoiceParams {
    float gain = 1;        // final linear gain, >= 0
    float pitch = 1;       // playback rate, > 0
    Vec3 direction{0, 0, 1}; // unit direction from the listener, in the listener's frame (x right, y up, z ahead)
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // 0 when the voice cannot start (no free voice, clip not accepted). A voice started paused stays
    // silent until SetPaused(false).
    virtual VoiceHandle Start(const AudioClipPtr& clip, const VoiceParams& params, bool paused) = 0;
    virtual void Update(VoiceHandle voice, const VoiceParams& params) = 0;
    virtual void SetPaused(VoiceHandle voice, bool paused) = 0;
    // Ends the voice and releases it; unknown handles are ignored.
    virtual void Stop(VoiceHandle voice) = 0;
    // True until the voice has played to its end (paused voices count as playing) or was stopped.
    virtual bool IsPlaying(VoiceHandle voice) const = 0;
    // Makes the clip ready to start (uploaded to the output), so that its first Start does no more than
    // a later one; back ends that keep nothing per clip ignore it.
    virtual void Prepare(const AudioClipPtr& /*clip*/) {}
    // Called once per frame with the real time that passed, for back ends that keep their own clock.
    virtual void Advance(double /*realSeconds*/) {}
};

} // namespace vk
