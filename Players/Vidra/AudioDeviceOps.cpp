/*
 * Forwards one player's sound calls to an output object that exists only from a successful open to
 * the close, so a null check on it is the whole state test.
 */
#include "Players/Vidra/AudioDeviceOps.h"

#include "Platform/Audio/SoundOutput.h"

AudioDeviceOps::AudioDeviceOps(Factory factory) : factory_(std::move(factory)) {}

AudioDeviceOps::~AudioDeviceOps() { Close(); }

int AudioDeviceOps::Open(int channels, int bitsPerSample, int sampleRate, int /*flags*/) {
    Close();
    output_ = factory_ ? factory_() : kvaudio::CreateSoundOutput();
    if (!output_) return -1;
    if (output_->Open(channels, bitsPerSample, sampleRate) != 0) {
        // An output that failed to open is dropped, so later calls take the no-output path.
        output_.reset();
        return -1;
    }
    return 0;
}

int AudioDeviceOps::Write(const void* bytes, int length) {
    if (!output_) return -1;
    const int taken = output_->Write(bytes, length);
    return taken > 0 ? taken : 0;
}

void AudioDeviceOps::SetVolume(int value) {
    if (output_) output_->SetVolume(value);
}

void AudioDeviceOps::GetVolume(int* value) const {
    // Shifts the scale to start at zero: -10000 reads as 0, full volume 0 as 10000.
    if (output_ && value != nullptr) *value = output_->GetVolume() - kvaudio::kVolumeMin;
}

void AudioDeviceOps::SetFrequency(int hertz) {
    if (output_) output_->SetFrequency(hertz);
}

void AudioDeviceOps::Stop() {
    if (output_) output_->Stop();
}

void AudioDeviceOps::Close() {
    if (!output_) return;
    output_->Close();
    output_.reset();
}
