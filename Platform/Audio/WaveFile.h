#pragma once
// The PCM part of a RIFF WAVE file.
#include <cstdint>
#include <string>
#include <vector>

namespace kvaudio {

struct WaveSound {
    int channels = 0;
    int bitsPerSample = 0;
    int sampleRate = 0;
    std::vector<uint8_t> samples;
};

// A file larger than this is refused: an alarm or notice sound is a few seconds long.
constexpr size_t kMaxWaveFileBytes = 32u * 1024 * 1024;

// False for a missing, truncated or oversized file and for anything but 16-bit PCM of 1 or 2
// channels at 8 to 192 kHz.
bool ReadWaveFile(const std::string& path, WaveSound& sound);
bool ParseWave(const std::vector<uint8_t>& bytes, WaveSound& sound);

}  // namespace kvaudio
