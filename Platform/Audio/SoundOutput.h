#pragma once
// Streaming sound output for 16-bit interleaved PCM: ALSA's default device, or a null device
// that drains in real time where there is no sound card.
#include <cstdint>
#include <functional>
#include <memory>

namespace kvaudio {

// Milliseconds of a monotonic clock; tests give their own.
using Clock = std::function<uint64_t()>;

class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // 0 success, -1 failure.
    virtual int Open(int channels, int bitsPerSample, int sampleRate) = 0;
    // Takes what fits without blocking: the bytes taken, 0 when there is no room.
    virtual int Write(const void* bytes, int length) = 0;
    // Hundredths of a decibel, -10000 (silent) to 0 (full); other values are refused.
    virtual bool SetVolume(int value) = 0;
    virtual int GetVolume() const = 0;
    // Plays at another sample rate (fast and slow play); false when refused.
    virtual bool SetFrequency(int hertz) = 0;
    // Drops what is queued; the next write starts playing again.
    virtual void Stop() = 0;
    virtual void Close() = 0;

    // The size of the play buffer in bytes once open: rate / 8 * 4, a quarter second of mono
    // 16-bit sound.
    virtual int BufferBytes() const = 0;
};

// ALSA when the default device opens, else the null device. KV_AUDIO=null forces the latter.
std::unique_ptr<SoundOutput> CreateSoundOutput();
std::unique_ptr<SoundOutput> CreateNullSoundOutput(Clock clock = nullptr);

constexpr int kVolumeMin = -10000;
constexpr int kVolumeMax = 0;

}  // namespace kvaudio
