// A sound file as a clip's resource might hold it, WAV or Ogg Vorbis: decoding never crashes, and a
// clip that decodes holds whole frames of finite samples.
#include "FuzzWorld.h"

#include "engine/audio/AudioClip.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    (void)velkaro::fuzz::FuzzWorld::Get();
    const auto clip = vk::AudioClip::Decode("fuzz", std::span<const std::uint8_t>(data, size));
    if (!clip)
        return 0;
    const auto& samples = clip->data().samples;
    if (clip->channels() < 1 || clip->channels() > vk::AudioClip::MaxChannels || samples.empty() ||
        samples.size() % size_t(clip->channels()) != 0)
        __builtin_trap();
    for (float sample : samples)
        if (!std::isfinite(sample))
            __builtin_trap();
    return 0;
}
