/*
 * Plays recordings from a net media stream and, when a window is given, through a file cache and a
 * local player. Open starts the stream and one worker thread. The worker walks a state machine,
 * and the stream's notices steer it mainly by setting its next state. Packets go to the data
 * callback and then to the cache that the player reads. The count of received bytes is the
 * position at which a broken stream is opened again, so it has to match what the cache holds.
 */
#include "Channels/Quillo/Playback/PlaybackChannel.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "Channels/Quillo/Cache/PlaybackPlayer.h"
#include "Channels/Quillo/ChannelWorker.h"
#include "Channels/Quillo/Playback/RemoteCacheRules.h"
#include "Channels/Quillo/QuilloLog.h"
#include "Channels/Tessel/Tessel.h"
#include "Common/Technic/TimeText.h"
#include "Platform/Win/DebugOutput.h"
#include "Platform/Win/TickCount.h"
#include "Players/Vantor/Vantor.h"

CPlaybackChannel::CPlaybackChannel(std::shared_ptr<CPlayStatusNotifyTask> task, CTessel* tessel)
    : CVideoChannel(std::move(task), tessel) {
    // Holds until the stream's status 0 brings the real type.
    playerType.store(kPlayerTypeUntilReady);
}

CPlaybackChannel::~CPlaybackChannel() {
    // The worker runs on this object's members, so it must be joined before they go.
    Stop();
    // The cache deletes its files and then its folder as it goes, after the player.
}

// Builds in order: cache, player, stream, worker. A failure after the player exists drops it
// again. With window 0 there is neither player nor caching, and packets only reach the data
// callback.
long CPlaybackChannel::Open(long window, HLV_DATA_TYPE::RECORD_INFO* first, int64_t position,
                            const std::list<HLV_DATA_TYPE::RECORD_INFO>* following) {
    if (first == nullptr) return -1;
    hwnd.store(window);
    {
        std::lock_guard<std::mutex> guard(recordLock);
        record = *first;
        // The id is used as a C string later, so it must end inside its array even if the caller
        // filled it whole.
        record.DeviceID[sizeof(record.DeviceID) - 1] = '\0';
    }
    records.clear();
    if (following != nullptr) records = *following;
    // A camera id that is no plain name would lead the cache, and its deletion, elsewhere.
    if (cache.SetFolder(record.DeviceID) == 0) return -1;
    const int added = cache.AddFile();
    if (added < 0) return added;
    if (window != 0) {
        auto created = std::shared_ptr<PlaybackPlayer>(new (std::nothrow) PlaybackPlayer(&cache));
        if (!created) return -1;
        // The report holds a plain this, so the channel has to outlive the player's reports; Stop,
        // which the destructor also runs, stops the player.
        created->SetStatusReport([this](int status) { NotifyPlaybackStatus(status); });
        std::lock_guard<std::mutex> guard(playerLock);
        cachedPlayer = std::move(created);
        // Before the stream opens, so that its first packet is cached.
        caching.store(true);
    }
    const long stream = OpenStream(position, true);
    if (stream < 0) {
        DropCachedPlayer();
        return stream;
    }
    streamHandle.store(stream);
    openedAt.store(GetTickCount64());
    // Posted before the worker exists, so it is queued ahead of whatever the worker posts.
    Post(kChannelStatusOpened);
    // Set before the thread starts: Run tests it first and would otherwise return at once.
    threadRunning.store(true);
    if (!StartChannelWorker(thread, "qu-playback", [this] { Run(); })) {
        threadRunning.store(false);
        CloseStream();
        DropCachedPlayer();
        return -1;
    }
    // What the stream reported before its open returned reaches the running state machine.
    ClaimStream(stream);
    return 0;
}

// The layer gets a copy of the record, so recordLock is not held during the call. The first
// opening passes the caller's position with true, a reopening the received byte count with false.
long CPlaybackChannel::OpenStream(int64_t position, bool flag) {
    HLV_DATA_TYPE::RECORD_INFO current = CurrentRecord();
    return layer->OpenPlaybackStream(&current, position, flag);
}

// The order matters. The closing state comes first, so that no later Signal can revive the
// machine. The join comes before the close, because a worker in the middle of a reopen may still
// store a new handle, which the close then picks up.
long CPlaybackChannel::Stop() {
    state.store(kClosing);
    threadRunning.store(false);
    JoinChannelWorker(thread);
    CloseStream();
    DropCachedPlayer();
    return 0;
}

void CPlaybackChannel::Shutdown() { Stop(); }

void CPlaybackChannel::CloseStream() {
    // The worker, Stop and a stream notice may all close; the exchange gives the handle to one of
    // them, so a stream is closed once.
    const long stream = streamHandle.exchange(-1);
    if (stream != -1) layer->ClosePlaybackStream(stream);
}

std::shared_ptr<PlaybackPlayer> CPlaybackChannel::CachedPlayer() const {
    // The returned copy keeps the player alive for a call that goes on after the lock is released,
    // even if the channel drops it meanwhile.
    std::lock_guard<std::mutex> guard(playerLock);
    return cachedPlayer;
}

void CPlaybackChannel::DropCachedPlayer() {
    std::shared_ptr<PlaybackPlayer> dropped;
    {
        std::lock_guard<std::mutex> guard(playerLock);
        caching.store(false);
        dropped = std::move(cachedPlayer);
    }
    // Stopped outside the lock, so that callers of CachedPlayer do not wait for it; they already
    // get null.
    if (dropped) dropped->Stop();
}

HLV_DATA_TYPE::RECORD_INFO CPlaybackChannel::CurrentRecord() const {
    std::lock_guard<std::mutex> guard(recordLock);
    return record;
}

void CPlaybackChannel::Post(long status) {
    char text[64];
    std::snprintf(text, sizeof text, "Playback: Callback status %ld\n", status);
    QuilloLog(1, text);
    PostStatus(status, kKind);
}

// Moves to the next state from whatever state holds, except closing. If another thread stores
// kClosing between the load and the exchange, the exchange fails, reloads current as kClosing and
// the loop ends.
void CPlaybackChannel::Signal(int next) {
    int current = state.load();
    while (current != kClosing && !state.compare_exchange_weak(current, next)) {
    }
}

void CPlaybackChannel::Run() {
    while (threadRunning.load()) {
        if (!Step(state.load())) break;
    }
}

// Does one turn of the worker for the given state. False ends the thread: on closing, after the
// last recording, or after a fatal error.
bool CPlaybackChannel::Step(int current) {
    switch (current) {
        case kReopen: {
            openedAt.store(GetTickCount64());
            Post(kChannelStatusReopen);
            // Must be cleared before the new stream's data comes, or OnStreamData would go on
            // dropping it.
            cacheRefused.store(false);
            // After a break the stream goes on behind the bytes already taken: with 5000 received
            // it opens at 5000. For a next record MoveToNextRecord has set the count to 0.
            const long stream = OpenStream(bytesReceived.load(), false);
            if (stream < 0) {
                QuilloLog(1, "Playcack: Reconnect OpenPlaybackStream failed!");
                CloseStream();
                Advance(kReopen, kConnectFailed);
            } else {
                QuilloLog(1, "Playcack: Reconnect OpenPlaybackStream!");
                streamHandle.store(stream);
                // A new stream of the platform sends at the normal pace.
                remoteMode.store(kRemoteNormal);
                // Idle is set before the claim, so that a kept status 0, which signals kReady,
                // comes after it.
                Advance(kReopen, kIdle);
                ClaimStream(stream);
                // After a good open the reconnect interval counts from here; after a failed one,
                // from the start of the attempt.
                openedAt.store(GetTickCount64());
            }
            return true;
        }
        case kClosing:
            return false;
        case kPausedByCaller:
            std::this_thread::sleep_for(kPausedPoll);
            return true;
        // The interval runs from the last opening, not from the loss. With 5000 ms and an opening
        // at 60000, a loss at 62000 waits until 65000, while one at 70000 reopens at once.
        case kWaitReconnect:
            if (reconnectEnabled.load() &&
                GetTickCount64() - openedAt.load() >= reconnectInterval.load()) {
                QuilloLog(1, "Playcack::重连，关闭视频流!");
                CloseStream();
                Advance(kWaitReconnect, kReopen);
            } else {
                ChannelWorkerPause();
            }
            return true;
        case kReady: {
            QuilloLog(1, "Playcack: 远程连接成功!");
            rateStatistics.RestartClock();
            Post(kChannelStatusReady);
            Advance(kReady, kWaitFirstPacket);
            return true;
        }
        // While reconnecting is enabled the failure is not posted as a status; the channel just
        // waits for its next attempt.
        case kConnectFailed:
            QuilloLog(1, "Playcack: 远程连接失败!");
            if (reconnectEnabled.load()) {
                Advance(kConnectFailed, kWaitReconnect);
            } else if (Advance(kConnectFailed, kIdle)) {
                Post(kChannelStatusConnectFailed);
            }
            return true;
        case kFirstPacket:
            if (caching.load()) {
                if (Advance(kFirstPacket, kCached)) {
                    Post(kChannelStatusFirstPacket);
                    StartCachedPlayer();
                }
            } else if (Advance(kFirstPacket, kDirect)) {
                Post(kChannelStatusPlaying);
            }
            return true;
        // The remote sender is throttled by the cache's backlog, and only while reconnecting is
        // enabled.
        case kCached:
            if (reconnectEnabled.load()) {
                ControlRemoteCache(cache.Backlog());
                std::this_thread::sleep_for(kThrottlePoll);
            } else {
                ChannelWorkerPause();
            }
            return true;
        case kTimedOut:
            if (reconnectEnabled.load()) {
                QuilloLog(1, "Playback::PlaybackThread CACHE FAILED 准备重连");
                Advance(kTimedOut, kWaitReconnect);
            } else {
                QuilloLog(1, "Playback::PlaybackThread 通知上层缓存失败");
                if (Advance(kTimedOut, kIdle)) Post(kChannelStatusConnectFailed);
            }
            return true;
        case kSent: {
            // The stream closes once its last packets are in.
            if (!recordingEnd.Reached(GetTickCount64(), lastDataAt.load())) {
                ChannelWorkerPause();
                return true;
            }
            QuilloLog(1, "Playback:: 通知PlaybackPlayer,远程回放数据发送完成!");
            // With a cache the end is told by the player, once it has played what is stored.
            if (!caching.load()) Post(kStatusEnded);
            CloseStream();
            // The next record uses the same cache and player; only the stream is new.
            if (MoveToNextRecord()) {
                Advance(kSent, kReopen);
                return true;
            }
            if (auto player = CachedPlayer()) {
                // A recording that sent nothing never started the player, which would then
                // never tell its end: it has been played all the same.
                if (player->State() == PlaybackPlayer::kStateStopped) {
                    NotifyPlaybackStatus(PlaybackPlayer::kStatusPlayedAll);
                } else {
                    player->SetEndOfData();
                }
            }
            return false;
        }
        case kErrorClose:
            CloseStream();
            DropCachedPlayer();
            // Posted last, when stream and player are already down.
            Post(closeCode.load());
            return false;
        default:
            // Idle, waiting for the first packet and direct play have no work here; a notice or a
            // packet moves them on.
            ChannelWorkerPause();
            return true;
    }
}

// Once the first packet is cached, so that the player's 0 follows the channel's 112. A
// player already playing (the next record) goes on.
void CPlaybackChannel::StartCachedPlayer() {
    auto player = CachedPlayer();
    if (!player) return;
    const HLV_DATA_TYPE::RECORD_INFO current = CurrentRecord();
    const int started = player->Start(current.DeviceID, playerType.load(), hwnd.load());
    // A player that cannot be had ends the channel as a failing one does.
    if (started < 0) NotifyPlaybackStatus(started);
}

// Takes the first listed record that starts no earlier than the current one ends, so the list must
// be in time order. With an end of 10:00, a record from 9:30 is skipped and one from 10:00 is
// taken; the next search then uses that record's end.
bool CPlaybackChannel::MoveToNextRecord() {
    std::lock_guard<std::mutex> guard(recordLock);
    const long end = HlvTimeToUtc(record.EndTime);
    for (const HLV_DATA_TYPE::RECORD_INFO& next : records) {
        if (HlvTimeToUtc(next.StartTime) < end) continue;
        // The camera and the platform's value stay those of the first record.
        record.StartTime = next.StartTime;
        record.EndTime = next.EndTime;
        bytesReceived.store(0);
        return true;
    }
    return false;
}

void CPlaybackChannel::OnStreamStatus(int code, int value) {
    switch (code) {
        case 0:
            // Stored before the signal, because the worker later starts the player with this type.
            playerType.store(value);
            Signal(kReady);
            return;
        case -2:
            // No answer in time: the stream is opened again at once.
            CloseStream();
            // Signalled only after the close: the other way round, the worker could already have
            // stored the new stream's handle, and the close would hit that one.
            Signal(kReopen);
            return;
        case -3:
            Signal(kConnectFailed);
            return;
        case -4:
            // A sender paused by the caller or by the throttle sends nothing, and that is no fault.
            if (state.load() == kPausedByCaller || remoteMode.load() == kRemotePaused) return;
            QuilloLog(1, "Playcack: Receive data timeout!");
            Signal(kTimedOut);
            return;
        default:
            if (!IsFatalRecordingCode(code)) return;
            // Stored before the signal, since the worker posts this code as soon as it sees the
            // state.
            closeCode.store(code);
            Signal(kErrorClose);
            return;
    }
}

void CPlaybackChannel::OnForceClose(int code) {
    closeCode.store(code);
    Signal(kErrorClose);
}

// Rate and arrival time count each packet, even one dropped below; the arrival time also tells the
// sent step when the last media is in.
void CPlaybackChannel::OnStreamData(int extValue, char payloadType, const char* data, int len) {
    rateStatistics.Add(len);
    lastDataAt.store(GetTickCount64());
    const int current = state.load();
    // Dropped without being counted, so a reopening asks for these bytes again.
    if (current == kTimedOut || current == kClosing) return;
    if (current == kWaitFirstPacket) Advance(kWaitFirstPacket, kFirstPacket);
    // A packet with extension value 0 can mark the first packet, but is neither handed on, cached
    // nor counted in the position.
    if (extValue == 0) return;
    CallDataCallback(extValue, payloadType, data, len);
    if (caching.load()) {
        // After a refused packet the cache would go on with a hole in it: nothing more is cached
        // or counted until the stream opens again where the cache stopped, and the channel
        // fails as a stream that stopped sending does, so that the caller hears of it.
        if (cacheRefused.load()) return;
        if (cache.Write(data, len) < 0) {
            // The exchange lets only the first refusal log and signal.
            if (!cacheRefused.exchange(true)) {
                QuilloLog(3, "Playback: the record cache refuses the received data");
                Signal(kTimedOut);
            }
            return;
        }
    }
    // Counted only once the cache has taken the packet. If the third of three 1000-byte packets is
    // refused, the count stays 2000 and the reopened stream starts there.
    bytesReceived.fetch_add(len);
}

void CPlaybackChannel::NotifyRemoteVideoEnd(int reason) {
    if (reason == 0) {
        // A recording whose cache lost its end is not played out as if it were whole.
        if (cacheRefused.load()) return;
        // The notice comes over signalling and may overtake the last media: without a cache
        // the end is told once those are in (the worker's sent step).
        Signal(kSent);
        QuilloLog(1, "Playback::NotifyRemoteVideoEnd Nomal End");
    } else if (reason == 1) {
        Signal(kWaitReconnect);
        QuilloLog(1, "Playback::NotifyRemoteVideoEnd Exception End");
    }
}

// A negative status or the played-all one ends the channel; others are just posted. It only sets
// the state, because it can run on the worker itself, which cannot join itself.
void CPlaybackChannel::NotifyPlaybackStatus(int status) {
    if (status == PlaybackPlayer::kStatusPlayedAll || status < 0) {
        char text[80];
        std::snprintf(text, sizeof text, "Playback::NotifyPlaybackStatus %d,ID %ld", status,
                      streamHandle.load());
        QuilloLog(1, text);
        // The worker ends; Stop closes what is still open.
        state.store(kClosing);
    }
    Post(status);
}

void CPlaybackChannel::ControlRemoteCache(int64_t backlog) {
    // The throttle must not speed up or restart a sender that the caller has paused.
    if (state.load() == kPausedByCaller) return;
    std::lock_guard<std::mutex> guard(controlLock);
    const RemoteCacheRequest* request = NextRemoteCacheRequest(backlog, remoteMode.load());
    if (request == nullptr) return;
    OutputDebugStringA(request->debugText);
    QuilloLog(1, request->logText);
    HLV_DATA_TYPE::MediaControl control{request->command, request->value};
    // The mode changes only if the layer accepts the request; after a refusal the next poll
    // decides again from the old mode.
    if (layer->RecordPlaybackControl(streamHandle.load(), control) >= 0)
        remoteMode.store(request->mode);
}

// The signalling layer answers a control it sent with 0 or its transaction's id.
long CPlaybackChannel::ControlPlayback(HLV_DATA_TYPE::MediaControl& ctl) {
    switch (ctl.Command) {
        case kCommandPause: {
            long remote = 0;
            {
                std::lock_guard<std::mutex> guard(controlLock);
                const int current = state.load();
                // In other states the sender is not told, and only the local player is paused.
                if (current == kCached || current == kDirect) {
                    remote = layer->RecordPlaybackControl(streamHandle.load(), ctl);
                    if (remote < 0) return remote;
                    Advance(current, kPausedByCaller);
                    // A transaction id must not reach the caller as a result: an answer of 57
                    // becomes 0.
                    remote = 0;
                }
            }
            if (auto player = CachedPlayer()) return player->Pause(true);
            return remote;
        }
        case kCommandResume: {
            long remote = 0;
            if (state.load() == kPausedByCaller) {
                remote = layer->RecordPlaybackControl(streamHandle.load(), ctl);
                if (remote < 0) return remote;
                // Goes back to the state that fits the channel: cached with a player, direct
                // without.
                Advance(kPausedByCaller, caching.load() ? kCached : kDirect);
                remote = 0;
            }
            if (auto player = CachedPlayer()) return player->Pause(false);
            return remote;
        }
        // Fast and slow act on the local player alone; the sender is not told.
        case kCommandFast:
            return CallCachedPlayer(&Player_Fast, kNoCachedPlayer);
        case kCommandSlow:
            return CallCachedPlayer(&Player_Slow, kNoCachedPlayer);
        default:
            return 0;
    }
}

int CPlaybackChannel::CallCachedPlayer(int (*call)(int handle), int none) const {
    auto player = CachedPlayer();
    if (!player) return none;
    return player->CallPlayer(call, none);
}

// Measured on received packets, so it works without a player too.
int CPlaybackChannel::GetVideoKBPS(float* out) { return rateStatistics.GetVideoKBPS(out); }

int CPlaybackChannel::CapturePic(const char* path) {
    auto player = CachedPlayer();
    if (!player) return kNoCachedPlayer;
    return player->CallPlayer([path](int h) { return Player_CapPic(h, path); }, kNoPlayerValue);
}

int CPlaybackChannel::StartRecord(const char* path) {
    auto player = CachedPlayer();
    if (!player) return kNoCachedPlayer;
    return player->CallPlayer([path](int h) { return Player_StartRecord(h, path); },
                              kNoPlayerValue);
}

void CPlaybackChannel::StopRecord() {
    if (auto player = CachedPlayer()) {
        player->CallPlayer(
            [](int h) {
                Player_StopRecord(h);
                return 0;
            },
            0);
    }
}

int CPlaybackChannel::GetVideoResolution(Kv_VIDEO_RESOLUSTION* out) {
    auto player = CachedPlayer();
    if (!player || out == nullptr) return kNoPlayerValue;
    int size[2] = {0, 0};
    const int result =
        player->CallPlayer([&](int h) { return Player_GetResolution(h, size); }, kNoPlayerValue);
    // Filled even when the call fails; the size is then 0 by 0 unless the player wrote one.
    out->Width = size[0];
    out->Height = size[1];
    return result;
}

int CPlaybackChannel::GetPlayFPS(float* out) {
    auto player = CachedPlayer();
    // Without a player the output is left untouched, so the caller has to check the result.
    if (!player) return kNoPlayerValue;
    return player->CallPlayer([out](int h) { return Player_GetPlayFPS(h, out); }, kNoPlayerValue);
}

int CPlaybackChannel::GetDecodeFPS(float* out) {
    auto player = CachedPlayer();
    if (!player) return kNoPlayerValue;
    return player->CallPlayer([out](int h) { return Player_GetDecodeFPS(h, out); }, kNoPlayerValue);
}
