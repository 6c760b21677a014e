/*
 * Runs one camera's live stream as a state machine. Stream callbacks and the player's start report
 * change the state; a worker thread takes each state in Step and does the reopening, closing and
 * player work it calls for. Packets bypass the worker and go from OnStreamData straight to the
 * player and the raw-data callback. The usual path is kReady, kWaitFirstPacket, kFirstPacket,
 * kPlayerOpening, kPlayerStarted, kPlaying; without a player, kWaitFirstPacket leads directly to
 * kPlayerStarted.
 */
#include "Channels/Quillo/RealPlayChannel.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#include "Channels/Quillo/ChannelWorker.h"
#include "Channels/Quillo/QuilloCodes.h"
#include "Channels/Quillo/QuilloLog.h"
#include "Channels/Quillo/VideoPlayer.h"
#include "Channels/Tessel/Tessel.h"
#include "Platform/Win/DebugOutput.h"
#include "Platform/Win/TickCount.h"
#include "Players/Vantor/Vantor.h"

namespace {

// One less than the size of cameraId, which leaves room for the terminator; the strcpy in Open
// relies on this check.
constexpr size_t kCameraIdMax = 31;

// A stream that starts with a player's 40-byte head: "IMKH".
bool IsStreamHead(const char* data, int len) {
    // The length is tested first, so a packet shorter than four bytes is not read past its end.
    return len >= 4 && std::memcmp(data, "IMKH", 4) == 0;
}

}  // namespace

CRealPlayChannel::CRealPlayChannel(std::shared_ptr<CPlayStatusNotifyTask> task, CTessel* tessel)
    : CVideoChannel(std::move(task), tessel) {}

// The worker uses this object, so it has to be joined before the members go.
CRealPlayChannel::~CRealPlayChannel() { Close(); }

int CRealPlayChannel::Open(long window, const char* id) {
    if (id == nullptr || std::strlen(id) > kCameraIdMax) return -1;
    hwnd.store(window);
    const long stream = layer->OpenRealStream(id, true);
    if (stream < 0) return static_cast<int>(stream);
    streamHandle.store(stream);
    std::strcpy(cameraId, id);
    openedAt.store(GetTickCount64());
    // Set before the worker starts, because Run tests it at once and would otherwise end without a
    // step.
    threadRunning.store(true);
    if (!StartChannelWorker(thread, "qu-live", [this] { Run(); })) {
        threadRunning.store(false);
        // The stream is already open at this point and has to be given back when there is no
        // worker to look after it.
        CloseStream();
        return -1;
    }
    ClaimStream(stream);
    return 0;
}

int CRealPlayChannel::Close() {
    state.Store(kClosing);
    threadRunning.store(false);
    // The join comes before the two closes: a worker still in kReopen or kReady could open a
    // stream or create a player after them, and nobody would close it.
    JoinChannelWorker(thread);
    CloseStream();
    ClosePlayer();
    return 0;
}

void CRealPlayChannel::Shutdown() { Close(); }

void CRealPlayChannel::CloseStream() {
    // The exchange hands the handle to one caller only. The worker, OnStreamStatus and Close can
    // all get here, and whoever comes second finds -1 and does nothing.
    const long stream = streamHandle.exchange(-1);
    if (stream != -1) layer->CloseRealStream(stream);
}

void CRealPlayChannel::Run() {
    // The worker's first word: the channel is open once its worker runs, and whatever its steps
    // post comes after.
    PostStatus(kChannelStatusOpened, kKind);
    while (threadRunning.load()) {
        if (!Step(state.Take())) break;
    }
}

// Each case moves on with Advance, naming the state it started from. Where a status belongs to a
// move, it is posted only if Advance reports success.
bool CRealPlayChannel::Step(int current) {
    switch (current) {
        case kReopen: {
            // The reconnect interval counts from the start of the attempt. With an interval of
            // 5000 ms and an open that fails after 2000 ms, kWaitReconnect lasts another 3000 ms.
            openedAt.store(GetTickCount64());
            PostStatus(kChannelStatusReopen, kKind);
            const long stream = layer->OpenRealStream(cameraId, false);
            if (stream < 0) {
                Advance(kReopen, kFailed);
            } else {
                streamHandle.store(stream);
                Advance(kReopen, kOpen);
                ClaimStream(stream);
            }
            return true;
        }
        case kClosing:
            return false;
        case kWaitReconnect:
            // The interval is read on each pass, so a change made during the wait still takes
            // effect.
            if (GetTickCount64() - openedAt.load() >= reconnectInterval.load())
                Advance(kWaitReconnect, kReopen);
            else
                state.WaitForChange(kChannelWorkerPoll);
            return true;
        case kReady: {
            // Without this the time spent connecting would count as the gap before the first
            // packet and pull the rate down.
            rateStatistics.RestartClock();
            PostStatus(kChannelStatusReady, kKind);
            // With neither a window nor a wanted frame callback no player is made here. If one is
            // needed and cannot be created, the stream is given up through kErrorAfterOpen.
            int next = kWaitFirstPacket;
            if (hwnd.load() != 0 || decodeWanted.load())
                next = CreatePlayer() == 0 ? kWaitFirstPacket : kErrorAfterOpen;
            Advance(kReady, next);
            return true;
        }
        case kFailed:
            // Only the stream goes here. The player stays until CreatePlayer replaces it or
            // ClosePlayer ends it.
            CloseStream();
            if (reconnectEnabled.load()) {
                // With reconnection on, the failure itself posts nothing; the caller next hears
                // kChannelStatusReopen, when the wait is over.
                Advance(kFailed, kWaitReconnect);
            } else if (Advance(kFailed, kOpen)) {
                PostStatus(closeCode.load(), kKind);
            }
            return true;
        case kClosedForGood:
            CloseStream();
            ClosePlayer();
            // Ends the worker whatever reconnectEnabled says. The thread object still has to be
            // joined, which Close does.
            threadRunning.store(false);
            PostStatus(closeCode.load(), kKind);
            return false;
        case kFirstPacket:
            if (Advance(kFirstPacket, kPlayerOpening)) {
                PostStatus(kChannelStatusFirstPacket, kKind);
                // A start report that came before this move was left in startReport. Without this
                // call nobody would act on it, and the state could stay at kPlayerOpening.
                ApplyStartReport();
            }
            return true;
        case kPlayerError:
            // The player is kept and only its stream is reset; the next packet opens that stream
            // again in FeedPlayer.
            ResetPlayerStream();
            Advance(kPlayerError, kPlayerOpening);
            return true;
        case kPlayerStarted:
            if (Advance(kPlayerStarted, kPlaying)) {
                PostStatus(kChannelStatusPlaying, kKind);
                // The player's lock before the callback's, as everywhere.
                auto p = Player();
                std::shared_lock<std::shared_mutex> guard(yuvLock);
                if (p && decodeWanted.load() && yuvCallback != nullptr && yuvUser != nullptr)
                    p->SetDecCallback(&FrameRelay, this);
            }
            return true;
        case kErrorAfterOpen:
            CloseStream();
            ClosePlayer();
            if (reconnectEnabled.load()) {
                // The wait starts at the failure here. The stream may have been open for a long
                // time, and the old openedAt would then let the reopen follow at once.
                openedAt.store(GetTickCount64());
                Advance(kErrorAfterOpen, kWaitReconnect);
            } else if (Advance(kErrorAfterOpen, kOpen)) {
                PostStatus(kChannelStatusConnectFailed, kKind);
            }
            return true;
        default:
            // Everything else is moved on by the stream, the player or the caller.
            state.WaitForChange();
            return true;
    }
}

void CRealPlayChannel::OnStreamStatus(int code, int value) {
    char text[64];
    std::snprintf(text, sizeof text, "\n ==== ProcRemoteVideStatus = %d", value);
    OutputDebugStringA(text);
    int next = -1;
    switch (code) {
        case 0:
            // Stored before kReady is signalled, because the worker reads it in CreatePlayer. The
            // cases below store closeCode ahead of the signal for the same reason.
            playerType.store(value);
            next = kReady;
            break;
        case -2:
            // No answer in time: the stream is opened again at once.
            CloseStream();
            next = kReopen;
            break;
        case -3:
            QuilloLog(1, "CRealPlayChannel::视频连接失败!");
            closeCode.store(kChannelStatusConnectFailed);
            next = kFailed;
            break;
        case -4:
            next = kErrorAfterOpen;
            break;
        case -1311:
            QuilloLog(1, "CRealPlayChannel::关联的流媒体服务不在线!");
            closeCode.store(code);
            next = kFailed;
            break;
        case -1312:
            QuilloLog(1, "CRealPlayChannel::关联的设备接入服务不在线!");
            closeCode.store(code);
            next = kFailed;
            break;
        default:
            // Codes that are neither listed above nor fatal leave the state alone. So -1201 ends
            // the channel for good, while -1311 goes through kFailed and can be followed by a
            // reconnect.
            if (!IsFatalStreamCode(code)) return;
            closeCode.store(code);
            next = kClosedForGood;
            break;
    }
    Signal(next);
}

void CRealPlayChannel::OnForceClose(int code) {
    closeCode.store(code);
    Signal(kClosedForGood);
}

void CRealPlayChannel::OnStreamData(int extValue, char payloadType, const char* data, int len) {
    // Packets dropped by the next check are counted too, so the rate is that of the data received,
    // not of the data played.
    rateStatistics.Add(len);
    const int current = state.Load();
    // In these states the packet reaches neither the player nor the raw-data callback.
    if (current == kClosing || current == kPlayerError || current == kErrorAfterOpen) return;
    // Read once, so that the state change and the feeding below agree on whether this packet has a
    // player. Without one, the worker posts kChannelStatusPlaying with no
    // kChannelStatusFirstPacket before it.
    const bool created = playerCreated.load();
    if (current == kWaitFirstPacket)
        Advance(kWaitFirstPacket, created ? kFirstPacket : kPlayerStarted);
    if (created) FeedPlayer(data, len);
    CallDataCallback(extValue, payloadType, data, len);
}

int CRealPlayChannel::InputData(CVideoPlayer& p, const char* data, int len) {
    return p.Call([&](int h) {
        return Player_InputData(h, reinterpret_cast<const unsigned char*>(data), len, 1);
    });
}

void CRealPlayChannel::FeedPlayer(const char* data, int len) {
    // Held for the whole packet. ResetPlayerStream and ClosePlayer take this lock exclusively, so
    // they cannot stop or destroy the player in the middle of a call.
    std::shared_lock<std::shared_mutex> guard(playerLock);
    if (!player) return;
    CVideoPlayer& p = *player;
    if (playerStreamOpen.load()) {
        // The move starts from kPlaying, so a refused packet during kPlayerOpening does not reset
        // the player.
        if (InputData(p, data, len) < 0) Advance(kPlaying, kPlayerError);
        return;
    }
    // This packet decides how the player stream opens: as its head, or without one.
    p.SetWindow(hwnd.load());
    const bool head = IsStreamHead(data, len);
    const int opened = p.Call([&](int h) {
        return head ? Player_OpenStream(h, reinterpret_cast<const unsigned char*>(data), len, 0)
                    : Player_OpenStream(h, nullptr, 0, 0);
    });
    // A negative result is a player error. A positive one leaves playerStreamOpen false, so the
    // next packet tries to open the stream again.
    if (opened != 0) {
        if (opened < 0) Signal(kPlayerError);
        return;
    }
    const int played = p.Play();
    {
        std::shared_lock<std::shared_mutex> av(avLock);
        if (avCallback != nullptr && avUser != nullptr) p.SetAVFrameCallback(&AVFrameRelay, this);
    }
    if (played < 0) {
        Signal(kPlayerError);
        return;
    }
    playerStreamOpen.store(true);
    // A head packet has already been handed over by Player_OpenStream; any other packet is still
    // unfed and would be lost without this call.
    if (!head && InputData(p, data, len) < 0) Advance(kPlaying, kPlayerError);
}

void CRealPlayChannel::StartReportRelay(int result, void* user) {
    auto* channel = static_cast<CRealPlayChannel*>(user);
    channel->startReport.store(result);
    channel->ApplyStartReport();
}

// The play thread's answer can come before the worker has taken in the first packet; it waits
// here until the player stream is opening.
void CRealPlayChannel::ApplyStartReport() {
    if (state.Load() != kPlayerOpening) return;
    // Both the worker and the relay can get here; the exchange lets only one of them act on a
    // report. kNoStartReport marks the empty slot, so 0 can stand for a successful start.
    const int result = startReport.exchange(kNoStartReport);
    if (result == kNoStartReport) return;
    Advance(kPlayerOpening, result == 0 ? kPlayerStarted : kPlayerError);
}

// The returned copy keeps the object alive after the lock is released, even if ClosePlayer drops
// the channel's own reference in the meantime.
std::shared_ptr<CVideoPlayer> CRealPlayChannel::Player() const {
    std::shared_lock<std::shared_mutex> guard(playerLock);
    return player;
}

namespace {
// The order matters: the stream stops, the play thread is joined, and only then is the player
// destroyed, so that thread does not run on a player that is gone.
void EndPlayer(CVideoPlayer& p) {
    p.StopStream();
    p.JoinPlay();
    p.Destroy();
}
}  // namespace

// Prepares the new player without the lock, swaps it in under the lock and ends the old one
// afterwards, so packets are held up only for the swap. If Create fails, the previous player stays
// in place.
int CRealPlayChannel::CreatePlayer() {
    auto created = std::shared_ptr<CVideoPlayer>(new (std::nothrow) CVideoPlayer);
    if (!created) return static_cast<int>(kQuilloErrNoLocalFile);
    const int result = created->Create(playerType.load());
    if (result != 0) return result;
    created->SetStartReport(&StartReportRelay, this);
    std::shared_ptr<CVideoPlayer> old;
    {
        std::unique_lock<std::shared_mutex> guard(playerLock);
        old = std::move(player);
        player = created;
        // These two values described the old player. Reset, they make the next packet open a
        // stream on the new one.
        playerStreamOpen.store(false);
        startReport.store(kNoStartReport);
    }
    // A player of an earlier open of the stream: nobody reaches it any more.
    if (old) EndPlayer(*old);
    // Raised only when the player is in place, because OnStreamData takes true to mean that there
    // is one to feed.
    playerCreated.store(true);
    std::shared_lock<std::shared_mutex> guard(yuvLock);
    if (yuvCallback != nullptr && yuvUser != nullptr) created->SetDecCallback(&FrameRelay, this);
    return 0;
}

void CRealPlayChannel::ClosePlayer() {
    {
        std::unique_lock<std::shared_mutex> guard(playerLock);
        if (player) {
            EndPlayer(*player);
            player.reset();
        }
        playerStreamOpen.store(false);
        playerCreated.store(false);
        startReport.store(kNoStartReport);
    }
    // Frame callbacks still registered want a player again after a reopen.
    std::shared_lock<std::shared_mutex> yuv(yuvLock);
    std::shared_lock<std::shared_mutex> av(avLock);
    // A pair counts only with both its function and its user set. If neither pair does, the next
    // kReady makes a player only for a window.
    decodeWanted.store((yuvCallback != nullptr && yuvUser != nullptr) ||
                       (avCallback != nullptr && avUser != nullptr));
}

void CRealPlayChannel::ResetPlayerStream() {
    std::unique_lock<std::shared_mutex> guard(playerLock);
    if (playerStreamOpen.load() && player) {
        player->StopStream();
        player->JoinPlay();
    }
    playerStreamOpen.store(false);
    startReport.store(kNoStartReport);
}

int CRealPlayChannel::SetYUVCallback(DecodedFrameCallback fn, void* user) {
    std::unique_lock<std::shared_mutex> guard(yuvLock);
    yuvCallback = fn;
    yuvUser = user;
    // Released before CreatePlayer, which takes yuvLock itself; a shared_mutex must not be locked
    // again by the thread that holds it.
    guard.unlock();
    if (!playerCreated.load()) CreatePlayer();
    // The result of CreatePlayer is not looked at; a null player here is what tells of the
    // failure.
    auto p = Player();
    if (!p) return -1;
    p->SetDecCallback(&FrameRelay, this);
    decodeWanted.store(true);
    return 0;
}

int CRealPlayChannel::SetAVFrameCallback(AVFrameCallback fn, void* user) {
    std::unique_lock<std::shared_mutex> guard(avLock);
    // FeedPlayer reads this pair as well, and sets the relay again each time it gets a player
    // stream open.
    avCallback = fn;
    avUser = user;
    guard.unlock();
    if (!playerCreated.load()) CreatePlayer();
    auto p = Player();
    if (!p) return -1;
    p->SetAVFrameCallback(&AVFrameRelay, this);
    decodeWanted.store(true);
    return 0;
}

void CRealPlayChannel::FrameRelay(int, unsigned char* frame, int size, int width, int height,
                                  void* user) {
    auto* channel = static_cast<CRealPlayChannel*>(user);
    // Held while the caller's function runs, so SetYUVCallback waits for a frame in progress
    // before it replaces the pair. For the same reason the function must not call SetYUVCallback
    // itself.
    std::shared_lock<std::shared_mutex> guard(channel->yuvLock);
    // A function registered with a null user is not called.
    if (channel->yuvCallback != nullptr && channel->yuvUser != nullptr)
        channel->yuvCallback(channel->handle.load(), reinterpret_cast<const char*>(frame),
                             static_cast<unsigned>(size), width, height, channel->yuvUser);
}

void CRealPlayChannel::AVFrameRelay(int, AVFrame* frame, int width, int height, void* user) {
    auto* channel = static_cast<CRealPlayChannel*>(user);
    // The same rule as in FrameRelay, with the other lock: SetAVFrameCallback must not be called
    // from inside the callback.
    std::shared_lock<std::shared_mutex> guard(channel->avLock);
    if (channel->avCallback != nullptr && channel->avUser != nullptr)
        channel->avCallback(channel->handle.load(), frame, width, height, channel->avUser);
}

int CRealPlayChannel::GetVideoKBPS(float* out) { return rateStatistics.GetVideoKBPS(out); }

int CRealPlayChannel::CapturePic(const char* path) {
    auto p = Player();
    if (!p) return -1;
    return p->Call([&](int h) { return Player_CapPic(h, path); });
}

int CRealPlayChannel::StartRecord(const char* path) {
    if (state.Load() != kPlaying) return -1;
    // kPlaying does not prove that there is a player, since a channel that only delivers raw data
    // reaches it too.
    auto p = Player();
    if (!p) return static_cast<int>(kQuilloErrNoLocalFile);
    return p->Call([&](int h) { return Player_StartRecord(h, path); });
}

void CRealPlayChannel::StopRecord() {
    if (state.Load() != kPlaying) return;
    if (auto p = Player())
        p->Call([](int h) {
            Player_StopRecord(h);
            return 0;
        });
}

int CRealPlayChannel::AudioOpen() {
    auto p = Player();
    if (!p) return -1;
    return p->Call([](int h) { return Player_PlaySound(h); });
}

int CRealPlayChannel::AudioClose() {
    auto p = Player();
    if (!p) return -1;
    return p->Call([](int h) { return Player_StopSound(h); });
}

int CRealPlayChannel::GetVideoResolution(Kv_VIDEO_RESOLUSTION* out) {
    auto p = Player();
    if (!p || out == nullptr) return static_cast<int>(kQuilloErrNotServed);
    // Zeroed because the size is copied out whatever the result: a failed call that wrote nothing
    // gives 0 by 0.
    int size[2] = {0, 0};
    const int result = p->Call([&](int h) { return Player_GetResolution(h, size); },
                               static_cast<int>(kQuilloErrNotServed));
    out->Width = size[0];
    out->Height = size[1];
    return result;
}

int CRealPlayChannel::GetPlayFPS(float* out) {
    auto p = Player();
    if (!p) return static_cast<int>(kQuilloErrNotServed);
    return p->Call([&](int h) { return Player_GetPlayFPS(h, out); },
                   static_cast<int>(kQuilloErrNotServed));
}

int CRealPlayChannel::GetDecodeFPS(float* out) {
    auto p = Player();
    if (!p) return static_cast<int>(kQuilloErrNotServed);
    return p->Call([&](int h) { return Player_GetDecodeFPS(h, out); },
                   static_cast<int>(kQuilloErrNotServed));
}
