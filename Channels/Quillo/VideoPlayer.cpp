/*
 * Guards one player handle with a shared lock: Create and Destroy take it exclusively, and
 * everything else goes through Call. Play runs the blocking start on its own thread and reports
 * the result from there.
 */
#include "Channels/Quillo/VideoPlayer.h"

#include <mutex>
#include <system_error>

#include "Platform/Win/ThreadName.h"
#include "Players/Vantor/Vantor.h"

// Destroying a std::thread that is still joinable would end the process.
CVideoPlayer::~CVideoPlayer() { JoinPlay(); }

int CVideoPlayer::Create(int type) {
    std::unique_lock<std::shared_mutex> guard(lock);
    player = Player_CreatePlayer(type);
    return player > 0 ? 0 : -1;
}

int CVideoPlayer::Destroy() {
    // Waits for every running Call, Player_PlayStream on the play thread included.
    std::unique_lock<std::shared_mutex> guard(lock);
    if (player <= 0) return 0;
    const int result = Player_DestoryPlayer(player);
    player = 0;
    return result;
}

bool CVideoPlayer::SetDecCallback(SpooletDecodeCB relay, void* user) {
    return Call([&](int h) { return Player_SetDecCallback(h, relay, user); }) == 0;
}

bool CVideoPlayer::SetAVFrameCallback(SpooletAVFrameCB relay, void* user) {
    return Call([&](int h) { return Player_SetAVFrameCallback(h, relay, user); }) == 0;
}

void CVideoPlayer::StopStream() {
    Call([](int h) {
        Player_Stop(h);
        return Player_CloseStream(h);
    });
}

int CVideoPlayer::Play() {
    // Assigning to a joinable std::thread terminates the process, so an earlier run is joined
    // first. The start report must therefore not call Play or JoinPlay, as its thread would join
    // itself.
    JoinPlay();
    try {
        playThread = std::thread([this] {
            NameThisThread("qu-play");
            const int result = Call([this](int h) { return Player_PlayStream(h, hwnd.load()); });
            if (startReport != nullptr && startUser != nullptr) startReport(result, startUser);
        });
    } catch (const std::system_error&) {
        return -1;
    }
    return 0;
}

void CVideoPlayer::JoinPlay() {
    if (playThread.joinable()) playThread.join();
}

// Call before Play: the play thread reads the pair without a lock.
void CVideoPlayer::SetStartReport(StartReport report, void* user) {
    startReport = report;
    startUser = user;
}
