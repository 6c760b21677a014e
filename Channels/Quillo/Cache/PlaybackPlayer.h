#pragma once
// The cached playback player: a thread of its own reads a playback channel's record cache in
// blocks of up to 64 KiB and feeds them to a player of the player adaptor, reporting to the
// channel when playing starts (0) and when everything has been played (105).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "Common/Technic/MyThread.h"

class CRecordCacheList;
struct AVFrame;

class PlaybackPlayer : public MyThread {
public:
    static constexpr int kStatusPlaying = 0;
    static constexpr int kStatusPlayedAll = 105;

    static constexpr int kStateStarted = 1;  // waiting for data
    static constexpr int kStatePlaying = 2;
    static constexpr int kStateStopped = 3;
    static constexpr int kStatePaused = 4;

    // The owning channel's status slot; called on this player's thread.
    using StatusReport = std::function<void(int status)>;

    // The cache is borrowed and outlives the player.
    explicit PlaybackPlayer(CRecordCacheList* cache);
    ~PlaybackPlayer() override;

    // Before Start.
    void SetStatusReport(StatusReport report);
    // Makes a player of `playerType` for window `hwnd` and starts the thread: 0, the
    // adaptor's refusal (-1), or -1 when no thread can be had. 0 at once while running.
    int Start(const char* cameraId, int playerType, long hwnd);
    // Ends the thread, closes the player stream and destroys the player.
    void Stop();
    // The adaptor's answer to Player_Pause.
    int Pause(bool pause);
    // The platform has sent everything: once the cache is read out, playing ends with 105.
    void SetEndOfData();
    int State() const { return state_.load(); }

    // `call` with the adaptor player's handle under the player's lock (shared); `none`
    // without a player.
    int CallPlayer(const std::function<int(int handle)>& call, int none) const;

protected:
    int Run() override;

private:
    enum class Feed { kAccepted, kRetry, kDropped, kFailed };

    Feed FeedBlock(int len, int* code);
    int OpenPlayerStream();
    void ClosePlayerStream();
    void DestroyPlayer();
    void Finish();
    // Waits while the player still decodes what it holds, so that 105 follows the last
    // picture rather than the last block handed over.
    void Drain();
    // Sleeps up to `ms`; a stop or a change of state (and, unless draining, the end of data)
    // cuts it short.
    void Nap(int ms, bool draining = false);
    static void FrameSeen(int port, AVFrame* frame, int width, int height, void* user);
    void Report(int status);

    CRecordCacheList* const cache_;
    std::vector<char> buffer_;  // the player's thread only

    mutable std::shared_mutex playerLock_;  // exclusive to make or destroy the player
    int player_ = 0;                        // guarded by playerLock_; 0 for none
    std::atomic<long> hwnd_{0};
    std::thread playThread_;  // runs Player_PlayStream; started and joined by one thread at a time
    std::atomic<bool> streamOpened_{false};
    std::atomic<bool> streamFailed_{false};   // Player_PlayStream refused: reopen before feeding
    std::atomic<bool> framesCounted_{false};  // the player reports its decoded pictures
    std::atomic<uint64_t> frames_{0};         // pictures the player decoded

    std::atomic<int> state_{kStateStopped};
    std::atomic<bool> stopRequest_{true};
    std::atomic<bool> endOfData_{false};
    std::atomic<bool> playingReported_{false};

    std::mutex napLock_;
    std::condition_variable wake_;  // Stop, a resume and the end of data cut a nap short

    std::mutex reportLock_;
    StatusReport report_;  // guarded by reportLock_
};
