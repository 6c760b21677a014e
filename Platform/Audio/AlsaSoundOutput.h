#pragma once
#include <mutex>
#include <vector>

#include "Platform/Audio/SoundOutput.h"

struct _snd_pcm;

namespace kvaudio {

// ALSA's default playback device, non-blocking; volume applied to the samples.
class AlsaSoundOutput : public SoundOutput {
public:
    AlsaSoundOutput() = default;
    ~AlsaSoundOutput() override;
    AlsaSoundOutput(const AlsaSoundOutput&) = delete;
    AlsaSoundOutput& operator=(const AlsaSoundOutput&) = delete;

    int Open(int channels, int bitsPerSample, int sampleRate) override;
    int Write(const void* bytes, int length) override;
    bool SetVolume(int value) override;
    int GetVolume() const override;
    bool SetFrequency(int hertz) override;
    void Stop() override;
    void Close() override;
    int BufferBytes() const override;

private:
    int OpenDevice(int rate);
    void CloseDevice();

    mutable std::mutex lock_;
    _snd_pcm* pcm_ = nullptr;  // guarded by lock_
    int channels_ = 0;         // guarded by lock_
    int rate_ = 0;             // guarded by lock_
    int bufferBytes_ = 0;      // guarded by lock_
    int volume_ = kVolumeMax;  // guarded by lock_
    std::vector<int16_t> scratch_;  // guarded by lock_
};

}  // namespace kvaudio
