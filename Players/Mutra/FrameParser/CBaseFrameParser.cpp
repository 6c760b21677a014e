/*
 * Groups program stream packets into frames. InputData starts a worker on first use and queues a
 * copy of the bytes; the worker hands each chunk to ParseChunk, which gathers video in frame_
 * until the next pack header closes the frame and passes audio on at once. ProcessInline does the
 * same on the caller's thread, but only while no worker has been started. Once a running parser is
 * stopped it cannot start again. lifecycleLock_ covers starting and stopping, callbackLock_ the
 * callback and its user pointer.
 */
#include "Players/Mutra/FrameParser/CBaseFrameParser.h"

#include <algorithm>
#include <boost/thread/thread_only.hpp>
#include <new>

#include "Players/Mutra/Bytes/ByteReader.h"
#include "Players/Mutra/Bytes/H264Nal.h"

namespace {

constexpr uint8_t kPackHeader = 0xBA;
constexpr uint8_t kSystemHeader = 0xBB;
constexpr uint8_t kStreamMap = 0xBC;
constexpr uint8_t kVideoPes = 0xE0;
constexpr uint8_t kAudioPes = 0xC0;

// Separate bits, so that the findings of several packets can be combined with OR.
constexpr int kSpsSeen = 1;
constexpr int kPpsSeen = 2;
constexpr int kOtherSeen = 4;

// Which NAL units a video PES payload opens with, up to the first that is not a
// parameter set.
int FindParamSets(const uint8_t* p, size_t n) {
    // A payload that does not open with a start code continues an earlier NAL unit and says
    // nothing about the frame type.
    if (n <= 4 || !IsStartCode4(p)) return 0;
    int bits = 0;
    for (size_t i = 0; n - i > 4; ++i) {
        if (!IsStartCode4(p + i)) continue;
        const int type = NalType(p[i + 4]);
        if (type == kNalSps) {
            bits |= kSpsSeen;
        } else if (type == kNalPps) {
            bits |= kPpsSeen;
        } else if (type != kNalAccessUnitDelimiter) {
            // The delimiter that opens access units in streams remuxed from a transport
            // stream says nothing about the frame.
            return bits | kOtherSeen;
        }
    }
    return bits;
}

// 1 when the frame's first decisive video PES has a NAL unit other than a parameter
// set without both parameter sets in front of it.
unsigned char ScanFrameType(const uint8_t* p, size_t n) {
    int bits = 0;
    // `i` never passes `n`, because of the check before it is advanced, so the unsigned difference
    // cannot wrap.
    for (size_t i = 0; n - i > 3;) {
        if (!(p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 1)) {
            ++i;
            continue;
        }
        const uint8_t id = p[i + 3];
        size_t step;
        if (id == kPackHeader) {
            if (n - i <= 13) break;
            // A pack header has 14 bytes plus the stuffing counted in the low three bits of the
            // last: 0xFB gives 3, so 17 in all.
            step = 14 + (p[i + 13] & 7);
        } else {
            if (n - i <= 5) break;
            const size_t packetLength = static_cast<size_t>(ReadBe16(p + i + 4));
            // The length field counts what follows its own 6 bytes: 00 1A gives a step of 32.
            step = 6 + packetLength;
            if (id == kVideoPes && n - i > 8) {
                // Byte 8 holds the length of the optional header fields: with 5 there, the payload
                // starts 14 bytes into the packet.
                const size_t start = i + 9 + p[i + 8];
                // The stated length may reach beyond the data, so the end is held to the buffer.
                const size_t end = std::min(i + step, n);
                if (start < end) bits |= FindParamSets(p + start, end - start);
                // SPS, PPS and then a slice give 1 | 2 | 4 = 7 and so 0, a key frame; a slice
                // alone gives 4 and so 1. Parameter sets from earlier packets of the frame count
                // too.
                if (bits & kOtherSeen) return ((bits & kSpsSeen) && (bits & kPpsSeen)) ? 0 : 1;
            }
        }
        if (step >= n - i) break;
        i += step;
    }
    // Without a decisive NAL unit the frame is reported as a key frame.
    return 0;
}

}  // namespace

CBaseFrameParser::CBaseFrameParser() { frame_.reserve(kFrameBufferSize); }

CBaseFrameParser::~CBaseFrameParser() { Stop(); }

int CBaseFrameParser::InputData(const void* data, int length) {
    if (!data || length <= 0) return -1;
    if (Start() != 0) return -1;
    const auto* bytes = static_cast<const uint8_t*>(data);
    InputChunk chunk;
    try {
        chunk.data.assign(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return inputQueue_.Push(chunk) ? 0 : -1;
}

int CBaseFrameParser::SetDataCallback(FrameDataCallback fn, void* user) {
    // Comes before the check, so a refused call also drops the queued chunks. frame_ is left
    // alone, since the worker uses it without a lock.
    inputQueue_.Clear();
    if (!fn || !user) return -1;
    std::lock_guard<std::mutex> guard(callbackLock_);
    callback_ = fn;
    user_ = user;
    return 0;
}

int CBaseFrameParser::Start() {
    std::lock_guard<std::mutex> guard(lifecycleLock_);
    if (running_) return 0;
    if (stopped_) return -1;
    // Set before the thread exists, because ParseThread tests it first and would otherwise end at
    // once.
    running_ = true;
    try {
        parseWorker_ = std::make_unique<boost::thread>(&CBaseFrameParser::ParseThread, this);
    } catch (...) {
        // Nothing may be thrown across the interface: a failed start stops the parser.
        running_ = false;
        stopped_ = true;
        inputQueue_.Close();
        return -1;
    }
    return 0;
}

int CBaseFrameParser::Stop() {
    std::lock_guard<std::mutex> guard(lifecycleLock_);
    if (!running_) return 0;
    running_ = false;
    stopped_ = true;
    // The worker may be waiting in Pop, so the queue is closed before the join. A frame still
    // waiting for its next pack header is not delivered.
    inputQueue_.Close();
    if (parseWorker_) parseWorker_->join();
    parseWorker_.reset();
    inputQueue_.Clear();
    return 0;
}

// Holds lifecycleLock_ while the callback runs, so the callback must not call InputData or
// ProcessInline on the same parser: the lock is not recursive.
int CBaseFrameParser::ProcessInline(const void* data, int length) {
    if (!data || length <= 0) return -1;
    std::lock_guard<std::mutex> guard(lifecycleLock_);
    if (running_ || stopped_) return -1;
    const auto* bytes = static_cast<const uint8_t*>(data);
    InputChunk chunk;
    try {
        chunk.data.assign(bytes, bytes + length);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    ParseChunk(chunk);
    return 0;
}

void CBaseFrameParser::ParseThread() {
    InputChunk chunk;
    while (running_ && inputQueue_.Pop(chunk)) {
        ParseChunk(chunk);
        // Lets go of the chunk's bytes before the next wait in Pop.
        chunk = InputChunk();
    }
}

// Only the first packet's id is looked at, and the whole chunk follows it. A chunk that does not
// begin with a start code is dropped.
void CBaseFrameParser::ParseChunk(const InputChunk& chunk) {
    const uint8_t* p = chunk.data.data();
    const size_t length = chunk.data.size();
    if (!HasPrefix(p, static_cast<int>(length), "\0\0\1", 3) || length < 4) return;
    switch (p[3]) {
        case kPackHeader:
            // A pack header opens the next frame, so the gathered one is complete only now and
            // goes out before the new bytes are added.
            if (!frame_.empty()) {
                const FrameInfo info = {0, ScanFrameType(frame_.data(), frame_.size()), 0, 0};
                Deliver(frame_.data(), frame_.size(), info);
                frame_.clear();
            }
            Append(p, length);
            break;
        case kSystemHeader:
        case kStreamMap:
        case kVideoPes:
            Append(p, length);
            break;
        case kAudioPes:
            // Audio does not pass through frame_, so it overtakes the video frame still being
            // gathered.
            Deliver(p, length, FrameInfo{1, 0, 0, 0});
            break;
        default:
            break;
    }
}

// frame_ never grows beyond kFrameBufferSize, which keeps the subtraction from wrapping and the
// insert within the space reserved by the constructor.
void CBaseFrameParser::Append(const uint8_t* data, size_t length) {
    // What does not fit is dropped: the frame is handed on shorter.
    if (length <= kFrameBufferSize - frame_.size())
        frame_.insert(frame_.end(), data, data + length);
}

void CBaseFrameParser::Deliver(const uint8_t* data, size_t length, const FrameInfo& info) {
    FrameDataCallback fn;
    void* user;
    {
        // Copied under the lock but called outside it, so a callback may itself call
        // SetDataCallback. The old callback can therefore still be running just after it was
        // replaced.
        std::lock_guard<std::mutex> guard(callbackLock_);
        fn = callback_;
        user = user_;
    }
    if (fn && user) fn(data, static_cast<int>(length), 0, &info, user);
}
