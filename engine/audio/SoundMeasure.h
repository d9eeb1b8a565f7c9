#pragma once
// Measurements of mono sample buffers as a listener would judge them: A-weighted levels (the ear's
// sensitivity by frequency), energy per frequency band, the strongest spectral peak, the onset of a
// sound and how long its tail rings. Used to set synthesised sounds to a level and by tests that
// listen to the mixed output. Pure functions; deterministic.
#include <vector>

namespace vk::measure {

// Relative response of the A-weighting curve at `hz` (1 at 1 kHz).
double AWeight(double hz);
// A-weighted energy of the whole buffer (sum of weighted squares), and the same in dB.
double AWeightedEnergy(const std::vector<float>& samples, int rate);
double AWeightedLevelDb(const std::vector<float>& samples, int rate);
// Share of the (unweighted) energy between `lowHz` and `highHz`.
double BandEnergyShare(const std::vector<float>& samples, int rate, double lowHz, double highHz);
// The frequency of the strongest spectral peak between `lowHz` and `highHz`.
double PeakFrequency(const std::vector<float>& samples, int rate, double lowHz, double highHz);
// The first sample whose magnitude reaches `threshold`, or -1.
long Onset(const std::vector<float>& samples, float threshold);
// Seconds from the loudest 5 ms to where the level in 5 ms windows has fallen `dropDb` below it
// for good (the buffer's length when it never does).
double DecaySeconds(const std::vector<float>& samples, int rate, double dropDb);

} // namespace vk::measure
