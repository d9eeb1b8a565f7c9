/*
 * Builds sounds by adding noise bursts and decaying sine partials into a float buffer, then
 * shaping it with filters, echo, reverb, fades and level scaling. Callers size the buffer first
 * with Silence: no later step lengthens it, so tails and echoes that run past its end are cut off.
 * The steps work in place and their order matters, for instance a reverb added after a fade can
 * ring through it. ToAudio finally wraps the result as a mono clip.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace vk::synth {
namespace {

constexpr double TwoPi = 6.283185307179586;

// Rounds to the nearest sample and maps negative times to 0: 0.0051 s at 44100 Hz is 224.91 and
// becomes 225.
std::size_t Index(double seconds, int rate) { return seconds <= 0 ? 0 : static_cast<std::size_t>(seconds * rate + 0.5); }

// Lowpass-damped feedback comb, the body of the room tail.
class Comb {
public:
    Comb(std::size_t delay, float feedback, float damping) : line_(std::max<std::size_t>(delay, 1), 0.0f), feedback_(feedback), damping_(damping) {}
    float Process(float x)
    {
        const float out = line_[pos_];
        // A one-pole lowpass inside the loop, so high frequencies lose more on each pass and the
        // tail grows duller as it fades.
        store_ = out * (1 - damping_) + store_ * damping_;
        line_[pos_] = x + store_ * feedback_;
        pos_ = (pos_ + 1) % line_.size();
        return out;
    }

private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
    float feedback_, damping_, store_ = 0;
};

class AllPass {
public:
    explicit AllPass(std::size_t delay) : line_(std::max<std::size_t>(delay, 1), 0.0f) {}
    float Process(float x)
    {
        const float delayed = line_[pos_];
        const float out = delayed - x * 0.5f;
        line_[pos_] = x + delayed * 0.5f;
        pos_ = (pos_ + 1) % line_.size();
        return out;
    }

private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
};

} // namespace

float Noise::Next()
{
    // A xorshift step: the same state always yields the same sequence. Zero maps to itself, so the
    // state must start nonzero.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

Biquad Biquad::Design(Kind kind, float hz, float q, int rate)
{
    // Keeps the frequency below half the sample rate, where the formulas stop working: at 48000 Hz
    // the limit is 23520 Hz.
    const double w = TwoPi * std::clamp<double>(hz, 1.0, rate * 0.49) / rate;
    const double alpha = std::sin(w) / (2 * std::max(q, 0.01f));
    const double c = std::cos(w), a0 = 1 + alpha;
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind) {
    case Kind::LowPass: b0 = b2 = (1 - c) / 2; b1 = 1 - c; break;
    case Kind::HighPass: b0 = b2 = (1 + c) / 2; b1 = -(1 + c); break;
    case Kind::BandPass: b0 = alpha; b2 = -alpha; break;
    }
    // Dividing by a0 lets Process leave out that coefficient. The low pass then has a gain of 1 at
    // 0 Hz, and the band pass a gain of 1 at its centre.
    Biquad f;
    f.b0_ = static_cast<float>(b0 / a0);
    f.b1_ = static_cast<float>(b1 / a0);
    f.b2_ = static_cast<float>(b2 / a0);
    f.a1_ = static_cast<float>(-2 * c / a0);
    f.a2_ = static_cast<float>((1 - alpha) / a0);
    return f;
}

float Biquad::Process(float x)
{
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must move before the newer ones overwrite them. This history belongs to one
    // signal, so separate signals need separate Biquads.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

std::vector<float> Silence(double seconds, int rate) { return std::vector<float>(Index(seconds, rate), 0.0f); }

void AddNoiseBurst(std::vector<float>& buffer, int rate, double start, float gain, float attackSeconds,
                   float decaySeconds, std::uint32_t seed, Biquad* filter)
{
    Noise noise(seed);
    const std::size_t from = Index(start, rate);
    // An attack of at least one sample avoids dividing by zero in the envelope.
    const float attack = std::max(attackSeconds, 1.0f / static_cast<float>(rate));
    const float decay = std::max(decaySeconds, 1e-4f);
    for (std::size_t i = from; i < buffer.size(); ++i) {
        const float t = static_cast<float>(i - from) / static_cast<float>(rate);
        const float env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        // Stops once the decay is inaudible, about 11.5 decay times after the attack. The test on
        // t keeps the envelope's zero at the very start from ending the burst.
        if (t > attack && env < 1e-5f)
            break;
        float n = noise.Next();
        // The caller's filter is used directly, so its history carries over into whatever it
        // processes next.
        if (filter)
            n = filter->Process(n);
        buffer[i] += gain * env * n;
    }
}

void AddPartials(std::vector<float>& buffer, int rate, double start, const std::vector<Partial>& partials, float gain)
{
    const std::size_t from = Index(start, rate);
    for (const Partial& p : partials) {
        const double decay = std::max(p.decaySeconds, 1e-4f);
        for (std::size_t i = from; i < buffer.size(); ++i) {
            const double t = static_cast<double>(i - from) / rate;
            const double env = std::exp(-t / decay);
            if (env < 1e-5)
                break;
            // Each partial starts at phase zero, so it enters from silence without a jump.
            buffer[i] += static_cast<float>(gain * p.amplitude * env * std::sin(TwoPi * p.hz * t));
        }
    }
}

void AddEcho(std::vector<float>& buffer, int rate, float delaySeconds, float gain)
{
    const std::size_t d = Index(delaySeconds, rate);
    if (d == 0 || d >= buffer.size())
        return;
    // From the back, so each sample reads the original sound and not an echo already added.
    for (std::size_t i = buffer.size(); i-- > d;)
        buffer[i] += gain * buffer[i - d];
}

// The filter is passed by value, so the caller's copy keeps its own history.
void Filter(std::vector<float>& buffer, Biquad filter)
{
    for (float& s : buffer)
        s = filter.Process(s);
}

void AddReverb(std::vector<float>& buffer, int rate, float roomSeconds, float rt60Seconds, float wet)
{
    // Mutually prime spreads of the room's delay keep the echoes from lining up into a flutter.
    static constexpr float CombSpread[] = {1.0f, 1.117f, 1.213f, 1.297f, 1.383f, 1.451f};
    static constexpr float AllPassSeconds[] = {0.0051f, 0.0017f};
    std::vector<Comb> combs;
    for (float spread : CombSpread) {
        const float delay = roomSeconds * spread;
        // Feedback for a 60 dB fall over rt60 at this loop length.
        const float feedback = std::pow(10.0f, -3.0f * delay / std::max(rt60Seconds, 0.01f));
        combs.emplace_back(Index(delay, rate), feedback, 0.35f);
    }
    std::vector<AllPass> allPasses;
    for (float s : AllPassSeconds)
        allPasses.emplace_back(Index(s, rate));
    const float scale = wet / static_cast<float>(combs.size());
    // The combs run side by side on the dry sample and their sum goes through the all-passes in
    // turn. The wet part is added last, so it never feeds back into the combs.
    for (float& s : buffer) {
        float sum = 0;
        for (Comb& c : combs)
            sum += c.Process(s);
        for (AllPass& a : allPasses)
            sum = a.Process(sum);
        s += sum * scale;
    }
}

void FadeOut(std::vector<float>& buffer, int rate, float seconds)
{
    const std::size_t n = std::min(buffer.size(), Index(seconds, rate));
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = buffer.size() - n + k;
        // Runs from 1/n to 1, so the final sample is multiplied by zero. For n = 4 the factors are
        // about 0.85, 0.5, 0.15 and 0.
        const double x = static_cast<double>(k + 1) / static_cast<double>(n);
        buffer[i] *= static_cast<float>(0.5 * (1 + std::cos(x * TwoPi / 2)));
    }
}

float Peak(const std::vector<float>& buffer)
{
    float p = 0;
    for (float s : buffer)
        p = std::max(p, std::fabs(s));
    return p;
}

void Normalize(std::vector<float>& buffer, float peak)
{
    const float p = Peak(buffer);
    // A silent buffer has no peak to scale from and is left as it is, which also avoids a division
    // by zero.
    if (p <= 0)
        return;
    const float k = peak / p;
    for (float& s : buffer)
        s *= k;
}

AudioData ToAudio(std::vector<float> buffer, int rate) { return AudioData{1, rate, std::move(buffer)}; }

} // namespace vk::synth
