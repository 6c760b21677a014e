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

template <typename Table>
auto FindIn(Table& table, long handle) -> typename decltype(table.channels)::mapped_type {
    std::shared_lock<std::shared_mutex> guard(table.lock);
    auto it = table.channels.find(handle);
    if (it == table.channels.end()) return nullptr;
    return it->second;
}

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
    for (const auto& entry : table.channels) {
        if (entry.second->GetStreamHandle() == stream) return entry.second;
    }
    return nullptr;
}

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

void CMediaChannelFactory::SetUpper(IKvNetIFNotifier* n) { upper.store(n); }

void CMediaChannelFactory::AddVideoChannel(long handle, std::shared_ptr<CVideoChannel> channel) {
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

void CMediaChannelFactory::ShutdownAll() {
    for (auto& entry : TakeAll(videoChannels)) entry.second->Shutdown();
    for (auto& entry : TakeAll(talkbackChannels)) entry.second->Shutdown();
    for (auto& entry : TakeAll(localFileChannels)) entry.second->Stop();
}

void CMediaChannelFactory::StreamStatusRoute(long code, long stream, int value, void* user) {
    Registry(user).RouteStatus(code, stream, value);
}

// The net media layer may report a stream before its open has returned to the channel: such a
// status waits here for the channel's claim instead of being lost.
void CMediaChannelFactory::RouteStatus(long code, long stream, int value) {
    std::shared_ptr<CVideoChannel> video;
    std::shared_ptr<CTalkbackChannel> talkback;
    {
        std::lock_guard<std::mutex> guard(earlyLock);
        video = FindVideoByStream(stream);
        if (!video) talkback = FindTalkbackByStream(stream);
        if (!video && !talkback) {
            if (early.size() == kMaxEarlyStatuses) early.pop_front();
            early.push_back(EarlyStatus{code, stream, value});
            return;
        }
    }
    if (video) {
        video->OnStreamStatus(static_cast<int>(code), value);
    } else {
        talkback->OnStreamStatus(static_cast<int>(code), value);
    }
}

void CMediaChannelFactory::ClaimStream(long stream) {
    std::vector<EarlyStatus> claimed;
    {
        std::lock_guard<std::mutex> guard(earlyLock);
        for (auto it = early.begin(); it != early.end();) {
            if (it->stream == stream) {
                claimed.push_back(*it);
                it = early.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const EarlyStatus& s : claimed) RouteStatus(s.code, s.stream, s.value);
}

void CMediaChannelFactory::VideoDataRoute(long stream, int extValue, char payloadType,
                                          const char* data, int len, void* user) {
    if (auto video = Registry(user).FindVideoByStream(stream))
        video->OnStreamData(extValue, payloadType, data, len);
}

void CMediaChannelFactory::VoiceDataRoute(long stream, int extValue, char payloadType,
                                          const char* data, int len, void* user) {
    if (auto talkback = Registry(user).FindTalkbackByStream(stream))
        talkback->OnStreamData(extValue, payloadType, data, len);
}

void CMediaChannelFactory::PlaybackEndRoute(long, long stream, int reason, void* user) {
    auto video = Registry(user).FindVideoByStream(stream);
    if (auto* playback = dynamic_cast<IPlayBackChannel*>(video.get()))
        playback->NotifyRemoteVideoEnd(reason);
}

void CMediaChannelFactory::DownloadEndRoute(long first, long stream, int reason, void* user) {
    CMediaChannelFactory& registry = Registry(user);
    auto video = registry.FindVideoByStream(stream);
    if (!video) return;
    auto* download = dynamic_cast<CDownloadChannel*>(video.get());
    if (reason == 0) {
        if (download != nullptr) download->OnNormalEnd();
        if (IKvNetIFNotifier* n = registry.upper.load())
            n->onRecordDownloadEnd(first, video->GetHandle(), 0);
    } else if (reason == 1 && download != nullptr) {
        download->OnExceptionEnd();
    }
}

void CMediaChannelFactory::ForceCloseRoute(long, int, long stream, int code, void* user) {
    CMediaChannelFactory& registry = Registry(user);
    if (auto video = registry.FindVideoByStream(stream)) {
        video->OnForceClose(code);
    } else if (auto talkback = registry.FindTalkbackByStream(stream)) {
        talkback->OnForceClose(code);
    }
}
