#pragma once
// The coder side of the talkback frames: 40 ms of 8 kHz mono at 2 bits a sample.
#include <cmath>
#include <cstdint>

constexpr int kPcmRate = 16000;
constexpr int kCoderRate = 8000;
constexpr int kCoderBitRate = 16000;
constexpr int kCoderBitsPerSample = kCoderBitRate / kCoderRate;
constexpr int kPcmSamplesPerFrame = 640;
constexpr int kCoderSamplesPerFrame = kPcmSamplesPerFrame * kCoderRate / kPcmRate;
constexpr int kCodedBytesPerFrame = kCoderSamplesPerFrame * kCoderBitsPerSample / 8;

// Rounded and held to the 16-bit range.
inline int16_t ToSample(float value) {
    const long rounded = std::lround(value);
    if (rounded > INT16_MAX) return INT16_MAX;
    if (rounded < INT16_MIN) return INT16_MIN;
    return static_cast<int16_t>(rounded);
}
