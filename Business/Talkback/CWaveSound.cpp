/*
 * Plays sound through a ring of fixed-size slots, which Play fills and a single thread hands to
 * the device. lock_ covers the slots, counters and flags, and changed_ wakes the thread when they
 * change. Open starts paused, so blocks queue up until Restart is called.
 */
#include "Business/Talkback/CWaveSound.h"

#include <algorithm>
#include <cstring>

#include "Platform/Win/DebugOutput.h"

CWaveSound::CWaveSound(kvaudio::PcmBackend& backend) : backend_(backend) {}

CWaveSound::~CWaveSound() { Close(); }

bool CWaveSound::Open(const kvaudio::PcmFormat& format) {
    std::lock_guard<std::mutex> guard(openClose_);
    // IsOpen takes lock_ itself, and that mutex is not recursive, so it is not held yet here.
    // Where both locks are needed, openClose_ comes first.
    if (IsOpen()) return false;
    std::string error;
    device_ = backend_.OpenPlayback(format, error);
    if (!device_) {
        OutputDebugStringA(("Open audio fail\n" + error + "\n").c_str());
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(lock_);
        for (Slot& slot : slots_) slot.queued = false;
        written_ = finished_ = 0;
        paused_ = true;
        open_ = true;
    }
    player_ = std::thread(&CWaveSound::PlayLoop, this);
    return true;
}

void CWaveSound::Restart() {
    std::lock_guard<std::mutex> lock(lock_);
    paused_ = false;
    changed_.notify_all();
}

bool CWaveSound::Play(const void* block, size_t length) {
    if (block == nullptr || length == 0) return false;
    const auto* bytes = static_cast<const unsigned char*>(block);
    bool all = true;
    // PlayOne stands left of the && so that later pieces are still tried after one is dropped;
    // false means at least one was.
    for (size_t at = 0; at < length; at += talkback::kBlockBytes)
        all = PlayOne(bytes + at, std::min<size_t>(talkback::kBlockBytes, length - at)) && all;
    return all;
}

bool CWaveSound::PlayOne(const unsigned char* piece, size_t length) {
    std::lock_guard<std::mutex> lock(lock_);
    if (!open_) return false;
    // The counters keep rising and the remainder picks the slot: with six slots, written_ 7 lands
    // in slot 1.
    Slot& slot = slots_[written_ % slots_.size()];
    // The device is six blocks behind: this one is dropped rather than delayed.
    if (slot.queued) return false;
    std::memcpy(slot.data.data(), piece, length);
    // The device is given whole slots, so a short last piece is filled up with zeros.
    std::memset(slot.data.data() + length, 0, slot.data.size() - length);
    slot.queued = true;
    ++written_;
    changed_.notify_all();
    return true;
}

void CWaveSound::PlayLoop() {
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        Slot& slot = slots_[finished_ % slots_.size()];
        // A cleared open_ also ends the wait, so Close can stop a paused or idle thread.
        changed_.wait(lock, [&] { return !open_ || (!paused_ && slot.queued); });
        if (!open_) return;
        // A queued slot is left alone by Play, so the device reads it without the lock.
        lock.unlock();
        const bool played = device_->Transfer(slot.data.data(), static_cast<int>(slot.data.size()));
        lock.lock();
        if (!played) return;
        slot.queued = false;
        ++finished_;
    }
}

void CWaveSound::Close() {
    std::lock_guard<std::mutex> guard(openClose_);
    {
        std::lock_guard<std::mutex> lock(lock_);
        if (!open_) return;
        open_ = false;
        changed_.notify_all();
    }
    // Interrupt comes before the join to end a transfer in progress. lock_ is free by now, because
    // the thread needs it to see open_ cleared and leave.
    device_->Interrupt();
    player_.join();
    device_.reset();
    std::lock_guard<std::mutex> lock(lock_);
    for (Slot& slot : slots_) slot.queued = false;
    written_ = finished_ = 0;
}

bool CWaveSound::IsOpen() const {
    std::lock_guard<std::mutex> lock(lock_);
    return open_;
}

unsigned long CWaveSound::BlocksWritten() const {
    std::lock_guard<std::mutex> lock(lock_);
    return written_;
}

unsigned long CWaveSound::BlocksFinished() const {
    std::lock_guard<std::mutex> lock(lock_);
    return finished_;
}
