#pragma once
// A codec of two independent halves, encode and decode. Each half owns an input queue and a
// callback; a subclass brings the coder and the worker that feeds it.
#include <atomic>
#include <memory>
#include <mutex>

#include "Players/Tamb/AudioCodecInterface.h"

class CAudioDataQueue;

class CAudioCodecBase {
public:
    static constexpr int kEncodeQueueBytes = 0x1400000;
    static constexpr int kDecodeQueueBytes = 0x200000;

    explicit CAudioCodecBase(int format);
    virtual ~CAudioCodecBase();
    CAudioCodecBase(const CAudioCodecBase&) = delete;
    CAudioCodecBase& operator=(const CAudioCodecBase&) = delete;

    void SetHandle(int handle) { handle_ = handle; }
    int GetHandle() const { return handle_; }
    int GetFormat() const { return format_; }

    virtual int StartEncode(AC_DataCallback callback, void* user);
    virtual int PushPCMData(const void* data, int length);
    virtual int StopEncode();
    virtual void ReleaseEncode();
    virtual int InitEncoder() = 0;
    virtual int EncodeFrame(const unsigned char* pcm, unsigned char* frame) = 0;
    virtual void EncodeThread() = 0;
    virtual int ReleaseEncoder() = 0;

    virtual int StartDecode(AC_DataCallback callback, void* user);
    virtual int PushAudioFrame(const void* data, int length);
    virtual int StopDecode();
    virtual void ReleaseDecode();
    virtual int InitDecoder() = 0;
    virtual void DecodeThread() = 0;
    virtual int DecodeFrame(const unsigned char* frame, unsigned char* pcm) = 0;
    virtual int ReleaseDecoder() = 0;

protected:
    // One coding step: a whole input unit into a whole output unit; 0 on success.
    using CodeStep = int (CAudioCodecBase::*)(const unsigned char* in, unsigned char* out);

    struct Half {
        // Cleared by a stop before it joins the worker, which polls it.
        std::atomic<bool> started{false};
        // Written only while no worker runs: before the start makes it, after the stop joins it.
        AC_DataCallback callback = nullptr;
        void* user = nullptr;
        std::mutex queueLock;
        std::shared_ptr<CAudioDataQueue> queue;  // guarded by queueLock; replaced by each start
    };

    // The body of a half's worker: while the half is started, waits for whole input units,
    // codes each and hands the result to the half's callback. A unit that fails to code is
    // dropped.
    void PumpUnits(Half& half, int inBytes, int outBytes, CodeStep code);

    Half& EncodeHalf() { return encode_; }
    Half& DecodeHalf() { return decode_; }

private:
    // Steps 1 to 5 of a start; 0 when the half is now started.
    static int OpenHalf(Half& half, AC_DataCallback callback, void* user, int queueBytes);
    static int PushHalf(Half& half, const void* data, int length);
    static void ReleaseHalf(Half& half);

    int handle_ = 0;
    const int format_;
    Half encode_;
    Half decode_;
};
