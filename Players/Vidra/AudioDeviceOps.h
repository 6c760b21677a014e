#pragma once
// The sound output of one player: the entry points the player calls, over the output object
// made at open. Every entry does nothing (write and open: -1) while there is no output.
#include <functional>
#include <memory>

namespace kvaudio {
class SoundOutput;
}

class AudioDeviceOps {
public:
    using Factory = std::function<std::unique_ptr<kvaudio::SoundOutput>()>;

    // Without a factory the output is the system's (ALSA, or the null device).
    explicit AudioDeviceOps(Factory factory = nullptr);
    ~AudioDeviceOps();
    AudioDeviceOps(const AudioDeviceOps&) = delete;
    AudioDeviceOps& operator=(const AudioDeviceOps&) = delete;

    // 16-bit interleaved sound; flags are unused. 0 or -1.
    int Open(int channels, int bitsPerSample, int sampleRate, int flags);
    // The bytes taken, 0 when there is no room, -1 without an output.
    int Write(const void* bytes, int length);
    // Hundredths of a decibel, -10000 silent to 0 full; the output refuses other values.
    void SetVolume(int value);
    // The volume plus 10000; untouched without an output.
    void GetVolume(int* value) const;
    void SetFrequency(int hertz);
    // Drops the queued sound; the next write plays again.
    void Stop();
    void Close();

private:
    Factory factory_;
    std::unique_ptr<kvaudio::SoundOutput> output_;
};
