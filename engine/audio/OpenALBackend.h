#pragma once
// Output through OpenAL Soft: a sound device for play, or the loopback device that renders into
// memory on request (tests: synchronous and deterministic). Clips are uploaded once per clip into
// buffers that are freed when no clip holder is left; each voice is one OpenAL source placed
// relative to the listener, with distance attenuation done by the AudioSystem (the context's
// distance model is off). The OpenAL headers stay inside the .cpp.
#include "engine/audio/AudioBackend.h"

#include <memory>

namespace vk {

class OpenALBackend final : public AudioBackend {
public:
    // Null when no device opens (no sound card, no server). OpenAL's own console chatter is silenced.
    static std::unique_ptr<OpenALBackend> OpenDevice();
    // A stereo float loopback device at `frequency`; null when the extension is missing.
    static std::unique_ptr<OpenALBackend> OpenLoopback(int frequency = 44100);

    ~OpenALBackend() override;
    OpenALBackend(const OpenALBackend&) = delete;
    OpenALBackend& operator=(const OpenALBackend&) = delete;

    const char* Name() const override;
    VoiceHandle Start(const AudioClipPtr& clip, const VoiceParams& params, bool paused) override;
    void Prepare(const AudioClipPtr& clip) override;
    void Update(VoiceHandle voice, const VoiceParams& params) override;
    void SetPaused(VoiceHandle voice, bool paused) override;
    void Stop(VoiceHandle voice) override;
    bool IsPlaying(VoiceHandle voice) const override;
    void Advance(double realSeconds) override;

    // Loopback only: mixes the next `frames` stereo frames into `interleaved` (2 * frames floats).
    // False on a device that plays to a sound card.
    bool Render(float* interleaved, int frames);
    bool isLoopback() const;
    int frequency() const;

    struct State;

private:
    explicit OpenALBackend(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace vk
