#pragma once
// A camera's live stream: opened through the net media layer, fed to a player when a window or
// a frame callback needs one, handed to the caller's raw-data callback, reopened after a
// failure, each status change posted with kind 1.
#include <atomic>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <thread>

#include "Channels/Quillo/ChannelState.h"
#include "Channels/Quillo/VideoChannel.h"

class CVideoPlayer;
struct AVFrame;

class CRealPlayChannel : public CVideoChannel {
public:
    static constexpr int kKind = 1;

    CRealPlayChannel(std::shared_ptr<CPlayStatusNotifyTask> statusTask, CTessel* layer);
    ~CRealPlayChannel() override;

    // 0, the net media layer's code, or -1 (a camera id over 31 characters, no thread).
    int Open(long hwnd, const char* cameraId);
    int Close();
    void Shutdown() override;

    int SetYUVCallback(DecodedFrameCallback fn, void* user);
    int SetAVFrameCallback(AVFrameCallback fn, void* user);

    int GetVideoKBPS(float* out) override;
    void OnStreamStatus(int code, int value) override;
    void OnStreamData(int extValue, char payloadType, const char* data, int len) override;
    void OnForceClose(int code) override;
    int CapturePic(const char* path) override;
    int StartRecord(const char* path) override;
    void StopRecord() override;
    int AudioOpen() override;
    int AudioClose() override;
    int GetVideoResolution(Kv_VIDEO_RESOLUSTION* out) override;
    int GetPlayFPS(float* out) override;
    int GetDecodeFPS(float* out) override;

private:
    enum : int {
        kOpen = 0,
        kReopen = 1,
        kClosing = 2,
        kWaitReconnect = 3,
        kReady = 4,
        kFailed = 5,
        kClosedForGood = 6,
        kWaitFirstPacket = 7,
        kFirstPacket = 8,
        kPlayerOpening = 9,
        kPlayerError = 10,
        kPlayerStarted = 12,
        kErrorAfterOpen = 13,
        kPlaying = 14
    };
    static constexpr int kNoStartReport = 1 << 30;

    void Run();
    // One pass of the worker; false when the worker ends.
    bool Step(int current);
    bool Advance(int from, int to) { return state.Advance(from, to); }
    void Signal(int next) { state.Signal(next); }
    void CloseStream();
    int CreatePlayer();
    void ClosePlayer();
    void ResetPlayerStream();
    void FeedPlayer(const char* data, int len);
    int InputData(CVideoPlayer& p, const char* data, int len);
    void ApplyStartReport();
    std::shared_ptr<CVideoPlayer> Player() const;

    static void StartReportRelay(int result, void* user);
    static void FrameRelay(int port, unsigned char* frame, int size, int width, int height,
                           void* user);
    static void AVFrameRelay(int port, AVFrame* frame, int width, int height, void* user);

    std::atomic<uint64_t> openedAt{0};  // process clock, milliseconds
    mutable std::shared_mutex playerLock;
    std::shared_ptr<CVideoPlayer> player;  // guarded by playerLock
    std::thread thread;                    // started by Open, joined by Close
    std::atomic<bool> threadRunning{false};
    ChannelState state{kOpen, kClosing, kClosedForGood};
    std::atomic<int> startReport{kNoStartReport};  // Player_PlayStream's answer, not yet acted on
    char cameraId[32] = {};                        // written by Open before the worker starts
    std::atomic<long> hwnd{0};
    std::atomic<bool> playerCreated{false};
    std::atomic<bool> playerStreamOpen{false};  // written under playerLock
    std::shared_mutex yuvLock;
    DecodedFrameCallback yuvCallback = nullptr;  // guarded by yuvLock
    void* yuvUser = nullptr;                     // guarded by yuvLock
    std::shared_mutex avLock;
    AVFrameCallback avCallback = nullptr;  // guarded by avLock
    void* avUser = nullptr;                // guarded by avLock
    std::atomic<bool> decodeWanted{false};
};
