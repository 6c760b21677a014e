#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "Players/Mutra/CStreamTransform.h"
#include "Players/Mutra/Mux/PsOutput.h"
#include "Players/Mutra/Queue/CMediaQueue.h"
#include "Players/Mutra/Queue/EsFrame.h"
#include "Players/Mutra/Queue/InputChunk.h"

namespace boost {
class thread;
}

// Common base of the vendor stream parsers: an input queue, a parse stage that cuts
// frames from chunks, a frame queue and an output stage that multiplexes them and
// calls the callback. Each stage runs on a worker of its own from the first
// InputData until destruction.
class CStreamParser : public CStreamTransform {
public:
    static constexpr uint64_t kQueueByteLimit = 0x100000;

    ~CStreamParser() override;
    CStreamParser(const CStreamParser&) = delete;
    CStreamParser& operator=(const CStreamParser&) = delete;

    int InputData(const void* data, int length, int reserved) final;
    int SetDataCallback(StreamDataCallback fn, void* user) final;

    // Runs one chunk through both stages on the caller's thread, for a parser whose
    // workers never started (benchmarks and the fuzzer drive it this way); -1 once
    // the workers run.
    int ProcessInline(const void* data, int length);

protected:
    static constexpr int kDropChunk = -1;

    // A one-stage parser delivers from ParseChunk and has no output worker.
    explicit CStreamParser(bool twoStages);

    // Each final parser calls it first in its destructor, while its stages still exist.
    void StopWorkers();

    // The chunk's mark, or kDropChunk to refuse it before it is queued.
    virtual int MarkChunk(const uint8_t* data, int length);
    virtual void ParseChunk(InputChunk& chunk) = 0;
    // Multiplexes the frame and delivers the program stream.
    virtual void OutputFrame(EsFrame& frame);

    // Hands a cut frame to the output stage.
    void EmitFrame(EsFrame& frame);
    void Deliver(const uint8_t* data, int length);
    PsOutput& Output() { return output_; }

private:
    int StartWorkers();
    void ParseThread();
    void OutputThread();
    void RunParse(InputChunk& chunk);
    void RunOutput(EsFrame& frame);

    const bool twoStages_;
    std::mutex lifecycleLock_;                     // orders start, inline use and stop
    std::unique_ptr<boost::thread> parseWorker_;   // guarded by lifecycleLock_
    std::unique_ptr<boost::thread> outputWorker_;  // guarded by lifecycleLock_
    std::atomic<bool> running_{false};
    std::atomic<bool> stopped_{false};  // a stopped parser is not started again
    bool inlineRun_ = false;            // only while ProcessInline runs, before any worker exists
    CMediaQueue<InputChunk> inputQueue_{kQueueByteLimit};
    CMediaQueue<EsFrame> frameQueue_{kQueueByteLimit};
    PsOutput output_;  // the output stage's alone
    std::mutex callbackLock_;
    StreamDataCallback callback_ = nullptr;  // guarded by callbackLock_
    void* user_ = nullptr;                   // guarded by callbackLock_
};
