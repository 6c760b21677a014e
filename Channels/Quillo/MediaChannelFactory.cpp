/*
 * Keeps the channels in three tables by handle and carries the layer's callbacks, which name a
 * stream, to the channel that owns it. Each table has its own lock, held only for the lookup or
 * change, and channels are called after it is released. Notices for a stream that no channel
 * answers to yet are queued; the channel's claim then delivers them in order. The queue, its byte
 * count and the set of streams being drained share earlyLock, while the atomic earlyPending lets
 * the data path skip that lock when nothing waits.
 */
#include "Channels/Quillo/MediaChannelFactory.h"

#include <mutex>

#include "Channels/Quillo/DownloadChannel.h"
#include "Channels/Quillo/LocalFileChannel.h"
#include "Channels/Quillo/PlayStatusNotifyTask.h"
#include "Channels/Quillo/Playback/PlayBackChannelFactory.h"
#include "Channels/Quillo/TalkbackChannel.h"
#include "Channels/Quillo/VideoChannel.h"

namespace {

template <typename Table, typename Channel>
void AddTo(Table& table, long handle, std::shared_ptr<Channel> channel) {
    std::unique_lock<std::shared_mutex> guard(table.lock);
    table.channels[handle] = std::move(channel);
}

// Hands out a shared reference, so the channel outlives a take by another thread for as long as
// the caller uses it.
template <typename Table>
auto FindIn(Table& table, long handle) -> typename decltype(table.channels)::mapped_type {
    std::shared_lock<std::shared_mutex> guard(table.lock);
    auto it = table.channels.find(handle);
    if (it == table.channels.end()) return nullptr;
    return it->second;
}

// The channel is moved out under the lock but ended by the caller after it, and a second take of
// the same handle gets null.
template <typename Table>
auto TakeFrom(Table& table, long handle) -> typename decltype(table.channels)::mapped_type {
    std::unique_lock<std::shared_mutex> guard(table.lock);
    auto it = table.channels.find(handle);
    if (it == table.channels.end()) return nullptr;
    auto channel = std::move(it->second);
    table.channels.erase(it);
    return channel;
}

// A closed stream is -1 and matches nothing.
template <typename Table>
auto FindByStream(Table& table, long stream) -> typename decltype(table.channels)::mapped_type {
    if (stream == -1) return nullptr;
    std::shared_lock<std::shared_mutex> guard(table.lock);
    // The tables are keyed by handle, so channels are asked in turn for their present stream. The
    // shared lock lets receive threads search side by side.
    for (const auto& entry : table.channels) {
        if (entry.second->GetStreamHandle() == stream) return entry.second;
    }
    return nullptr;
}

// Empties the table in one step, so the Shutdown calls, which join workers, run without the lock
// while lookups already find nothing.
template <typename Table>
auto TakeAll(Table& table) -> decltype(table.channels) {
    std::unique_lock<std::shared_mutex> guard(table.lock);
    return std::move(table.channels);
}

CMediaChannelFactory& Registry(void* user) { return *static_cast<CMediaChannelFactory*>(user); }

}  // namespace

CMediaChannelFactory::CMediaChannelFactory()
    : statusTask(std::make_shared<CPlayStatusNotifyTask>()) {}

CMediaChannelFactory::~CMediaChannelFactory() = default;

// Atomic because DownloadEndRoute's notice reads it while another thread may be setting it.
void CMediaChannelFactory::SetUpper(IKvNetIFNotifier* n) { upper.store(n); }

void CMediaChannelFactory::AddVideoChannel(long handle, std::shared_ptr<CVideoChannel> channel) {
    // Set before the channel is registered and opened, as the claim must be there when the first
    // stream exists. It holds a bare pointer to this registry, which therefore has to outlive the
    // channel's use of it.
    channel->SetStreamClaim([this](long stream) { ClaimStream(stream); });
    AddTo(videoChannels, handle, std::move(channel));
}
std::shared_ptr<CVideoChannel> CMediaChannelFactory::FindVideoChannel(long handle) {
    return FindIn(videoChannels, handle);
}
std::shared_ptr<CVideoChannel> CMediaChannelFactory::TakeVideoChannel(long handle) {
    return TakeFrom(videoChannels, handle);
}
std::shared_ptr<CVideoChannel> CMediaChannelFactory::FindVideoByStream(long stream) {
    return FindByStream(videoChannels, stream);
}

void CMediaChannelFactory::AddLocalFileChannel(long handle,
                                               std::shared_ptr<CLocalFileChannel> channel) {
    AddTo(localFileChannels, handle, std::move(channel));
}
std::shared_ptr<CLocalFileChannel> CMediaChannelFactory::FindLocalFileChannel(long handle) {
    return FindIn(localFileChannels, handle);
}
std::shared_ptr<CLocalFileChannel> CMediaChannelFactory::TakeLocalFileChannel(long handle) {
    return TakeFrom(localFileChannels, handle);
}

void CMediaChannelFactory::AddTalkbackChannel(long handle,
                                              std::shared_ptr<CTalkbackChannel> channel) {
    channel->SetStreamClaim([this](long stream) { ClaimStream(stream); });
    AddTo(talkbackChannels, handle, std::move(channel));
}
std::shared_ptr<CTalkbackChannel> CMediaChannelFactory::FindTalkbackChannel(long handle) {
    return FindIn(talkbackChannels, handle);
}
std::shared_ptr<CTalkbackChannel> CMediaChannelFactory::TakeTalkbackChannel(long handle) {
    return TakeFrom(talkbackChannels, handle);
}
std::shared_ptr<CTalkbackChannel> CMediaChannelFactory::FindTalkbackByStream(long stream) {
    return FindByStream(talkbackChannels, stream);
}

// The loop keeps each taken table until its last entry has ended, so channel references are
// dropped after the shutdowns.
void CMediaChannelFactory::ShutdownAll() {
    for (auto& entry : TakeAll(videoChannels)) entry.second->Shutdown();
    for (auto& entry : TakeAll(talkbackChannels)) entry.second->Shutdown();
    for (auto& entry : TakeAll(localFileChannels)) entry.second->Stop();
}

void CMediaChannelFactory::StreamStatusRoute(long code, long stream, int value, void* user) {
    Registry(user).Route(EarlyNotice::kStatus, stream, static_cast<int>(code), value, nullptr, 0);
}

// A data notice has no fields of its own for these: extValue travels as code and payloadType as
// value, which Deliver narrows back to char.
void CMediaChannelFactory::VideoDataRoute(long stream, int extValue, char payloadType,
                                          const char* data, int len, void* user) {
    Registry(user).Route(EarlyNotice::kVideoData, stream, extValue, payloadType, data, len);
}

void CMediaChannelFactory::VoiceDataRoute(long stream, int extValue, char payloadType,
                                          const char* data, int len, void* user) {
    Registry(user).Route(EarlyNotice::kVoiceData, stream, extValue, payloadType, data, len);
}

// The net media layer may report a stream, and a fast sender's first packets may come, before
// the stream's open has returned to its channel: they wait for the channel's claim instead of
// being lost, and keep their order.
bool CMediaChannelFactory::Route(EarlyNotice::Kind kind, long stream, int code, int value,
                                 const char* data, int len) {
    if (stream == -1) return false;  // no stream: nothing can claim it
    // The bytes stay out of the notice until it has to be kept, so a packet delivered at once is
    // not copied.
    EarlyNotice notice{kind, stream, code, value, {}};
    // The data path: a stream of each receive thread, in order; nothing waits to be claimed.
    if (kind != EarlyNotice::kStatus && earlyPending.load() == 0 &&
        Deliver(notice, data, len)) {
        return true;
    }
    {
        std::lock_guard<std::mutex> guard(earlyLock);
        // A stream that is answered may still have older notices waiting. If packets 1 and 2 are
        // queued when 3 arrives, 3 must go behind them or it would overtake them.
        if (!Answers(kind, stream) || HasEarlyLocked(stream)) {
            if (data != nullptr && len > 0) notice.bytes.assign(data, data + len);
            KeepLocked(std::move(notice));
            return false;
        }
    }
    // Called with earlyLock released, because a handler that came back to claim a stream would
    // block on it.
    Deliver(notice, data, len);
    return true;
}

// Video data can belong only to a video channel and voice data only to a talkback; a status may be
// for either.
bool CMediaChannelFactory::Answers(EarlyNotice::Kind kind, long stream) {
    if (kind != EarlyNotice::kVoiceData && FindVideoByStream(stream)) return true;
    return kind != EarlyNotice::kVideoData && FindTalkbackByStream(stream) != nullptr;
}

// For a status, video channels are tried before talkback. The bytes are passed beside the notice,
// so live packets and queued ones share this path. False means that no channel has the stream.
bool CMediaChannelFactory::Deliver(const EarlyNotice& n, const char* data, int len) {
    if (n.kind != EarlyNotice::kVoiceData) {
        if (auto video = FindVideoByStream(n.stream)) {
            if (n.kind == EarlyNotice::kStatus) {
                video->OnStreamStatus(n.code, n.value);
            } else {
                video->OnStreamData(n.code, static_cast<char>(n.value), data, len);
            }
            return true;
        }
    }
    if (n.kind == EarlyNotice::kVideoData) return false;
    auto talkback = FindTalkbackByStream(n.stream);
    if (!talkback) return false;
    if (n.kind == EarlyNotice::kStatus) {
        talkback->OnStreamStatus(n.code, n.value);
    } else {
        talkback->OnStreamData(n.code, static_cast<char>(n.value), data, len);
    }
    return true;
}

// Needs earlyLock held. The draining set covers the time when ClaimStream has emptied the queue of
// a stream but is still delivering what it took.
bool CMediaChannelFactory::HasEarlyLocked(long stream) const {
    if (draining.count(stream) != 0) return true;
    for (const EarlyNotice& n : early) {
        if (n.stream == stream) return true;
    }
    return false;
}

// Bounded: the oldest goes first (a stream that no channel ever claims leaves in time).
void CMediaChannelFactory::KeepLocked(EarlyNotice notice) {
    earlyBytes += notice.bytes.size();
    early.push_back(std::move(notice));
    // Both limits hold after each addition, whichever stream the dropped notice belongs to. A
    // single notice above the byte limit pushes out everything, itself included, and the loop ends
    // on an empty queue with a count of 0.
    while (early.size() > kMaxEarlyNotices || earlyBytes > kMaxEarlyBytes) {
        earlyBytes -= early.front().bytes.size();
        early.pop_front();
    }
    earlyPending.store(early.size() + draining.size());
}

// The channel must already answer to the stream, or Deliver finds nobody and the notices are lost.
// Passes repeat until one finds nothing: the first takes packets 1 and 2, packet 3 arrives
// meanwhile and is queued because the stream is draining, the second pass delivers 3, and the
// third ends the claim.
void CMediaChannelFactory::ClaimStream(long stream) {
    for (;;) {
        std::vector<EarlyNotice> claimed;
        {
            std::lock_guard<std::mutex> guard(earlyLock);
            for (auto it = early.begin(); it != early.end();) {
                if (it->stream == stream) {
                    earlyBytes -= it->bytes.size();
                    claimed.push_back(std::move(*it));
                    it = early.erase(it);
                } else {
                    ++it;
                }
            }
            if (claimed.empty()) {
                // Unmarked under the same lock that found the queue empty, so no notice can slip
                // in between and be left behind.
                draining.erase(stream);
            } else {
                draining.insert(stream);
            }
            earlyPending.store(early.size() + draining.size());
            if (claimed.empty()) return;
        }
        for (const EarlyNotice& n : claimed)
            Deliver(n, n.bytes.data(), static_cast<int>(n.bytes.size()));
    }
}

// An end for an unknown stream, or for a channel that is not a playback, is ignored.
void CMediaChannelFactory::PlaybackEndRoute(long, long stream, int reason, void* user) {
    auto video = Registry(user).FindVideoByStream(stream);
    if (auto* playback = dynamic_cast<IPlayBackChannel*>(video.get()))
        playback->NotifyRemoteVideoEnd(reason);
}

// Reason 0 is a normal end and 1 a failed one; other values do nothing.
void CMediaChannelFactory::DownloadEndRoute(long first, long stream, int reason, void* user) {
    CMediaChannelFactory& registry = Registry(user);
    auto video = registry.FindVideoByStream(stream);
    if (!video) return;
    auto* download = dynamic_cast<CDownloadChannel*>(video.get());
    if (reason == 0) {
        const long handle = video->GetHandle();
        // Captures the handle instead of the channel, so a channel that stores this does not keep
        // itself alive. The notifier is read when the call is made, not now.
        auto tell = [&registry, first, handle] {
            if (IKvNetIFNotifier* n = registry.upper.load()) n->onRecordDownloadEnd(first, handle, 0);
        };
        if (download != nullptr) {
            // The download channel is given the notice to make, whereas another kind of video
            // channel has it made here at once.
            download->OnNormalEnd(tell);
        } else {
            tell();
        }
    } else if (reason == 1 && download != nullptr) {
        download->OnExceptionEnd();
    }
}

// Looks among the video channels first and then the talkbacks; a stream that neither has is
// ignored.
void CMediaChannelFactory::ForceCloseRoute(long, int, long stream, int code, void* user) {
    CMediaChannelFactory& registry = Registry(user);
    if (auto video = registry.FindVideoByStream(stream)) {
        video->OnForceClose(code);
    } else if (auto talkback = registry.FindTalkbackByStream(stream)) {
        talkback->OnForceClose(code);
    }
}
