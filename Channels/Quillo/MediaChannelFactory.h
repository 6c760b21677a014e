#pragma once
// The channel registry: every channel of one net interface by its handle, the play-status task
// they post to, and the routes that turn the net media layer's notices, which name a stream,
// into calls on the channel that owns the stream.
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <vector>

#include "Channels/Quillo/CQuillo.h"

class CLocalFileChannel;
class CPlayStatusNotifyTask;
class CTalkbackChannel;
class CVideoChannel;

class CMediaChannelFactory {
public:
    CMediaChannelFactory();
    virtual ~CMediaChannelFactory();
    CMediaChannelFactory(const CMediaChannelFactory&) = delete;
    CMediaChannelFactory& operator=(const CMediaChannelFactory&) = delete;

    void SetUpper(IKvNetIFNotifier* upper);
    const std::shared_ptr<CPlayStatusNotifyTask>& StatusTask() const { return statusTask; }

    void AddVideoChannel(long handle, std::shared_ptr<CVideoChannel> channel);
    std::shared_ptr<CVideoChannel> FindVideoChannel(long handle);
    std::shared_ptr<CVideoChannel> TakeVideoChannel(long handle);
    std::shared_ptr<CVideoChannel> FindVideoByStream(long stream);

    void AddLocalFileChannel(long handle, std::shared_ptr<CLocalFileChannel> channel);
    std::shared_ptr<CLocalFileChannel> FindLocalFileChannel(long handle);
    std::shared_ptr<CLocalFileChannel> TakeLocalFileChannel(long handle);

    void AddTalkbackChannel(long handle, std::shared_ptr<CTalkbackChannel> channel);
    std::shared_ptr<CTalkbackChannel> FindTalkbackChannel(long handle);
    std::shared_ptr<CTalkbackChannel> TakeTalkbackChannel(long handle);
    std::shared_ptr<CTalkbackChannel> FindTalkbackByStream(long stream);

    // Empties the three tables and ends every channel that was in them, on the calling thread.
    void ShutdownAll();

    // The bridge's routes; user is the registry.
    static void StreamStatusRoute(long code, long stream, int value, void* user);
    static void VideoDataRoute(long stream, int extValue, char payloadType, const char* data,
                               int len, void* user);
    static void VoiceDataRoute(long stream, int extValue, char payloadType, const char* data,
                               int len, void* user);
    static void PlaybackEndRoute(long first, long stream, int reason, void* user);
    static void DownloadEndRoute(long first, long stream, int reason, void* user);
    static void ForceCloseRoute(long first, int value, long stream, int code, void* user);

private:
    // What the net media layer reported of a stream that no channel answers to yet (its open
    // has not returned): kept in order until the channel claims the stream.
    struct EarlyNotice {
        enum Kind { kStatus, kVideoData, kVoiceData } kind;
        long stream;
        int code;   // a status's code, or the packet's extension value
        int value;  // a status's value, or the packet's payload type
        std::vector<char> bytes;
    };
    static constexpr size_t kMaxEarlyNotices = 4096;
    static constexpr size_t kMaxEarlyBytes = 4 << 20;

    // Delivers the notice to the channel that answers to its stream, or keeps it: false when
    // kept. The channel's call runs outside every lock.
    bool Route(EarlyNotice::Kind kind, long stream, int code, int value, const char* data, int len);
    // False when no channel answers to the notice's stream.
    bool Deliver(const EarlyNotice& notice, const char* data, int len);
    bool Answers(EarlyNotice::Kind kind, long stream);
    bool HasEarlyLocked(long stream) const;
    void KeepLocked(EarlyNotice notice);
    void ClaimStream(long stream);

    template <typename Channel>
    struct Table {
        std::shared_mutex lock;
        std::map<long, std::shared_ptr<Channel>> channels;  // guarded by lock
    };

    std::shared_ptr<CPlayStatusNotifyTask> statusTask;
    std::atomic<IKvNetIFNotifier*> upper{nullptr};
    Table<CVideoChannel> videoChannels;
    Table<CLocalFileChannel> localFileChannels;
    Table<CTalkbackChannel> talkbackChannels;
    std::mutex earlyLock;           // orders a notice's lookup against a stream's claim
    std::deque<EarlyNotice> early;  // guarded by earlyLock
    size_t earlyBytes = 0;          // guarded by earlyLock
    std::set<long> draining;        // guarded by earlyLock: streams whose notices are delivered
    // early.size() + draining.size(): while 0, packets of known streams skip the lock.
    std::atomic<size_t> earlyPending{0};
};
