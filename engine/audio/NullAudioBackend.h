#pragma once
// The silent output: keeps each voice's clock so voices end when their clip would have, and renders
// nothing. Used headless (tests, the simulator) and whenever no sound device opens.
#include "engine/audio/AudioBackend.h"

#include <utility>
#include <vector>

namespace vk {

class NullAudioBackend final : public AudioBackend {
public:
    NullAudioBackend();
    const char* Name() const override { return "null"; }
    VoiceHandle Start(const AudioClipPtr& clip, const VoiceParams& params, bool paused) override;
    void Update(VoiceHandle voice, const VoiceParams& params) override;
    void SetPaused(VoiceHandle voice, bool paused) override;
    void Stop(VoiceHandle voice) override;
    bool IsPlaying(VoiceHandle voice) const override;
    void Advance(double realSeconds) override;

private:
    struct Voice {
        double clipSeconds = 0;
        double position = 0; // seconds of the clip already played
        VoiceParams params;
        bool paused = false;
        bool fresh = true; // started since the last Advance: the frame that started it does not count
    };
    // A flat list: a frame's handful of voices is searched faster than hashed, and a start or a stop
    // allocates nothing once the list has grown to the most voices heard at once.
    std::vector<std::pair<VoiceHandle, Voice>> voices_;
    Voice* Find(VoiceHandle voice);
    const Voice* Find(VoiceHandle voice) const;
    VoiceHandle next_ = 1;
};

} // namespace vk
