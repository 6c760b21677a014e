#pragma once
// A recording fetched as a download stream: every packet goes to the caller's raw-data
// callback; a failed stream is reopened at the position reached; statuses go out with kind 3.
// It has no player.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "Channels/Quillo/ChannelState.h"
#include "Channels/Quillo/RecordingEnd.h"
#include "Channels/Quillo/VideoChannel.h"

class CDownloadChannel : public CVideoChannel {
public:
    static constexpr int kKind = 3;

    CDownloadChannel(std::shared_ptr<CPlayStatusNotifyTask> statusTask, CTessel* layer);
    ~CDownloadChannel() override;

    // 0, the net media layer's code, or -1 when no thread can be made.
    int Open(const HLV_DATA_TYPE::RECORD_INFO* rec, int64_t position);
    void Stop();
    void Shutdown() override;
    // The command of the last control the platform took.
    void SetLastControl(int command) { lastControlType.store(command); }
    // The platform ended the download by an exception: the stream is closed and opened again.
    void OnExceptionEnd();
    // The platform sent the whole recording: the silence that follows is no failure. The end
    // notice comes by the signalling connection and can overtake the last media packets, so
    // the worker tells it (runs tell) once the last packets are in.
    void OnNormalEnd(std::function<void()> tell);

    int GetVideoKBPS(float* out) override;
    void OnStreamStatus(int code, int value) override;
    void OnStreamData(int extValue, char payloadType, const char* data, int len) override;
    void OnForceClose(int code) override;

private:
    enum : int {
        kOpen = 0,
        kError = 2,
        kReady = 3,
        kFirstPacket = 4,
        kTimedOut = 5,
        kReopen = 6,
        kClosedForGood = 7,
        kDownloading = 8,
        kExceptionEnd = 9
    };
    static constexpr int kPausedCommand = 2;

    void Run();
    bool Step(int current);
    void TellEndWhenQuiet();
    bool Advance(int from, int to) { return state.Advance(from, to); }
    void Signal(int next) { state.Signal(next); }
    void CloseStream();
    long OpenStream();

    HLV_DATA_TYPE::RECORD_INFO record;  // written by Open before the worker starts
    std::atomic<int64_t> position{0};   // bytes: where a reopen starts
    std::atomic<int> lastControlType{0};
    std::atomic<uint64_t> lastDataAt{0};  // process clock, milliseconds
    std::atomic<bool> threadRunning{false};
    std::thread thread;
    ChannelState state{kOpen, kClosedForGood, kClosedForGood};
    std::atomic<bool> ended{false};
    std::mutex endLock;
    std::function<void()> endTell;  // guarded by endLock: the end notice not yet told
    RecordingEnd recordingEnd;      // guarded by endLock
    // Data of the stream opened last came: a fast sender's first packets may arrive before its
    // stream reports ready.
    std::atomic<bool> dataSinceOpen{false};
};
