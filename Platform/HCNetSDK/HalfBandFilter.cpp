#include "Platform/HCNetSDK/HalfBandFilter.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Blackman-windowed sinc at half the Nyquist frequency; every second tap but the centre is 0.
std::array<float, HalfBandFilter::kTaps> MakeTaps() {
    constexpr int n = HalfBandFilter::kTaps;
    constexpr int centre = (n - 1) / 2;
    std::array<double, n> taps{};
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const int k = i - centre;
        const double sinc = k == 0 ? 0.5 : std::sin(kPi * k / 2) / (kPi * k);
        const double window = 0.42 - 0.5 * std::cos(2 * kPi * i / (n - 1)) + 0.08 * std::cos(4 * kPi * i / (n - 1));
        taps[i] = sinc * window;
        sum += taps[i];
    }
    std::array<float, n> result{};
    for (int i = 0; i < n; ++i) result[i] = static_cast<float>(taps[i] / sum);
    return result;
}

const std::array<float, HalfBandFilter::kTaps>& Taps() {
    static const std::array<float, HalfBandFilter::kTaps> taps = MakeTaps();
    return taps;
}

}  // namespace

float HalfBandFilter::Push(float sample) {
    history_[next_] = sample;
    history_[next_ + kTaps] = sample;
    next_ = (next_ + 1) % kTaps;
    // history_[next_ .. next_ + kTaps) holds the oldest to the newest sample; the taps are symmetric.
    const std::array<float, kTaps>& taps = Taps();
    float sum = 0;
    for (int i = 0; i < kTaps; ++i) sum += taps[i] * history_[next_ + i];
    return sum;
}
