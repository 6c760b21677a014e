/*
 * Moves stream data through a parse stage and an output stage. Input is copied into a queue, the
 * parse worker cuts frames from it, and in a two-stage parser a second worker multiplexes them and
 * calls back. Closing the queues and clearing the running flag ends the workers, and a stopped
 * parser stays stopped. ProcessInline takes the same path on the caller's thread and shuts the
 * workers out through the lifecycle lock.
 */
#include "Players/Mutra/Parsers/CStreamParser.h"

#include <boost/thread/thread_only.hpp>
#include <new>

CStreamParser::CStreamParser(bool twoStages) : twoStages_(twoStages) {}

CStreamParser::~CStreamParser() { StopWorkers(); }

int CStreamParser::InputData(const void* data, int length, int /*reserved*/) {
    if (!data || length <= 0) return -1;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const int mark = MarkChunk(bytes, length);
    // A refused chunk counts as success and does not start the workers.
    if (mark == kDropChunk) return 0;
    if (StartWorkers() != 0) return -1;
    InputChunk chunk;
    try {
        chunk.data.assign(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    chunk.mark = mark;
    return inputQueue_.Push(chunk) ? 0 : -1;
}

int CStreamParser::SetDataCallback(StreamDataCallback fn, void* user) {
    // Queued data is dropped before the arguments are checked, so a refused call empties the
    // queues too and leaves the earlier callback in place.
    frameQueue_.Clear();
    inputQueue_.Clear();
    if (!fn || !user) return -1;
    std::lock_guard<std::mutex> guard(callbackLock_);
    callback_ = fn;
    user_ = user;
    return 0;
}

int CStreamParser::ProcessInline(const void* data, int length) {
    if (!data || length <= 0) return -1;
    std::lock_guard<std::mutex> guard(lifecycleLock_);
    if (running_ || stopped_) return -1;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const int mark = MarkChunk(bytes, length);
    if (mark == kDropChunk) return 0;
    InputChunk chunk;
    try {
        chunk.data.assign(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    chunk.mark = mark;
    // The lifecycle lock is held for the whole run, so no worker can start while this plain flag
    // is set.
    inlineRun_ = true;
    RunParse(chunk);
    inlineRun_ = false;
    return 0;
}

int CStreamParser::StartWorkers() {
    std::lock_guard<std::mutex> guard(lifecycleLock_);
    if (running_) return 0;
    if (stopped_) return -1;
    // Set before the threads exist, because their loops test it and would end at once on false.
    running_ = true;
    try {
        parseWorker_ = std::make_unique<boost::thread>(&CStreamParser::ParseThread, this);
        if (twoStages_)
            outputWorker_ = std::make_unique<boost::thread>(&CStreamParser::OutputThread, this);
    } catch (...) {
        // Nothing may be thrown across the interface: a thread the system cannot
        // create is a failed start, and the parser stops for good.
        running_ = false;
        stopped_ = true;
        inputQueue_.Close();
        frameQueue_.Close();
        // If the output worker was the one that failed, the parse worker already runs and must be
        // joined before its thread object goes.
        if (parseWorker_) parseWorker_->join();
        parseWorker_.reset();
        return -1;
    }
    return 0;
}

// Can run twice, from the final parser and again from the base destructor; the second pass finds
// no threads to join.
void CStreamParser::StopWorkers() {
    std::lock_guard<std::mutex> guard(lifecycleLock_);
    running_ = false;
    stopped_ = true;
    // Closing comes before joining: a worker asleep in Push or Pop does not see the flags, and
    // join would wait for it forever.
    inputQueue_.Close();
    frameQueue_.Close();
    if (parseWorker_) parseWorker_->join();
    if (outputWorker_) outputWorker_->join();
    parseWorker_.reset();
    outputWorker_.reset();
    frameQueue_.Clear();
    inputQueue_.Clear();
}

int CStreamParser::MarkChunk(const uint8_t* /*data*/, int /*length*/) { return 0; }

void CStreamParser::OutputFrame(EsFrame& frame) {
    const int count = output_.MuxFrame(frame);
    if (count > 0) Deliver(output_.Data(), count);
}

void CStreamParser::EmitFrame(EsFrame& frame) {
    // Driven inline, the output stage runs at once on the same thread.
    if (inlineRun_) {
        RunOutput(frame);
        return;
    }
    frameQueue_.Push(frame);  // a closed queue refuses it; the frame is freed with `frame`
}

void CStreamParser::Deliver(const uint8_t* data, int length) {
    StreamDataCallback fn;
    void* user;
    {
        std::lock_guard<std::mutex> guard(callbackLock_);
        // Copied under the lock and called outside it, so a callback may set a new callback
        // without deadlock.
        fn = callback_;
        user = user_;
    }
    if (fn && user) fn(data, length, 0, user);
}

void CStreamParser::ParseThread() {
    InputChunk chunk;
    while (running_ && inputQueue_.Pop(chunk)) RunParse(chunk);
}

void CStreamParser::OutputThread() {
    EsFrame frame;
    while (running_ && frameQueue_.Pop(frame)) RunOutput(frame);
}

void CStreamParser::RunParse(InputChunk& chunk) {
    try {
        ParseChunk(chunk);
    } catch (const std::bad_alloc&) {
        // A frame that cannot be copied is dropped.
    }
    // The worker loop reuses this object, so its bytes are freed here and not held while the next
    // Pop waits.
    chunk = InputChunk();
}

void CStreamParser::RunOutput(EsFrame& frame) {
    try {
        OutputFrame(frame);
    } catch (const std::bad_alloc&) {
    }
    frame = EsFrame();
}
