#pragma once
// Repeatable pseudo-random numbers. The shared generator is what gameplay draws from (dispersion,
// effects), so a session can be replayed by seeding it; tests seed it for repeatable results.
#include <cstdint>

namespace vk {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }

    void Seed(std::uint64_t seed);
    // Uniform in [0, 1).
    float Value();
    double ValueDouble();
    // Uniform in [min, max) for floats; [min, max) for ints (min when max <= min).
    float Range(float min, float max);
    int Range(int min, int max);
    std::uint64_t NextUInt64();

    static Random& Shared();

private:
    std::uint64_t s_[4];
};

} // namespace vk
