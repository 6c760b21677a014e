#pragma once
#include <mutex>

#include "Platform/Audio/SoundOutput.h"

namespace kvaudio {

// A device without sound: its buffer drains at the sample rate on the clock.
class NullSoundOutput : public SoundOutput {
public:
    explicit NullSoundOutput(Clock clock);

    int Open(int channels, int bitsPerSample, int sampleRate) override;
    int Write(const void* bytes, int length) override;
    bool SetVolume(int value) override;
    int GetVolume() const override;
    bool SetFrequency(int hertz) override;
    void Stop() override;
    void Close() override;
    int BufferBytes() const override;

private:
    void Drain();

    Clock clock_;
    mutable std::mutex lock_;
    bool open_ = false;       // guarded by lock_
    int blockBytes_ = 0;      // guarded by lock_
    int rate_ = 0;            // guarded by lock_
    int bufferBytes_ = 0;     // guarded by lock_
    double queued_ = 0;       // guarded by lock_; bytes not yet "played"
    uint64_t lastMs_ = 0;     // guarded by lock_
    bool playing_ = false;    // guarded by lock_
    int volume_ = kVolumeMax; // guarded by lock_
};

}  // namespace kvaudio
