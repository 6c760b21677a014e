#pragma once
// The microphone: a reader thread fills the buffers in turn and hands each full one to the
// capture callback.
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Audio/PcmBackend.h"

// data, bytes recorded, the user value given with the callback.
using AudioCaptureCallback = void (*)(char* data, unsigned long length, void* user);

class CSoundIn {
public:
    explicit CSoundIn(kvaudio::PcmBackend& backend);
    virtual ~CSoundIn();
    CSoundIn(const CSoundIn&) = delete;
    CSoundIn& operator=(const CSoundIn&) = delete;

    // Must not be called from the capture callback (it joins the thread that runs it).
    void Close();
    // False when already open, when no capture callback is set or the device does not open.
    bool Open(const kvaudio::PcmFormat& format, int bufferCount, int bufferSize);

    // Set before opening.
    void SetCaptureCallback(AudioCaptureCallback callback, void* user);
    bool IsOpen() const { return open_; }

private:
    void ReadLoop();

    kvaudio::PcmBackend& backend_;
    std::mutex openClose_;  // serialises Open and Close
    std::atomic<bool> open_{false};
    std::unique_ptr<kvaudio::PcmStream> device_;  // guarded by openClose_; the reader uses it
    std::vector<std::vector<char>> buffers_;      // guarded by openClose_; the reader fills them
    AudioCaptureCallback callback_ = nullptr;     // set before Open, read by the reader
    void* user_ = nullptr;                        // set before Open, read by the reader
    std::thread reader_;                          // started by Open, joined by Close
};
