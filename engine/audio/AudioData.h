#pragma once
// Decoded sound: interleaved float samples in [-1, 1] with their channel count and rate. The common
// currency of the decoders, the synthesiser and AudioClip; a plain value, copied or moved freely.
#include <cstddef>
#include <vector>

namespace vk {

struct AudioData {
    int channels = 1;
    int frequency = 44100;
    std::vector<float> samples; // interleaved, frames * channels values

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double seconds() const { return frequency > 0 ? static_cast<double>(frames()) / frequency : 0.0; }
};

} // namespace vk
