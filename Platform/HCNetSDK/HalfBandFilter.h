#pragma once
// A half-band low-pass FIR (cut-off at a quarter of its sample rate) with its history, so a
// stream can be filtered frame by frame: the 2:1 decimation and 1:2 interpolation between the
// 16 kHz talkback PCM and the 8 kHz coder.
#include <array>

class HalfBandFilter {
public:
    static constexpr int kTaps = 47;

    // One input sample in, one filtered sample out (unity gain at 0 Hz).
    float Push(float sample);

private:
    // Each sample is kept twice, so the last kTaps samples always lie side by side.
    std::array<float, 2 * kTaps> history_{};
    int next_ = 0;
};
