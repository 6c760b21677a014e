#pragma once
// Two-way voice with a camera: PCM from the operator's microphone is coded and sent on the
// talkback stream; voice received on it is decoded and handed to the caller's callback. Errors
// go out with kind 4. It never reconnects.
#include <atomic>
#include <memory>
#include <thread>

#include "Channels/Quillo/CQuillo.h"
#include "Channels/Quillo/MediaChannel.h"

class CPlayStatusNotifyTask;
class CTessel;

class CTalkbackChannel : public CMediaChannel {
public:
    static constexpr int kKind = 4;

    CTalkbackChannel(std::shared_ptr<CPlayStatusNotifyTask> statusTask, CTessel* layer);
    ~CTalkbackChannel() override;
    CTalkbackChannel(const CTalkbackChannel&) = delete;
    CTalkbackChannel& operator=(const CTalkbackChannel&) = delete;

    int GetVideoKBPS(float* out) override;
    void OnStreamStatus(int code, int value);
    void OnStreamData(int extValue, char payloadType, const char* data, int len);
    void OnForceClose(int code);
    long GetStreamHandle() const { return streamHandle.load(); }
    void SetHandle(long h) { handle.store(h); }
    long GetHandle() const { return handle.load(); }
    // 0, the net media layer's code, or -1 (a camera id over 31 characters, no thread).
    int Start(const char* cameraId, TalkbackAudioCallback fn, void* user);
    int Stop();
    void Shutdown() override;
    int SendData(unsigned char* pcm, int len);

private:
    enum : int { kWaiting = 0, kReady = 1, kError = 3, kCoding = 4 };

    void Run();
    void DestroyCodec();
    // The net media layer's answer to the close, or 0 when no stream is open.
    long StopStream();
    static void EncodedRelay(int codecHandle, const void* data, int len, void* user);
    static void DecodedRelay(int codecHandle, const void* pcm, int len, void* user);

    CTessel* layer;  // not owned
    std::atomic<long> streamHandle{-1};
    std::atomic<long> handle{-1};
    std::thread thread;
    std::atomic<bool> threadRunning{false};
    std::atomic<int> state{kWaiting};
    std::atomic<int> closeCode{0};
    char cameraId[32] = {};
    std::shared_ptr<CPlayStatusNotifyTask> statusTask;
    std::atomic<int> codec{-1};
    TalkbackAudioCallback audioCallback = nullptr;  // set before the stream can be ready
    void* audioUser = nullptr;
};
