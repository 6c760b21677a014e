/*
 * Imitates a playback device by arithmetic on a clock. Write adds to a count of queued bytes and
 * Drain lowers it by the time passed, so a caller sees a buffer fill and empty although the
 * samples are never looked at. The public methods hold lock_ while they use this state, and Drain
 * expects it to be held.
 */
#include "Platform/Audio/NullSoundOutput.h"

#include <algorithm>
#include <chrono>

namespace kvaudio {
namespace {

uint64_t SteadyMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

// An empty clock falls back to steady milliseconds; a supplied one must count milliseconds too.
NullSoundOutput::NullSoundOutput(Clock clock) : clock_(clock ? std::move(clock) : Clock(SteadyMs)) {}

int NullSoundOutput::Open(int channels, int bitsPerSample, int sampleRate) {
    if (channels <= 0 || bitsPerSample != 16 || sampleRate <= 0) return -1;
    std::lock_guard<std::mutex> guard(lock_);
    open_ = true;
    blockBytes_ = channels * bitsPerSample / 8;
    rate_ = sampleRate;
    bufferBytes_ = sampleRate / 8 * 4;
    queued_ = 0;
    playing_ = false;
    lastMs_ = clock_();
    return 0;
}

void NullSoundOutput::Drain() {
    const uint64_t now = clock_();
    if (playing_) {
        // 20 ms at 16000 Hz with 2-byte blocks drain 20 * 16000 * 2 / 1000 = 640 bytes. The queue
        // stops at zero when more time has passed than it held.
        const double played = static_cast<double>(now - lastMs_) * rate_ * blockBytes_ / 1000.0;
        queued_ = std::max(0.0, queued_ - played);
    }
    // Moved on while idle as well, so that silence before a Write is not charged to its bytes.
    lastMs_ = now;
}

int NullSoundOutput::Write(const void* bytes, int length) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!open_ || bytes == nullptr || length <= 0) return open_ ? 0 : -1;
    Drain();
    // queued_ can hold a fraction and is rounded to the nearest byte. With 8000 bytes of buffer,
    // 7000 queued and 2-byte blocks, room is 1000 and a request of 1280 is cut to 998.
    const int room = bufferBytes_ - static_cast<int>(queued_ + 0.5);
    if (room <= blockBytes_) return 0;
    int amount = length < room ? length : room - blockBytes_;
    amount -= amount % blockBytes_;
    queued_ += amount;
    playing_ = true;
    return amount;
}

bool NullSoundOutput::SetVolume(int value) {
    if (value < kVolumeMin || value > kVolumeMax) return false;
    std::lock_guard<std::mutex> guard(lock_);
    volume_ = value;
    return true;
}

int NullSoundOutput::GetVolume() const {
    std::lock_guard<std::mutex> guard(lock_);
    return volume_;
}

bool NullSoundOutput::SetFrequency(int hertz) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!open_ || hertz < 100 || hertz > 200000) return false;
    // The time so far has to be settled at the old rate before the new one applies.
    Drain();
    rate_ = hertz;
    return true;
}

void NullSoundOutput::Stop() {
    std::lock_guard<std::mutex> guard(lock_);
    queued_ = 0;
    playing_ = false;
}

void NullSoundOutput::Close() {
    std::lock_guard<std::mutex> guard(lock_);
    open_ = false;
    queued_ = 0;
    playing_ = false;
}

int NullSoundOutput::BufferBytes() const {
    std::lock_guard<std::mutex> guard(lock_);
    return open_ ? bufferBytes_ : 0;
}

}  // namespace kvaudio
