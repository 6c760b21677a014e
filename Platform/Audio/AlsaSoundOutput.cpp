/*
 * Plays 16-bit sound on ALSA's default device. Open fixes the format and opens the handle; Write
 * takes only what fits at the moment and returns that byte count, so the caller has to offer the
 * rest again. The public methods hold lock_ while they use the shared state, and OpenDevice and
 * CloseDevice expect it to be held already.
 */
#include "Platform/Audio/AlsaSoundOutput.h"

#include <alsa/asoundlib.h>

#include <cmath>
#include <cstring>

namespace kvaudio {
namespace {
constexpr unsigned kLatencyUs = 250000;  // the quarter second of the play buffer
}

AlsaSoundOutput::~AlsaSoundOutput() { Close(); }

// A failure leaves pcm_ null, which the other methods read as closed, and rate_ changes only on
// success.
int AlsaSoundOutput::OpenDevice(int rate) {
    if (snd_pcm_open(&pcm_, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        pcm_ = nullptr;
        return -1;
    }
    if (snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                           static_cast<unsigned>(channels_), static_cast<unsigned>(rate), 1,
                           kLatencyUs) < 0) {
        CloseDevice();
        return -1;
    }
    rate_ = rate;
    return 0;
}

void AlsaSoundOutput::CloseDevice() {
    if (pcm_ == nullptr) return;
    snd_pcm_close(pcm_);
    pcm_ = nullptr;
}

int AlsaSoundOutput::Open(int channels, int bitsPerSample, int sampleRate) {
    if (channels <= 0 || bitsPerSample != 16 || sampleRate <= 0) return -1;
    std::lock_guard<std::mutex> guard(lock_);
    CloseDevice();
    channels_ = channels;
    // 16000 Hz gives 2000 * 4 = 8000 bytes, whatever the channel count. Dividing first keeps the
    // result a multiple of 4.
    bufferBytes_ = sampleRate / 8 * 4;
    return OpenDevice(sampleRate);
}

int AlsaSoundOutput::Write(const void* bytes, int length) {
    std::lock_guard<std::mutex> guard(lock_);
    if (pcm_ == nullptr) return -1;
    if (bytes == nullptr || length <= 0) return 0;
    const int frameBytes = channels_ * 2;
    snd_pcm_sframes_t avail = snd_pcm_avail_update(pcm_);
    // A negative count reports a device state such as an underrun. It is recovered and asked once
    // more; returning 0 lets the caller try later.
    if (avail < 0) {
        if (snd_pcm_recover(pcm_, static_cast<int>(avail), 1) < 0) return 0;
        avail = snd_pcm_avail_update(pcm_);
        if (avail < 0) return 0;
    }
    const int room = static_cast<int>(avail) * frameBytes;
    if (room <= frameBytes) return 0;
    // One frame of the free space is left unused. With 4-byte frames and 100 of them free, room is
    // 400: a request of 1000 is cut to 396, one of 300 passes whole.
    int amount = length < room ? length : room - frameBytes;
    amount -= amount % frameBytes;
    if (amount <= 0) return 0;
    const size_t samples = static_cast<size_t>(amount) / 2;
    // The volume is applied to a copy, because the caller's bytes are const.
    scratch_.resize(samples);
    std::memcpy(scratch_.data(), bytes, static_cast<size_t>(amount));
    if (volume_ != kVolumeMax) {
        // volume_ counts hundredths of a decibel: -2000 gives a gain of 10^-1 = 0.1, so a sample
        // of 1000 becomes 100.
        const double gain = std::pow(10.0, volume_ / 2000.0);
        for (int16_t& s : scratch_) s = static_cast<int16_t>(std::lround(s * gain));
    }
    snd_pcm_sframes_t written = snd_pcm_writei(pcm_, scratch_.data(),
                                               static_cast<snd_pcm_uframes_t>(amount / frameBytes));
    if (written < 0) {
        // Nothing was taken: the device is made ready again, and the 0 has the caller offer the
        // same bytes once more.
        snd_pcm_recover(pcm_, static_cast<int>(written), 1);
        return 0;
    }
    return static_cast<int>(written) * frameBytes;
}

bool AlsaSoundOutput::SetVolume(int value) {
    if (value < kVolumeMin || value > kVolumeMax) return false;
    std::lock_guard<std::mutex> guard(lock_);
    volume_ = value;
    return true;
}

int AlsaSoundOutput::GetVolume() const {
    std::lock_guard<std::mutex> guard(lock_);
    return volume_;
}

bool AlsaSoundOutput::SetFrequency(int hertz) {
    std::lock_guard<std::mutex> guard(lock_);
    if (pcm_ == nullptr || hertz < 100 || hertz > 200000) return false;
    if (hertz == rate_) return true;
    const int previous = rate_;
    CloseDevice();
    // The device runs at one rate: fast and slow play reopen it at the new one.
    if (OpenDevice(hertz) == 0) return true;
    // If the old rate cannot be reopened either, pcm_ stays null and the output counts as closed.
    OpenDevice(previous);
    return false;
}

void AlsaSoundOutput::Stop() {
    std::lock_guard<std::mutex> guard(lock_);
    if (pcm_ == nullptr) return;
    snd_pcm_drop(pcm_);
    // Dropping discards the queued samples and stops the device, which must be prepared before the
    // next Write can succeed.
    snd_pcm_prepare(pcm_);
}

void AlsaSoundOutput::Close() {
    std::lock_guard<std::mutex> guard(lock_);
    CloseDevice();
}

int AlsaSoundOutput::BufferBytes() const {
    std::lock_guard<std::mutex> guard(lock_);
    return pcm_ ? bufferBytes_ : 0;
}

}  // namespace kvaudio
