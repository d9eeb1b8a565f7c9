/*
 * Measures sample buffers in the frequency domain and in time. The weighted energy, band share and
 * peak search each build a fresh power spectrum of the whole buffer and then walk its bins; onset
 * and decay work on the samples directly. Nothing is kept between calls, so asking several
 * spectral questions of one buffer repeats the transform each time.
 */
#include "engine/audio/SoundMeasure.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace vk::measure {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Power spectrum of the buffer zero-padded to a power of two: bin k is k * rate / size Hz.
struct Spectrum {
    std::vector<double> power;
    double binHz = 0;
};

// An iterative radix-2 FFT, which is why the length is padded to a power of two. 1000 samples at
// 44100 Hz become 1024 points, giving 513 bins about 43.07 Hz apart. An empty buffer gives a
// single bin of zero power.
Spectrum PowerSpectrum(const std::vector<float>& samples, int rate)
{
    std::size_t n = 1;
    while (n < samples.size())
        n <<= 1;
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < samples.size(); ++i)
        a[i] = samples[i];
    // Puts the input in bit-reversed order, with j counting as the reverse of i. For n = 8, i = 1
    // gives j = 4 and swaps; i = 4 gives j = 1 and does not, so no pair is swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    // Merges transforms of half the length into ones of length len, in place; wk steps through the
    // roots of unity.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * Pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    Spectrum s;
    s.binHz = static_cast<double>(rate) / static_cast<double>(n);
    s.power.resize(n / 2 + 1);
    // One-sided, scaled so the bins sum to the time-domain energy (Parseval).
    for (std::size_t k = 0; k <= n / 2; ++k)
        s.power[k] = std::norm(a[k]) * ((k == 0 || k == n / 2) ? 1.0 : 2.0) / static_cast<double>(n);
    return s;
}

} // namespace

double AWeight(double hz)
{
    const double f2 = hz * hz;
    // Takes the squared frequency. Dividing by its value at 1000 Hz squared makes the weight 1
    // there.
    auto raw = [](double ff) {
        return (148693636.0 * ff * ff) /
               ((ff + 424.36) * std::sqrt((ff + 11599.29) * (ff + 544496.41)) * (ff + 148693636.0));
    };
    return raw(f2) / raw(1.0e6);
}

double AWeightedEnergy(const std::vector<float>& samples, int rate)
{
    const Spectrum s = PowerSpectrum(samples, rate);
    double sum = 0;
    for (std::size_t k = 0; k < s.power.size(); ++k) {
        const double w = AWeight(static_cast<double>(k) * s.binHz);
        // The weight applies to amplitude, so power is multiplied by its square.
        sum += s.power[k] * w * w;
    }
    return sum;
}

double AWeightedLevelDb(const std::vector<float>& samples, int rate)
{
    // The floor turns silence into -300 dB instead of minus infinity. This is total energy, not a
    // mean, so a steady sound twice as long reads about 3 dB higher.
    return 10 * std::log10(std::max(AWeightedEnergy(samples, rate), 1e-30));
}

double BandEnergyShare(const std::vector<float>& samples, int rate, double lowHz, double highHz)
{
    const Spectrum s = PowerSpectrum(samples, rate);
    double band = 0, total = 0;
    for (std::size_t k = 0; k < s.power.size(); ++k) {
        const double hz = static_cast<double>(k) * s.binHz;
        total += s.power[k];
        // The upper limit is excluded, so adjoining bands do not count a shared bin twice.
        if (hz >= lowHz && hz < highHz)
            band += s.power[k];
    }
    return total > 0 ? band / total : 0;
}

double PeakFrequency(const std::vector<float>& samples, int rate, double lowHz, double highHz)
{
    const Spectrum s = PowerSpectrum(samples, rate);
    std::size_t best = 0;
    // Skips the first and last bins so that the peak has a neighbour on both sides; this also
    // leaves 0 free to mean that no bin was in range.
    for (std::size_t k = 1; k + 1 < s.power.size(); ++k) {
        const double hz = static_cast<double>(k) * s.binHz;
        if (hz >= lowHz && hz <= highHz && (best == 0 || s.power[k] > s.power[best]))
            best = k;
    }
    if (best == 0)
        return 0;
    // Parabolic interpolation between the neighbouring bins (on log power).
    const double l = std::log(s.power[best - 1] + 1e-30), c = std::log(s.power[best] + 1e-30),
                 r = std::log(s.power[best + 1] + 1e-30);
    const double denom = l - 2 * c + r;
    // Shifts the peak towards the stronger neighbour: l = 1, c = 3, r = 2 gives -0.5 / -3, about
    // 0.17 of a bin upwards.
    const double offset = denom != 0 ? 0.5 * (l - r) / denom : 0;
    return (static_cast<double>(best) + offset) * s.binHz;
}

long Onset(const std::vector<float>& samples, float threshold)
{
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) >= threshold)
            return static_cast<long>(i);
    return -1;
}

double DecaySeconds(const std::vector<float>& samples, int rate, double dropDb)
{
    // A 5 ms window: 220 samples at 44100 Hz. Samples left over after the last whole window are
    // not measured.
    const std::size_t window = std::max<std::size_t>(1, static_cast<std::size_t>(rate) / 200);
    std::vector<double> level;
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        double sum = 0;
        for (std::size_t i = at; i < at + window; ++i)
            sum += double(samples[i]) * samples[i];
        level.push_back(10 * std::log10(sum / static_cast<double>(window) + 1e-30));
    }
    if (level.empty())
        return 0;
    const std::size_t loudest = static_cast<std::size_t>(std::max_element(level.begin(), level.end()) - level.begin());
    // Ends as the last window still above the threshold, so a dip followed by a louder stretch
    // does not end the decay early.
    std::size_t last = loudest;
    for (std::size_t i = loudest; i < level.size(); ++i)
        if (level[i] > level[loudest] - dropDb)
            last = i;
    // The level never stayed down, so the result is the time from the start of the loudest window
    // to the end of the buffer.
    if (last + 1 >= level.size())
        return static_cast<double>(samples.size()) / rate - static_cast<double>(loudest * window) / rate;
    // With 220-sample windows at 44000 Hz, loudest 2 and last 9 give 8 windows, or 0.04 s.
    return static_cast<double>((last + 1 - loudest) * window) / rate;
}

} // namespace vk::measure
