/*
 * Runs the two halves of a codec through shared helpers. A start gives the half a callback and a
 * fresh queue, sets its flag and then calls the subclass's Init; pushes fill the queue, and
 * PumpUnits takes whole units from it, codes them and calls the callback. A stop clears the flag
 * before it calls the subclass's Release.
 */
#include "Players/Tamb/CAudioCodecBase.h"

#include <chrono>
#include <new>
#include <thread>
#include <vector>

#include "Players/Tamb/CAudioDataQueue.h"

namespace {

// The workers poll their queue; there is no wake-up signal.
constexpr std::chrono::milliseconds kPollInterval(10);

}  // namespace

CAudioCodecBase::CAudioCodecBase(int format) : format_(format) {}

// Virtual calls in a base destructor reach this class's own versions. Workers must have ended by
// now, because PumpUnits uses the half and the subclass's coder.
CAudioCodecBase::~CAudioCodecBase() {
    ReleaseEncode();
    ReleaseDecode();
}

int CAudioCodecBase::OpenHalf(Half& half, AC_DataCallback callback, void* user, int queueBytes) {
    // Checked first, so a second start leaves the callback and queue of a running half untouched.
    if (half.started) return kAcErrStarted;
    if (callback == nullptr) return kAcErrBadArgument;
    half.callback = callback;
    half.user = user;
    std::shared_ptr<CAudioDataQueue> queue(new (std::nothrow) CAudioDataQueue(queueBytes));
    if (!queue) return kAcErrNoMemory;
    {
        // Bytes queued before a stop go with the old queue.
        std::lock_guard<std::mutex> guard(half.queueLock);
        half.queue = std::move(queue);
    }
    half.started = true;
    return kAcOk;
}

int CAudioCodecBase::PushHalf(Half& half, const void* data, int length) {
    std::shared_ptr<CAudioDataQueue> queue;
    {
        // The lock covers just the copy of the pointer. The copy keeps the queue alive during the
        // push even if the half drops or replaces it meanwhile.
        std::lock_guard<std::mutex> guard(half.queueLock);
        queue = half.queue;
    }
    if (!queue) return kAcErrUnknownHandle;  // never started: there is no queue to take it
    if (data == nullptr) return kAcErrBadArgument;
    return queue->Push(data, length) ? kAcOk : kAcErrPushRefused;
}

void CAudioCodecBase::ReleaseHalf(Half& half) {
    {
        std::lock_guard<std::mutex> guard(half.queueLock);
        half.queue.reset();
    }
    half.callback = nullptr;
    half.user = nullptr;
}

int CAudioCodecBase::StartEncode(AC_DataCallback callback, void* user) {
    const int opened = OpenHalf(encode_, callback, user, kEncodeQueueBytes);
    if (opened != kAcOk) return opened;
    // Any other format keeps its queue but gets no coder until it is stopped.
    return format_ == kAcFormatG722 ? InitEncoder() : kAcErrBadArgument;
}

int CAudioCodecBase::PushPCMData(const void* data, int length) { return PushHalf(encode_, data, length); }

int CAudioCodecBase::StopEncode() {
    if (!encode_.started) return kAcErrUnknownHandle;
    // The worker loops on this flag, so it has to be cleared before anything waits for the worker
    // to end.
    encode_.started = false;
    if (format_ == kAcFormatG722) ReleaseEncoder();
    return kAcOk;
}

void CAudioCodecBase::ReleaseEncode() { ReleaseHalf(encode_); }

int CAudioCodecBase::StartDecode(AC_DataCallback callback, void* user) {
    const int opened = OpenHalf(decode_, callback, user, kDecodeQueueBytes);
    if (opened != kAcOk) return opened;
    // For another format the half is already started when this error returns, so a further start
    // gives kAcErrStarted until StopDecode is called.
    return format_ == kAcFormatG722 ? InitDecoder() : kAcErrBadArgument;
}

int CAudioCodecBase::PushAudioFrame(const void* data, int length) { return PushHalf(decode_, data, length); }

int CAudioCodecBase::StopDecode() {
    if (!decode_.started) return kAcErrUnknownHandle;
    decode_.started = false;
    if (format_ == kAcFormatG722) ReleaseDecoder();
    return kAcOk;
}

void CAudioCodecBase::ReleaseDecode() { ReleaseHalf(decode_); }

void CAudioCodecBase::PumpUnits(Half& half, int inBytes, int outBytes, CodeStep code) {
    std::shared_ptr<CAudioDataQueue> queue;
    {
        std::lock_guard<std::mutex> guard(half.queueLock);
        queue = half.queue;
    }
    std::vector<unsigned char> in;
    std::vector<unsigned char> out;
    // An exception that left a thread's function would end the process, so the allocation failure
    // is caught here.
    try {
        in.resize(inBytes);
        out.resize(outBytes);
    } catch (const std::bad_alloc&) {
        return;  // the half stays started and gives nothing until it is stopped
    }
    if (!queue) return;
    while (half.started) {
        // Units are coded whole: with 1300 bytes queued and units of 1280, one is coded and 20
        // bytes wait for more. Going back to the loop's head after each sleep lets a stop be
        // noticed while the queue is short.
        if (queue->Size() < inBytes) {
            std::this_thread::sleep_for(kPollInterval);
            continue;
        }
        if (queue->Read(in.data(), inBytes) != inBytes) continue;
        if ((this->*code)(in.data(), out.data()) != kAcOk) continue;
        half.callback(handle_, out.data(), outBytes, half.user);
    }
}
