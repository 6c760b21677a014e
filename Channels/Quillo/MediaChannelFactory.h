#pragma once
// The channel registry: every channel of one net interface by its handle, the play-status task
// they post to, and the routes that turn the net media layer's notices, which name a stream,
// into calls on the channel that owns the stream.
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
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
    // A status of a stream that no channel answers to yet: its open has not returned.
    struct EarlyStatus {
        long code;
        long stream;
        int value;
    };
    static constexpr size_t kMaxEarlyStatuses = 64;

    void RouteStatus(long code, long stream, int value);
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
    std::mutex earlyLock;           // orders a status's lookup against a stream's claim
    std::deque<EarlyStatus> early;  // guarded by earlyLock
};
