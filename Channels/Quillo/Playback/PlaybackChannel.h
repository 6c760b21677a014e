#pragma once
// A recording played back from the platform: one record, or a first record and the records
// that follow it, each opened in turn. With a window the received data goes through the
// record cache to the cached player, and the sender is throttled by the cache's backlog;
// without one it goes only to the caller's raw-data callback. Statuses are posted with kind 2.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "Channels/Quillo/Cache/RecordCacheList.h"
#include "Channels/Quillo/Playback/PlayBackChannelFactory.h"
#include "Channels/Quillo/QuilloCodes.h"
#include "Channels/Quillo/RecordingEnd.h"
#include "Channels/Quillo/VideoChannel.h"

class PlaybackPlayer;

class CPlaybackChannel : public CVideoChannel, public IPlayBackChannel {
public:
    static constexpr int kKind = 2;

    CPlaybackChannel(std::shared_ptr<CPlayStatusNotifyTask> statusTask, CTessel* layer);
    // Stops the channel, then deletes its cache files and their folder.
    ~CPlaybackChannel() override;

    // 0; -1 for a camera id that names no cache folder, no cache folder, no player or no
    // thread; the net media layer's or the cache's code otherwise.
    long Open(long hwnd, HLV_DATA_TYPE::RECORD_INFO* first, int64_t position,
              const std::list<HLV_DATA_TYPE::RECORD_INFO>* records) override;
    long Stop() override;
    long ControlPlayback(HLV_DATA_TYPE::MediaControl& ctl) override;
    void NotifyRemoteVideoEnd(int reason) override;
    void Shutdown() override;

    // The cached player's reports: 0 playing, 105 everything played, negative a failure.
    void NotifyPlaybackStatus(int status);
    // One pass of the throttle at this backlog (the worker's is the cache's).
    void ControlRemoteCache(int64_t backlog);

    int GetVideoKBPS(float* out) override;
    void OnStreamStatus(int code, int value) override;
    void OnStreamData(int extValue, char payloadType, const char* data, int len) override;
    void OnForceClose(int code) override;
    int CapturePic(const char* path) override;
    int StartRecord(const char* path) override;
    void StopRecord() override;
    int GetVideoResolution(Kv_VIDEO_RESOLUSTION* out) override;
    int GetPlayFPS(float* out) override;
    int GetDecodeFPS(float* out) override;

    // What tests read back.
    int State() const { return state.load(); }
    int RemoteMode() const { return remoteMode.load(); }
    int64_t BytesReceived() const { return bytesReceived.load(); }
    HLV_DATA_TYPE::RECORD_INFO CurrentRecord() const;
    const CRecordCacheList& Cache() const { return cache; }

private:
    // Posted (kind 2) when a recording played without a window has all come.
    static constexpr int kStatusEnded = 106;
    // The player type until the stream's first status names it.
    static constexpr int kPlayerTypeUntilReady = 98;
    static constexpr int kNoCachedPlayer = kQuilloErrNoLocalFile;
    static constexpr int kNoPlayerValue = kQuilloErrNotServed;
    // Commands of a MediaControl.
    static constexpr int kCommandPause = 2;
    static constexpr int kCommandResume = 3;
    static constexpr int kCommandFast = 5;
    static constexpr int kCommandSlow = 6;
    static constexpr std::chrono::milliseconds kPausedPoll{200};
    static constexpr std::chrono::milliseconds kThrottlePoll{50};

    enum : int {
        kInitial = -1,
        kReopen = 1,
        kClosing = 2,
        kPausedByCaller = 3,
        kWaitReconnect = 4,
        kReady = 5,
        kConnectFailed = 6,
        kWaitFirstPacket = 7,
        kFirstPacket = 8,
        kCached = 9,
        kTimedOut = 10,
        kSent = 11,
        kDirect = 12,
        kErrorClose = 13,
        kIdle = 14
    };

    void Run();
    // One pass of the worker; false when the worker ends.
    bool Step(int current);
    bool Advance(int from, int to) { return state.compare_exchange_strong(from, to); }
    // Another thread's move: a closing channel stays closing.
    void Signal(int next);
    void Post(long status);
    void CloseStream();
    long OpenStream(int64_t position, bool flag);
    bool MoveToNextRecord();
    void StartCachedPlayer();
    std::shared_ptr<PlaybackPlayer> CachedPlayer() const;
    void DropCachedPlayer();
    int CallCachedPlayer(int (*call)(int handle), int none) const;

    std::atomic<long> hwnd{0};
    mutable std::mutex recordLock;
    HLV_DATA_TYPE::RECORD_INFO record;              // guarded by recordLock
    std::list<HLV_DATA_TYPE::RECORD_INFO> records;  // written by Open, then the worker's
    CRecordCacheList cache;                         // before the player that reads it
    mutable std::mutex playerLock;
    std::shared_ptr<PlaybackPlayer> cachedPlayer;  // guarded by playerLock
    std::atomic<bool> caching{false};
    std::atomic<bool> cacheRefused{false};  // the cache refused a packet since the last open
    std::atomic<bool> threadRunning{false};
    std::thread thread;  // started by Open, joined by Stop
    std::atomic<int> state{kInitial};
    std::atomic<int> remoteMode{1};
    std::atomic<int64_t> bytesReceived{0};  // since the current record was opened
    std::atomic<uint64_t> openedAt{0};      // process clock, milliseconds
    std::atomic<uint64_t> lastDataAt{0};    // process clock, milliseconds
    RecordingEnd recordingEnd;              // the worker's own
    std::mutex controlLock;                 // a caller's pause against the throttle
};
