#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Players/Mutra/CFrameParser.h"
#include "Players/Mutra/Queue/CMediaQueue.h"
#include "Players/Mutra/Queue/InputChunk.h"

namespace boost {
class thread;
}

// Cuts a program stream, fed packet by packet, into video frames (one pack each,
// from a pack header to the next) and audio packets, on a worker of its own.
class CBaseFrameParser final : public CFrameParser {
public:
    static constexpr uint64_t kQueueByteLimit = 0x100000;
    static constexpr size_t kFrameBufferSize = 0x80000;

    CBaseFrameParser();
    ~CBaseFrameParser() override;
    CBaseFrameParser(const CBaseFrameParser&) = delete;
    CBaseFrameParser& operator=(const CBaseFrameParser&) = delete;

    int InputData(const void* data, int length) override;
    int SetDataCallback(FrameDataCallback fn, void* user) override;

    int Start();
    // Closes the input for good; the frame still being collected is not handed on.
    int Stop();
    // One chunk on the caller's thread, for a parser that never started; -1 once it has.
    int ProcessInline(const void* data, int length);

private:
    void ParseThread();
    void ParseChunk(const InputChunk& chunk);
    void Append(const uint8_t* data, size_t length);
    void Deliver(const uint8_t* data, size_t length, const FrameInfo& info);

    std::mutex lifecycleLock_;  // orders start, inline use and stop
    CMediaQueue<InputChunk> inputQueue_{kQueueByteLimit};
    std::unique_ptr<boost::thread> parseWorker_;  // guarded by lifecycleLock_
    std::atomic<bool> running_{false};
    std::atomic<bool> stopped_{false};
    std::mutex callbackLock_;
    FrameDataCallback callback_ = nullptr;  // guarded by callbackLock_
    void* user_ = nullptr;                  // guarded by callbackLock_
    std::vector<uint8_t> frame_;            // the parse worker's alone
};
