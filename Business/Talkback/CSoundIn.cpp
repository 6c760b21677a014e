/*
 * Captures sound on its own thread, which reads blocks from the device into a ring of equal
 * buffers and passes them to the callback. Open prepares the device and buffers before the thread
 * starts, and Close joins the thread before releasing them.
 */
#include "Business/Talkback/CSoundIn.h"

#include "Platform/Win/DebugOutput.h"

CSoundIn::CSoundIn(kvaudio::PcmBackend& backend) : backend_(backend) {}

CSoundIn::~CSoundIn() { Close(); }

void CSoundIn::SetCaptureCallback(AudioCaptureCallback callback, void* user) {
    callback_ = callback;
    user_ = user;
}

bool CSoundIn::Open(const kvaudio::PcmFormat& format, int bufferCount, int bufferSize) {
    std::lock_guard<std::mutex> guard(openClose_);
    if (open_ || callback_ == nullptr || bufferCount <= 0 || bufferSize <= 0) return false;
    std::string error;
    device_ = backend_.OpenCapture(format, error);
    if (!device_) {
        OutputDebugStringA((error + "\n").c_str());
        return false;
    }
    buffers_.assign(static_cast<size_t>(bufferCount),
                    std::vector<char>(static_cast<size_t>(bufferSize)));
    open_ = true;
    reader_ = std::thread(&CSoundIn::ReadLoop, this);
    return true;
}

void CSoundIn::ReadLoop() {
    // With three buffers next runs 0, 1, 2, 0. The callback runs on this thread, so the next read
    // waits for its return.
    for (size_t next = 0;; next = (next + 1) % buffers_.size()) {
        std::vector<char>& buffer = buffers_[next];
        if (!device_->Transfer(buffer.data(), static_cast<int>(buffer.size()))) break;
        // Closing clears the flag first, so a block filled during the reset goes nowhere.
        if (!open_) break;
        callback_(buffer.data(), static_cast<unsigned long>(buffer.size()), user_);
    }
}

void CSoundIn::Close() {
    std::lock_guard<std::mutex> guard(openClose_);
    // The exchange lets a repeated Close return before it touches the released device.
    if (!open_.exchange(false)) return;
    device_->Interrupt();
    reader_.join();
    device_.reset();
    buffers_.clear();
}
