#include "engine/audio/NullAudioBackend.h"

namespace vk {

VoiceHandle NullAudioBackend::Start(const AudioClipPtr& clip, const VoiceParams& params, bool paused)
{
    if (!clip)
        return 0;
    const VoiceHandle id = next_++;
    if (next_ == 0)
        next_ = 1;
    voices_[id] = Voice{clip->length(), 0, params, paused, true};
    return id;
}

void NullAudioBackend::Update(VoiceHandle voice, const VoiceParams& params)
{
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.params = params;
}

void NullAudioBackend::SetPaused(VoiceHandle voice, bool paused)
{
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.paused = paused;
}

void NullAudioBackend::Stop(VoiceHandle voice) { voices_.erase(voice); }

bool NullAudioBackend::IsPlaying(VoiceHandle voice) const
{
    auto it = voices_.find(voice);
    return it != voices_.end() && (it->second.params.loop || it->second.position < it->second.clipSeconds);
}

void NullAudioBackend::Advance(double realSeconds)
{
    for (auto& [id, v] : voices_) {
        if (v.fresh) {
            v.fresh = false;
            continue;
        }
        if (!v.paused)
            v.position += realSeconds * v.params.pitch;
    }
}

} // namespace vk
