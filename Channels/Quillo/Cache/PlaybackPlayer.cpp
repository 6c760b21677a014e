/*
 * Plays one recording on a thread of its own: blocks read from the borrowed record cache go into a
 * buffer and from there to an adaptor player, whose stream is opened with the first block. The
 * callers steer the thread through state_, stopRequest_ and endOfData_, and the player's handle is
 * used only under playerLock_. Once the end of data is set and a read brings nothing, the thread
 * waits for the last pictures, takes the player down and reports 105. A block that fails again
 * after the stream was reopened ends the run with the failure's code.
 */
#include "Channels/Quillo/Cache/PlaybackPlayer.h"

#include <chrono>
#include <mutex>

#include "Channels/Quillo/Cache/CacheLog.h"
#include "Channels/Quillo/Cache/RecordCache.h"
#include "Channels/Quillo/Cache/RecordCacheList.h"
#include "Platform/Win/DebugOutput.h"
#include "Players/Vantor/Vantor.h"

namespace {

constexpr int kNoDataWaitMs = 100;
constexpr int kPausedWaitMs = 100;
constexpr int kFullWaitMs = 20;
// A player that decoded nothing for this long has played all it held.
constexpr int kDrainQuietMs = 1000;
constexpr int kDrainPollMs = 100;

}  // namespace

// The buffer must hold a full read unit: the cache's Read is given no size and may write up to
// 65536 bytes.
PlaybackPlayer::PlaybackPlayer(CRecordCacheList* cache)
    : cache_(cache), buffer_(CRecordCache::kReadUnit) {}

PlaybackPlayer::~PlaybackPlayer() {
    // The thread uses this object's members: it ends before they go.
    Stop();
}

void PlaybackPlayer::SetStatusReport(StatusReport report) {
    std::lock_guard<std::mutex> guard(reportLock_);
    report_ = std::move(report);
}

void PlaybackPlayer::Report(int status) {
    StatusReport report;
    {
        // Copied under the lock and called outside it: a report that calls SetStatusReport would
        // otherwise lock reportLock_ twice on one thread.
        std::lock_guard<std::mutex> guard(reportLock_);
        report = report_;
    }
    if (report) report(status);
}

int PlaybackPlayer::Start(const char* /*cameraId*/, int playerType, long hwnd) {
    if (state_.load() != kStateStopped || !stopRequest_.load()) return 0;
    // A Start whose thread could not be had leaves its player behind; it goes here, before its
    // handle is overwritten.
    DestroyPlayer();
    {
        std::unique_lock<std::shared_mutex> guard(playerLock_);
        const int handle = Player_CreatePlayer(playerType);
        if (handle <= 0) return -1;
        player_ = handle;
    }
    hwnd_.store(hwnd);
    endOfData_.store(false);
    playingReported_.store(false);
    state_.store(kStateStarted);
    if (IsRunning()) return 0;
    // Cleared before the thread starts, since Run leaves its loop at once while it is set. A
    // failed start puts both flags back, so that Start can be tried again.
    stopRequest_.store(false);
    if (MyThread::Start() != 0) {
        stopRequest_.store(true);
        state_.store(kStateStopped);
        return -1;
    }
    return 0;
}

// The order matters: the flags first, then the wake-up, then the end of the thread, and only then
// the stream and the player, which the thread may be using until it has ended.
void PlaybackPlayer::Stop() {
    state_.store(kStateStopped);
    stopRequest_.store(true);
    {
        // Nap tests its condition and falls asleep under napLock_. Without the lock here the
        // notification could fall between the two, and the nap would run its full time.
        std::lock_guard<std::mutex> guard(napLock_);
        wake_.notify_all();
    }
    if (IsRunning()) {
        MyThread::Stop();
        OutputDebugStringA("VideoChannBase exit!");
    }
    ClosePlayerStream();
    DestroyPlayer();
}

int PlaybackPlayer::Pause(bool pause) {
    int state = state_.load();
    // A stopped player stays stopped, so that it can be started again.
    while (state != kStateStopped &&
           !state_.compare_exchange_weak(state, pause ? kStatePaused : kStatePlaying)) {
    }
    {
        std::lock_guard<std::mutex> guard(napLock_);
        wake_.notify_all();
    }
    return CallPlayer([pause](int handle) { return Player_Pause(handle, pause ? 1 : 0); },
                      kPlayerErrNoRegistry);
}

void PlaybackPlayer::SetEndOfData() {
    endOfData_.store(true);
    std::lock_guard<std::mutex> guard(napLock_);
    wake_.notify_all();
}

// The shared lock lets playing, feeding and pausing call the player side by side, while
// DestroyPlayer waits for all of them. So `call` must not make or destroy the player or come back
// into CallPlayer.
int PlaybackPlayer::CallPlayer(const std::function<int(int handle)>& call, int none) const {
    std::shared_lock<std::shared_mutex> guard(playerLock_);
    return player_ > 0 ? call(player_) : none;
}

void PlaybackPlayer::Nap(int ms, bool draining) {
    std::unique_lock<std::mutex> guard(napLock_);
    const int state = state_.load();
    wake_.wait_for(guard, std::chrono::milliseconds(ms), [&] {
        return stopRequest_.load() || state_.load() != state || (!draining && endOfData_.load());
    });
}

void PlaybackPlayer::FrameSeen(int, AVFrame*, int, int, void* user) {
    static_cast<PlaybackPlayer*>(user)->frames_.fetch_add(1);
}

// Takes the player as finished when the count of decoded pictures stands still for 1000 ms, which
// is about ten polls of 100 ms in a row. Naps are asked for as draining because the end of data is
// already set here and would cut each of them short. Without a picture count there is nothing to
// wait by, and it returns at once.
void PlaybackPlayer::Drain() {
    if (!framesCounted_.load()) return;
    using Clock = std::chrono::steady_clock;
    uint64_t seen = frames_.load();
    Clock::time_point quietSince = Clock::now();
    while (!stopRequest_.load()) {
        if (state_.load() == kStatePaused) {
            // A paused player decodes nothing and still holds its pictures.
            Nap(kPausedWaitMs, true);
            quietSince = Clock::now();
            continue;
        }
        Nap(kDrainPollMs, true);
        const uint64_t now = frames_.load();
        if (now != seen) {
            seen = now;
            quietSince = Clock::now();
        } else if (Clock::now() - quietSince >= std::chrono::milliseconds(kDrainQuietMs)) {
            return;
        }
    }
}

int PlaybackPlayer::OpenPlayerStream() {
    // Assigning to a std::thread that is still joinable ends the process, so an earlier play
    // thread is joined first.
    if (playThread_.joinable()) playThread_.join();
    const int opened = CallPlayer(
        [](int handle) { return Player_OpenStream(handle, nullptr, 0, 0); }, kPlayerErrNoRegistry);
    if (opened != 0) return opened < 0 ? opened : kPlayerErrOpenStream;
    // A refused callback does not fail the opening; it only means that Drain will not wait.
    framesCounted_.store(
        CallPlayer(
            [this](int handle) { return Player_SetAVFrameCallback(handle, &FrameSeen, this); },
            kPlayerErrNoRegistry) == 0);
    // Reset before the thread exists: the thread may set it at once, and a later reset would lose
    // that refusal.
    streamFailed_.store(false);
    streamOpened_.store(true);
    playThread_ = std::thread([this] {
        const int result =
            CallPlayer([this](int handle) { return Player_PlayStream(handle, hwnd_.load()); },
                       kPlayerErrNoRegistry);
        // A refused start reopens the player stream with the next block.
        if (result < 0) streamFailed_.store(true);
    });
    return 0;
}

// The exchange lets one caller alone stop and close each opened stream. The join is done even when
// the stream was closed already, so that no play thread still holds the shared lock when
// DestroyPlayer asks for the exclusive one.
void PlaybackPlayer::ClosePlayerStream() {
    if (streamOpened_.exchange(false)) {
        CallPlayer(
            [](int handle) {
                Player_Stop(handle);
                return Player_CloseStream(handle);
            },
            0);
    }
    if (playThread_.joinable()) playThread_.join();
}

void PlaybackPlayer::DestroyPlayer() {
    std::unique_lock<std::shared_mutex> guard(playerLock_);
    if (player_ > 0) Player_DestoryPlayer(player_);
    player_ = 0;
}

// Opens the player stream when needed and sorts the player's answer: 0 is accepted,
// kPlayerInputFull keeps the block for another try, any other positive code gives the block up,
// and a negative one is a failure. A stream that cannot be opened counts as a failure too, with
// the block still unread by the player.
PlaybackPlayer::Feed PlaybackPlayer::FeedBlock(int len, int* code) {
    if (streamFailed_.load()) ClosePlayerStream();
    if (!streamOpened_.load()) {
        *code = OpenPlayerStream();
        if (*code != 0) return Feed::kFailed;
    }
    *code = CallPlayer(
        [&](int handle) {
            return Player_InputData(handle, reinterpret_cast<const unsigned char*>(buffer_.data()),
                                    len, 0);
        },
        kPlayerErrNoRegistry);
    if (*code == 0) return Feed::kAccepted;
    if (*code == kPlayerInputFull) return Feed::kRetry;
    return *code > 0 ? Feed::kDropped : Feed::kFailed;
}

void PlaybackPlayer::Finish() {
    state_.store(kStateStopped);
    ClosePlayerStream();
    DestroyPlayer();
    // Set last: while it is false Start returns without making a player, so none can appear in the
    // middle of this teardown.
    stopRequest_.store(true);
}

int PlaybackPlayer::Run() {
    LeaveStartLock();
    int pending = 0;        // length of a block in buffer_ not yet taken by the player
    bool reopened = false;  // the pending block failed once and the player stream was reopened
    while (!stopRequest_.load()) {
        const int state = state_.load();
        if (state == kStateStopped) break;
        if (state == kStatePaused) {
            Nap(kPausedWaitMs);
            continue;
        }
        if (pending == 0) {
            // Taken before the read: the channel sets it after its last append, so a read that
            // finds nothing after it was set has really found the end.
            const bool ended = endOfData_.load();
            const int read = cache_->Read(buffer_.data(), &pending);
            // The length decides as well as the result, because a failed file read comes back as 0
            // with no bytes.
            if (read < 0 || pending <= 0) {
                pending = 0;
                if (ended) {
                    Drain();
                    // A Stop during the drain ends the run without a 105, and Stop itself takes
                    // the player down.
                    if (stopRequest_.load()) break;
                    // Before the report, so that the channel finds the player stopped when 105
                    // reaches it.
                    Finish();
                    Report(kStatusPlayedAll);
                    break;
                }
                Nap(kNoDataWaitMs);
                continue;
            }
        }
        int code = 0;
        switch (FeedBlock(pending, &code)) {
            case Feed::kAccepted: {
                pending = 0;
                reopened = false;
                int started = kStateStarted;
                // Only a started player moves to playing; a pause that came in during the feed is
                // not overwritten.
                state_.compare_exchange_strong(started, kStatePlaying);
                // Kept apart from state_, which a resume can set to playing before any data came:
                // status 0 goes out with the first accepted block, once per Start.
                if (!playingReported_.exchange(true)) Report(kStatusPlaying);
                break;
            }
            case Feed::kRetry:
                // Kept, also across a pause: a block the player had no room for is not lost.
                Nap(kFullWaitMs);
                break;
            case Feed::kDropped:
                pending = 0;
                break;
            case Feed::kFailed:
                // The first failure keeps `pending`, so the next turn opens a new stream and
                // offers the same bytes again.
                if (!reopened) {
                    quillo_cache::CacheLog(1, "停止视频解析:重新开始,Input失败的数据不丢弃");
                    ClosePlayerStream();
                    reopened = true;
                    break;
                }
                // A player that refuses the same block twice cannot go on: the channel ends or
                // reconnects on the negative status.
                Finish();
                Report(code);
                return 0;
        }
    }
    return 0;
}
