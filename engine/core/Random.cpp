/*
 * Expands one 64-bit seed into four state words and steps them once per number drawn, so the same
 * seed and the same order of calls repeat the same sequence.
 */
#include "engine/core/Random.h"

namespace vk {

namespace {
std::uint64_t SplitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
} // namespace

void Random::Seed(std::uint64_t seed)
{
    // SplitMix advances seed through its reference, so each word gets a different value.
    for (auto& s : s_)
        s = SplitMix(seed);
}

// xoshiro256**: fast, small state, good statistical quality.
std::uint64_t Random::NextUInt64()
{
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

double Random::ValueDouble() { return static_cast<double>(NextUInt64() >> 11) * (1.0 / 9007199254740992.0); }

float Random::Value()
{
    // Keeps 24 bits, which a float holds exactly, so the largest result is 16777215/16777216 and
    // never rounds up to 1.
    return static_cast<float>(NextUInt64() >> 40) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max)
{
    if (max <= min)
        return min;
    // Widened first because the span can exceed int: -2147483648 to 2147483647 gives 4294967295.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(NextUInt64() % span));
}

Random& Random::Shared()
{
    static Random shared;
    return shared;
}

} // namespace vk
