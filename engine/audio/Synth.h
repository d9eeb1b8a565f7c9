#pragma once
// Building blocks for synthesised sound effects: seeded noise, filters, decaying partials, a small
// room reverb and level helpers, all on plain mono sample buffers. Deterministic: the same calls give
// the same samples on every run, so generated assets are reproducible. Nothing here knows what the
// sounds are for; recipes that combine these live with the code that uses them.
#include "engine/audio/AudioData.h"

#include <cstdint>
#include <vector>

namespace vk::synth {

// White noise in [-1, 1] from a fixed seed (xorshift).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float Next();

private:
    std::uint32_t state_;
};

// Second-order filter (RBJ cookbook forms), direct form I.
class Biquad {
public:
    static Biquad LowPass(float hz, float q, int rate) { return Design(Kind::LowPass, hz, q, rate); }
    static Biquad HighPass(float hz, float q, int rate) { return Design(Kind::HighPass, hz, q, rate); }
    static Biquad BandPass(float hz, float q, int rate) { return Design(Kind::BandPass, hz, q, rate); } // 0 dB peak
    float Process(float x);

private:
    enum class Kind { LowPass, HighPass, BandPass };
    static Biquad Design(Kind kind, float hz, float q, int rate);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One ringing mode of a struck body: sin(2 pi hz t) * amplitude * e^(-t / decaySeconds).
struct Partial {
    float hz;
    float amplitude;
    float decaySeconds;
};

// A mono buffer of `seconds` of silence.
std::vector<float> Silence(double seconds, int rate);

// Adds noise from `start`: a linear attack of `attackSeconds`, then e^(-t / decaySeconds), shaped by the
// filter when one is given.
void AddNoiseBurst(std::vector<float>& buffer, int rate, double start, float gain, float attackSeconds,
                   float decaySeconds, std::uint32_t seed, Biquad* filter = nullptr);
// Adds the partials of a struck body from `start`, each beginning at phase 0.
void AddPartials(std::vector<float>& buffer, int rate, double start, const std::vector<Partial>& partials,
                 float gain = 1.0f);
// Adds a copy of the buffer's own sound `delaySeconds` later at `gain` (a discrete reflection).
void AddEcho(std::vector<float>& buffer, int rate, float delaySeconds, float gain);
// Runs the whole buffer through a filter.
void Filter(std::vector<float>& buffer, Biquad filter);
// Adds a diffuse room tail of the buffer's own sound (parallel combs into all-passes, damped): `roomSeconds`
// sets the spacing of early reflections, `rt60Seconds` the time to fall by 60 dB, `wet` its level.
void AddReverb(std::vector<float>& buffer, int rate, float roomSeconds, float rt60Seconds, float wet);
// Fades the last `seconds` to silence with a raised-cosine ramp.
void FadeOut(std::vector<float>& buffer, int rate, float seconds);
float Peak(const std::vector<float>& buffer);
// Scales so the largest magnitude is `peak` (a silent buffer stays silent).
void Normalize(std::vector<float>& buffer, float peak);
AudioData ToAudio(std::vector<float> buffer, int rate);

} // namespace vk::synth
