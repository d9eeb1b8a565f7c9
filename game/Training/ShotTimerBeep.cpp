/*
 * Synthesises the beep as mono samples and wraps them in a clip that is created on first use and
 * then shared.
 */
#include "Training/ShotTimerBeep.h"

#include <algorithm>
#include <cmath>

namespace velkaro::ShotTimerBeep {

vk::AudioData Build()
{
    vk::AudioData data;
    data.channels = 1;
    data.frequency = SampleRate;
    const int n = static_cast<int>(std::lround(SampleRate * Seconds));
    const int edge = SampleRate / 200; // 5 ms ramps
    data.samples.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // The smaller of the two ramps wins. With edge at 220 samples, sample 110 plays at half
        // level, and the first and last samples are 0, so the tone starts and stops without a
        // jump.
        const float ramp = std::min({1.0f, static_cast<float>(i) / edge, static_cast<float>(n - 1 - i) / edge});
        // A touch of the third harmonic gives the piezo's edge.
        const double phase = 6.283185307179586 * FrequencyHz * t;
        data.samples[static_cast<std::size_t>(i)] = ramp * static_cast<float>(0.55 * std::sin(phase) + 0.12 * std::sin(3 * phase));
    }
    return data;
}

const vk::AudioClipPtr& Clip()
{
    static const vk::AudioClipPtr clip = vk::AudioClip::Create("ShotTimerBeep", Build());
    return clip;
}

} // namespace velkaro::ShotTimerBeep
