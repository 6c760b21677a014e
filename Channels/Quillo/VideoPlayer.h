#pragma once
// One player of the player adaptor for a channel: its handle, the window it draws into, and
// the thread on which the adaptor's Player_PlayStream runs, reporting its result to the owner.
// The owner joins the play thread before it stops, closes or destroys the player.
#include <atomic>
#include <shared_mutex>
#include <thread>

#include "Players/Vidra/Vidra.h"

class CVideoPlayer {
public:
    // Called on the play thread with Player_PlayStream's result.
    typedef void (*StartReport)(int result, void* user);

    CVideoPlayer() = default;
    virtual ~CVideoPlayer();
    CVideoPlayer(const CVideoPlayer&) = delete;
    CVideoPlayer& operator=(const CVideoPlayer&) = delete;

    // 0, or -1 when the adaptor refuses the type.
    int Create(int type);
    // The adaptor's answer, or 0 without a player.
    int Destroy();
    bool SetDecCallback(SpooletDecodeCB relay, void* user);
    bool SetAVFrameCallback(SpooletAVFrameCB relay, void* user);
    void StopStream();
    // 0 when the play thread started, -1 when no thread can be made.
    int Play();
    void JoinPlay();

    void SetStartReport(StartReport report, void* user);
    void SetWindow(long window) { hwnd.store(window); }
    long Window() const { return hwnd.load(); }

    // Calls fn(handle) under the shared lock when a player exists; otherwise answers `none`.
    template <typename Fn>
    int Call(Fn fn, int none = -1) {
        std::shared_lock<std::shared_mutex> guard(lock);
        if (player <= 0) return none;
        return fn(player);
    }

private:
    int player = 0;  // guarded by lock: exclusive to create and destroy, shared to use
    std::atomic<long> hwnd{0};
    mutable std::shared_mutex lock;
    std::thread playThread;  // the owner's thread only
    StartReport startReport = nullptr;
    void* startUser = nullptr;
};
