/*
 * Imitates an output by arithmetic alone: Advance moves each voice's position on, and IsPlaying
 * compares it with the clip length captured at Start. Voices are found by a linear search on their
 * handle.
 */
#include "engine/audio/NullAudioBackend.h"

namespace vk {

NullAudioBackend::NullAudioBackend() { voices_.reserve(64); }

NullAudioBackend::Voice* NullAudioBackend::Find(VoiceHandle voice)
{
    for (auto& [id, v] : voices_)
        if (id == voice)
            return &v;
    return nullptr;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceHandle voice) const
{
    return const_cast<NullAudioBackend*>(this)->Find(voice);
}

VoiceHandle NullAudioBackend::Start(const AudioClipPtr& clip, const VoiceParams& params, bool paused)
{
    if (!clip)
        return 0;
    const VoiceHandle id = next_++;
    // Zero means no voice, so the counter skips it on wrapping round.
    if (next_ == 0)
        next_ = 1;
    voices_.emplace_back(id, Voice{clip->length(), 0, params, paused, true});
    return id;
}

void NullAudioBackend::Update(VoiceHandle voice, const VoiceParams& params)
{
    if (Voice* v = Find(voice))
        v->params = params;
}

void NullAudioBackend::SetPaused(VoiceHandle voice, bool paused)
{
    if (Voice* v = Find(voice))
        v->paused = paused;
}

void NullAudioBackend::Stop(VoiceHandle voice)
{
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].first == voice) {
            // The last entry fills the gap, which avoids shifting the rest; list order carries no
            // meaning here.
            voices_[i] = voices_.back();
            voices_.pop_back();
            return;
        }
}

bool NullAudioBackend::IsPlaying(VoiceHandle voice) const
{
    const Voice* v = Find(voice);
    return v && (v->params.loop || v->position < v->clipSeconds);
}

void NullAudioBackend::Advance(double realSeconds)
{
    for (auto& [id, v] : voices_) {
        if (v.fresh) {
            v.fresh = false;
            continue;
        }
        // Pitch scales the clock: half a second at pitch 2 uses up one second of clip.
        if (!v.paused)
            v.position += realSeconds * v.params.pitch;
    }
}

} // namespace vk
