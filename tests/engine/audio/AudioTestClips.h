/*
 * Builds mono sine clips in memory, so the audio tests can play tones of known frequency, level
 * and length.
 */
#pragma once
// Small clips for the audio tests.
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <string>
#include <vector>

namespace vk::test {

inline AudioClipPtr SineClip(std::string name, float seconds, float hz = 440.0f, float amplitude = 0.5f,
                             int frequency = 44100)
{
    // The sample count is cut to a whole number: 0.5 s at 44100 Hz gives 22050.
    std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(frequency)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / static_cast<float>(frequency));
    return AudioClip::Create(std::move(name), 1, frequency, std::move(s));
}

} // namespace vk::test
