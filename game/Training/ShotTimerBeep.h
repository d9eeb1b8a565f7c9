#pragma once
// The shot timer's beep: the start signal of a timed round or a drill and the par time's second beep.
// A shrill tone like a range timer's, cut short with soft edges so it does not click.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioData.h"

namespace velkaro::ShotTimerBeep {

inline constexpr int SampleRate = 44100;
inline constexpr float FrequencyHz = 2800;
inline constexpr float Seconds = 0.3f;

vk::AudioData Build();
// Built once for the run.
const vk::AudioClipPtr& Clip();

} // namespace velkaro::ShotTimerBeep
