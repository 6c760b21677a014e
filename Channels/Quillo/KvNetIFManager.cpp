/*
 * Turns requests made with plain numbers into work on channel objects. A start call builds a
 * channel, registers it in the factory under a fresh handle and opens it; later calls look the
 * handle up and hold a shared reference while they use the channel, so a stop on another thread
 * cannot destroy it under them. Stop calls take the channel out of the registry first and end it
 * afterwards. SetIFNotifier connects the layer's callbacks to the factory and belongs before the
 * first start, or nothing reports to the channels. Exceptions thrown while a channel is built or
 * opened by the stream-based starts come back as error codes.
 */
#include "Channels/Quillo/KvNetIFManager.h"

#include <cstring>
#include <new>

#include "Channels/Quillo/AllocatorBounds.h"
#include "Channels/Quillo/DownloadChannel.h"
#include "Channels/Quillo/LocalFileChannel.h"
#include "Channels/Quillo/PlayStatusNotifyTask.h"
#include "Channels/Quillo/Playback/PlayBackChannelFactory.h"
#include "Channels/Quillo/QuilloCodes.h"
#include "Channels/Quillo/RealPlayChannel.h"
#include "Channels/Quillo/TalkbackChannel.h"
#include "Channels/Tessel/Tessel.h"
#include "Players/Vantor/Vantor.h"

namespace {

// What a channel's path buffer holds, its terminator left out.
constexpr size_t kMaxChannelPath = 259;

// Kept outside the class because several managers would draw from the same number sequence.
std::mutex g_handleLock;
long g_lastHandle = 0;  // guarded by g_handleLock

// Judges one piece between slashes. Only an exact ".." is refused, so "a..b" passes, and so does
// the empty piece that a leading slash produces. The unsigned char matters: with a signed one,
// bytes from 0x80 up, as in UTF-8 names, would be negative and fail the control character test.
bool IsSafeNamePart(const std::string& part) {
    if (part == "..") return false;
    for (unsigned char c : part) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

}  // namespace

// A handle is never drawn twice: a status still queued under one whose channel failed to open
// or was stopped would otherwise name the next channel.
long CKvNetIFManager::NewHandle() {
    std::lock_guard<std::mutex> guard(g_handleLock);
    return ++g_lastHandle;
}

// The layer may be null: starts that need a stream then fail, while local files still play.
CKvNetIFManager::CKvNetIFManager(CTessel* tessel) : layer(tessel) {}

// Runs Shutdown again even after an explicit one, so its steps must bear repeating. The factory is
// destroyed before the bridge, being declared after it, and the bridge's routes point at the
// factory; the bridge therefore has to be closed by then.
CKvNetIFManager::~CKvNetIFManager() { Shutdown(); }

// Wires everything from the inside out: the notifier goes to its three users, then the routes to
// the bridge, then the bridge to the layer. Null is refused, so a notifier can be replaced but not
// withdrawn through this call.
long CKvNetIFManager::SetIFNotifier(IKvNetIFNotifier* n) {
    if (n == nullptr) return kQuilloErrFailed;
    bridge.SetUpper(n);
    factory.SetUpper(n);
    factory.StatusTask()->SetUpper(n);
    factory.StatusTask()->Start();
    TesselRoutes routes;
    routes.streamStatus = &CMediaChannelFactory::StreamStatusRoute;
    routes.videoData = &CMediaChannelFactory::VideoDataRoute;
    routes.playbackEnd = &CMediaChannelFactory::PlaybackEndRoute;
    routes.downloadEnd = &CMediaChannelFactory::DownloadEndRoute;
    routes.voiceData = &CMediaChannelFactory::VoiceDataRoute;
    routes.forceClose = &CMediaChannelFactory::ForceCloseRoute;
    // Comes back as the void pointer of each route, which casts it to CMediaChannelFactory;
    // another type here would break that cast.
    routes.user = &factory;
    bridge.SetRoutes(routes);
    // Last, so that the first callback already finds its routes and its notifier.
    if (layer != nullptr) layer->SetNotifier(&bridge);
    return 0;
}

long CKvNetIFManager::SetReconnectInfo(bool enable, unsigned int interval) {
    // The stream time-out stays on without reconnect: it is what tells a channel that its media
    // stopped or its connection went, and the channel then posts its end instead of waiting.
    if (layer != nullptr) layer->SetStreamTimeOut(interval, true);
    // The same interval serves twice: as the layer's stream time-out above and as the reconnect
    // setting that OpenVideoChannel copies into each later channel.
    reconnectInterval.store(interval);
    reconnectEnabled.store(enable);
    return 0;
}

// Works on a copy of the handles, so that no lock is held while Shutdown joins a worker. A handle
// stopped earlier yields null and is skipped. Talkback and local files are left running, and so is
// a channel whose open has not yet returned, since its handle is listed only on success.
void CKvNetIFManager::DropVideoChannels() {
    std::vector<long> opened;
    {
        std::lock_guard<std::mutex> guard(handlesLock);
        opened = handles;
    }
    for (long handle : opened) {
        if (auto channel = factory.TakeVideoChannel(handle)) channel->Shutdown();
    }
}

// Channels end first, while the bridge and the status task they were given still work. The status
// task closes last because a channel may post to it until it has ended.
void CKvNetIFManager::Shutdown() {
    factory.ShutdownAll();
    bridge.Close();
    factory.StatusTask()->Close();
}

// The open argument is called once, before this returns, and must give 0 for success. A failed
// attempt still uses up its number: if handle 5 fails to open, the next channel gets 6.
template <typename Channel, typename Open>
long CKvNetIFManager::OpenVideoChannel(std::shared_ptr<Channel> channel, RawDataCallback fn,
                                       void* user, Open open) {
    const long handle = NewHandle();
    try {
        // Handle, reconnect settings and callback are set before the open, because data and
        // statuses may arrive as soon as the stream exists.
        channel->SetHandle(handle);
        channel->SetReconnectInfo(reconnectEnabled.load(), reconnectInterval.load());
        channel->SetDataCallback(fn, user);
        // Registered before it opens, so that the stream's first status finds it.
        factory.AddVideoChannel(handle, channel);
        if (open(*channel) == 0) {
            std::lock_guard<std::mutex> guard(handlesLock);
            handles.push_back(handle);
            return handle;
        }
    } catch (...) {
    }
    // Reached by a refused open and by an exception, including one from the push_back after the
    // stream has opened, so the channel gets a full Shutdown. If another thread has taken it
    // already, that thread ends it and nothing is done here.
    if (auto taken = factory.TakeVideoChannel(handle)) taken->Shutdown();
    return kQuilloErrFailed;
}

long CKvNetIFManager::StartRealPlay(const char* cameraId, long hwnd, RawDataCallback fn,
                                    void* user) {
    if (cameraId == nullptr || layer == nullptr) return kQuilloErrFailed;
    std::shared_ptr<CRealPlayChannel> channel;
    try {
        channel = std::make_shared<CRealPlayChannel>(factory.StatusTask(), layer);
    } catch (...) {
        return kQuilloErrFailed;
    }
    // Capturing by reference is enough, as the lambda runs before StartRealPlay returns.
    return OpenVideoChannel(channel, fn, user,
                            [&](CRealPlayChannel& c) { return c.Open(hwnd, cameraId); });
}

// Taking the channel out first means that of two simultaneous stops only one ends it. An unknown
// or already stopped handle also returns 0.
long CKvNetIFManager::StopRealPlay(long channel) {
    if (auto taken = factory.TakeVideoChannel(channel)) taken->Shutdown();
    // The reference taken above ended with the if statement, so a channel that nobody else holds
    // is already destroyed when this runs.
    quillo_memory::ReturnFreedMemory();
    return 0;
}

// Only a real-play channel accepts this. The cast gives null both for an unknown handle and for
// another kind of channel, so one test covers the two. Since a null callback or user is refused, a
// callback cannot be cleared this way.
long CKvNetIFManager::SetYUVCallback(long channel, DecodedFrameCallback fn, void* user) {
    if (fn == nullptr || user == nullptr) return kQuilloErrFailed;
    auto found = factory.FindVideoChannel(channel);
    auto* realPlay = dynamic_cast<CRealPlayChannel*>(found.get());
    if (realPlay == nullptr) return kQuilloErrFailed;
    return realPlay->SetYUVCallback(fn, user);
}

long CKvNetIFManager::SetAVFrameCallback(long channel, AVFrameCallback fn, void* user) {
    if (fn == nullptr || user == nullptr) return kQuilloErrFailed;
    auto found = factory.FindVideoChannel(channel);
    auto* realPlay = dynamic_cast<CRealPlayChannel*>(found.get());
    if (realPlay == nullptr) return kQuilloErrFailed;
    return realPlay->SetAVFrameCallback(fn, user);
}

// The limit is tested with the extension added: 255 characters plus ".bmp" make 259 and pass, 256
// are refused. The path is then cut at each slash and its parts are checked in turn, so "a/../b"
// is refused at its second part.
std::string CKvNetIFManager::ChannelPath(const char* path, const char* extension) {
    std::string full = std::string(path) + extension;
    if (full.size() > kMaxChannelPath) return std::string();
    size_t start = 0;
    while (start <= full.size()) {
        size_t end = full.find('/', start);
        // The last part has no slash behind it; ending it at the full length puts start one past
        // that length and stops the loop.
        if (end == std::string::npos) end = full.size();
        if (!IsSafeNamePart(full.substr(start, end - start))) return std::string();
        start = end + 1;
    }
    return full;
}

long CKvNetIFManager::CapturePic(long channel, const char* path, int format) {
    if (path == nullptr) return kQuilloErrFailed;
    // Callers give the path without an extension: format 0 adds ".bmp", 1 adds ".jpg", and other
    // values are refused.
    const char* extension = format == 0 ? ".bmp" : format == 1 ? ".jpg" : nullptr;
    if (extension == nullptr) return kQuilloErrFailed;
    const std::string full = ChannelPath(path, extension);
    if (full.empty()) return kQuilloErrFailed;
    auto found = factory.FindVideoChannel(channel);
    if (!found) return kQuilloErrFailed;
    char buffer[kMaxChannelPath + 1];
    // Copies the terminator too. ChannelPath allows at most 259 characters, so the largest copy is
    // 260 bytes and just fills the buffer.
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    return found->CapturePic(buffer);
}

// Format 0 is the only one taken; "clip" is recorded as "clip.mp4".
long CKvNetIFManager::StartRecord(long channel, const char* path, int format) {
    if (path == nullptr || format != 0) return kQuilloErrFailed;
    const std::string full = ChannelPath(path, ".mp4");
    if (full.empty()) return kQuilloErrFailed;
    auto found = factory.FindVideoChannel(channel);
    if (!found) return kQuilloErrFailed;
    return found->StartRecord(full.c_str());
}

// Returns 0 whether or not the handle is known, and drops whatever the channel answers.
long CKvNetIFManager::StopRecord(long channel) {
    if (auto found = factory.FindVideoChannel(channel)) found->StopRecord();
    return 0;
}

long CKvNetIFManager::AudioOpen(long channel) {
    auto found = factory.FindVideoChannel(channel);
    return found ? found->AudioOpen() : kQuilloErrFailed;
}

long CKvNetIFManager::AudioClose(long channel) {
    auto found = factory.FindVideoChannel(channel);
    return found ? found->AudioClose() : kQuilloErrFailed;
}

// The position and the records list go to the channel as given, a null list included.
long CKvNetIFManager::StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position, long hwnd,
                                    const std::list<HLV_DATA_TYPE::RECORD_INFO>* records,
                                    RawDataCallback fn, void* user) {
    if (record == nullptr || layer == nullptr) return kQuilloErrFailed;
    std::shared_ptr<CVideoChannel> channel;
    try {
        channel = CreatePlayBackChannel(factory.StatusTask(), layer);
    } catch (...) {
        return kQuilloErrFailed;
    }
    // Tested before a handle is drawn, and it also keeps the reference cast in the lambda below
    // from throwing.
    if (dynamic_cast<IPlayBackChannel*>(channel.get()) == nullptr) return kQuilloErrFailed;
    return OpenVideoChannel(channel, fn, user, [&](CVideoChannel& c) {
        return dynamic_cast<IPlayBackChannel&>(c).Open(hwnd, record, position, records);
    });
}

long CKvNetIFManager::StopPlayback(long channel) {
    long result = 0;
    if (auto taken = factory.TakeVideoChannel(channel)) {
        // A playback channel is ended through Stop, whose code the caller gets; another kind of
        // video channel is shut down and gives 0, as does an unknown handle.
        if (auto* playback = dynamic_cast<IPlayBackChannel*>(taken.get()))
            result = playback->Stop();
        else
            taken->Shutdown();
    }
    quillo_memory::ReturnFreedMemory();
    return result;
}

long CKvNetIFManager::ControlPlayback(long channel, HLV_DATA_TYPE::MediaControl& ctl) {
    auto found = factory.FindVideoChannel(channel);
    auto* playback = dynamic_cast<IPlayBackChannel*>(found.get());
    return playback != nullptr ? playback->ControlPlayback(ctl) : kQuilloErrFailed;
}

// Unlike real play and playback, a download is refused without a data callback.
long CKvNetIFManager::StartRecordDownload(HLV_DATA_TYPE::RECORD_INFO* record, int64_t position,
                                          RawDataCallback fn, void* user) {
    if (layer == nullptr || record == nullptr || fn == nullptr) return kQuilloErrFailed;
    std::shared_ptr<CDownloadChannel> channel;
    try {
        channel = std::make_shared<CDownloadChannel>(factory.StatusTask(), layer);
    } catch (...) {
        return kQuilloErrFailed;
    }
    return OpenVideoChannel(channel, fn, user,
                            [&](CDownloadChannel& c) { return c.Open(record, position); });
}

long CKvNetIFManager::StopRecordDownload(long channel) {
    if (layer == nullptr) return kQuilloErrFailed;
    if (auto taken = factory.TakeVideoChannel(channel)) taken->Shutdown();
    quillo_memory::ReturnFreedMemory();
    return 0;
}

long CKvNetIFManager::RecordDownloadCtrl(long channel, HLV_DATA_TYPE::MediaControl& ctl) {
    if (layer == nullptr) return kQuilloErrFailed;
    auto found = factory.FindVideoChannel(channel);
    auto* download = dynamic_cast<CDownloadChannel*>(found.get());
    if (download == nullptr) return kQuilloErrFailed;
    // The command goes straight to the layer under the channel's stream number. The channel is
    // told of it only when the layer accepts, so its last control does not change on a failure.
    const long result = layer->RecordDownloadControl(download->GetStreamHandle(), ctl);
    if (result >= 0) download->SetLastControl(ctl.Command);
    return result;
}

// Registered after it opens, the reverse of the stream channels, because no stream callback needs
// to find it. The result is either a positive handle or the player's own error code from Open.
long CKvNetIFManager::StartPlayLocalFile(const char* path, long hwnd) {
    if (path == nullptr) return kQuilloErrFailed;
    const long handle = NewHandle();
    std::shared_ptr<CLocalFileChannel> channel;
    try {
        channel = std::make_shared<CLocalFileChannel>(handle);
    } catch (...) {
        return kQuilloErrFailed;
    }
    const int result = channel->Open(path, hwnd);
    if (result != 0) return result;
    factory.AddLocalFileChannel(handle, channel);
    return handle;
}

long CKvNetIFManager::StopPlayLocalFile(long channel) {
    if (auto taken = factory.TakeLocalFileChannel(channel)) taken->Stop();
    return 0;
}

// Runs fn on the player behind a handle and passes its code through. The local reference keeps the
// channel object alive during the call, and an unknown handle has its own code, distinct from a
// player failure.
template <typename Fn>
long CKvNetIFManager::WithLocalPlayer(long channel, Fn fn) {
    auto found = factory.FindLocalFileChannel(channel);
    if (!found) return kQuilloErrNoLocalFile;
    return fn(found->Player());
}

long CKvNetIFManager::GetFileTotalTime(long channel, unsigned long& seconds) {
    return WithLocalPlayer(channel, [&](int player) {
        int total = 0;
        const int result = Player_GetFileTime(player, &total);
        // A negative length becomes 0, since the cast would turn -1 into a huge number. On failure
        // the caller's value stays as it was.
        if (result >= 0) seconds = total < 0 ? 0 : static_cast<unsigned long>(total);
        return result;
    });
}

long CKvNetIFManager::GetPlayedTime(long channel, unsigned long&) {
    return WithLocalPlayer(channel, [](int) { return static_cast<int>(kQuilloErrNotServed); });
}

long CKvNetIFManager::SetFilePlayPos(long channel, float pos) {
    return WithLocalPlayer(channel, [&](int player) { return Player_SetPlayPos(player, pos); });
}

long CKvNetIFManager::PauseFilePlay(long channel, long pause) {
    return WithLocalPlayer(
        channel, [&](int player) { return Player_Pause(player, static_cast<int>(pause)); });
}

long CKvNetIFManager::SlowDownFilePlay(long channel) {
    return WithLocalPlayer(channel, [](int player) { return Player_Slow(player); });
}

long CKvNetIFManager::AccelarateFilePlay(long channel) {
    return WithLocalPlayer(channel, [](int player) { return Player_Fast(player); });
}

// With no such channel or no layer the answer is 0 and the text is left alone; otherwise it is the
// layer's own result.
long CKvNetIFManager::LockVideoChannel(long channel, bool lock, std::string& text) {
    auto found = factory.FindVideoChannel(channel);
    if (!found || layer == nullptr) return 0;
    return layer->LockStream(found->GetStreamHandle(), lock, text);
}

long CKvNetIFManager::StartTalkBack(const char* cameraId, TalkbackAudioCallback fn, void* user) {
    if (cameraId == nullptr || layer == nullptr) return kQuilloErrFailed;
    bool idle = false;
    // Claims the single talkback slot in one atomic step, so of two simultaneous starts one goes
    // on and the other is told that talkback is active. From here each failure has to release the
    // slot.
    if (!talkbackActive.compare_exchange_strong(idle, true)) return kQuilloErrTalkbackActive;
    const long handle = NewHandle();
    try {
        auto channel = std::make_shared<CTalkbackChannel>(factory.StatusTask(), layer);
        channel->SetHandle(handle);
        // Registered before Start, so that the first status or voice packet can find it.
        factory.AddTalkbackChannel(handle, channel);
        if (channel->Start(cameraId, fn, user) == 0) return handle;
    } catch (...) {
    }
    // The channel is ended before the slot is released, so a new talkback cannot overlap the
    // remains of this one.
    if (auto taken = factory.TakeTalkbackChannel(handle)) taken->Shutdown();
    talkbackActive.store(false);
    return kQuilloErrFailed;
}

// The slot is released only by the caller that takes the channel. With talkback 7 running, a stop
// for 6 fails and leaves the slot occupied; a stop for 7 frees it even if Stop reports an error.
long CKvNetIFManager::StopTalkBack(long channel) {
    auto taken = factory.TakeTalkbackChannel(channel);
    if (!taken) return kQuilloErrFailed;
    const long result = taken->Stop();
    talkbackActive.store(false);
    return result;
}

long CKvNetIFManager::SendTalkBackData(long channel, unsigned char* pcm, int len) {
    if (pcm == nullptr) return kQuilloErrFailed;
    auto found = factory.FindTalkbackChannel(channel);
    return found ? found->SendData(pcm, len) : kQuilloErrFailed;
}

// This and the three rate queries below leave the caller's value untouched when the handle is
// unknown.
long CKvNetIFManager::GetVideoResolution(long channel, Kv_VIDEO_RESOLUSTION& resolution) {
    auto found = factory.FindVideoChannel(channel);
    return found ? found->GetVideoResolution(&resolution) : kQuilloErrFailed;
}

long CKvNetIFManager::GetPlayFPS(long channel, float& fps) {
    auto found = factory.FindVideoChannel(channel);
    return found ? found->GetPlayFPS(&fps) : kQuilloErrFailed;
}

long CKvNetIFManager::GetDecodeFPS(long channel, float& fps) {
    auto found = factory.FindVideoChannel(channel);
    return found ? found->GetDecodeFPS(&fps) : kQuilloErrFailed;
}

long CKvNetIFManager::GetVideoKBPS(long channel, float& kbps) {
    auto found = factory.FindVideoChannel(channel);
    return found ? found->GetVideoKBPS(&kbps) : kQuilloErrFailed;
}
