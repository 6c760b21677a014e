#pragma once
// Test tones and how well a coded copy of one matches its original.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace kvtest {

// `count` samples of a sine of `amplitude` (a fraction of full scale) at `rate` samples a second.
inline std::vector<int16_t> SineWave(double frequency, int rate, double amplitude, size_t count) {
    const double pi = 3.14159265358979323846;
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * pi * frequency * i / rate)));
    }
    return samples;
}

// Signal-to-noise ratio in dB of `output` against `reference`, with the output's delay taken as
// the lag in [0, maxLag] that matches best (reported through bestLag); compared from sample
// `skip` on, so a coder's start-up is left out. No gain is fitted. -inf when nothing overlaps.
inline double AlignedSnrDb(const std::vector<int16_t>& reference, const std::vector<int16_t>& output,
                           size_t skip, int maxLag, int* bestLag = nullptr) {
    double best = -std::numeric_limits<double>::infinity();
    for (int lag = 0; lag <= maxLag; ++lag) {
        double signal = 0;
        double noise = 0;
        for (size_t i = skip; i < reference.size() && i + lag < output.size(); ++i) {
            const double error = static_cast<double>(output[i + lag]) - reference[i];
            signal += static_cast<double>(reference[i]) * reference[i];
            noise += error * error;
        }
        if (signal == 0) continue;
        const double snr = noise == 0 ? std::numeric_limits<double>::infinity() : 10 * std::log10(signal / noise);
        if (snr > best) {
            best = snr;
            if (bestLag != nullptr) *bestLag = lag;
        }
    }
    return best;
}

}  // namespace kvtest
