#pragma once
// Plays a local file through FFmpeg's demuxer: seeks on request, reports the duration, and
// tells the caller once when the end of the file has been read.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "Players/Vidra/IBasePlayer.h"

class CFilePlayer : public IBasePlayer {
public:
    struct SeekRequest {
        int64_t targetUs;
        bool backward;
    };

    CFilePlayer() = default;
    ~CFilePlayer() override;

    // 1 success, 0 failure: no binding, port 0 or below, a path that does not exist, or a file
    // without decodable video. path is GBK.
    int Open(int port, const char* path);
    // 1 success, 0 failure.
    int Play(HWND window);
    // Runs once; later calls return at once.
    void Stop() override;

    // Taken by the reading thread; ignored while one is pending. Always 0.
    int SetPlayPos(float position);
    // Whole seconds; 0 when the file does not tell.
    int GetFileTime() const;
    void SetFileEndCallback(SpooletFileEndCB fn, void* user);
    bool SeekPending() const { return seekPending_.load(); }

    // position x duration, as a seek forward or backward from `current` seconds; a jump back
    // by less than a whole second asks for a forward seek.
    static SeekRequest MakeSeekRequest(int64_t durationUs, float position, double current);

private:
    void ReadPktThread() override;
    void Seek();
    void FireFileEnd();
    void PutDrainPackets(AVPacket* packet);

    std::string path_;
    std::atomic<int64_t> durationUs_{0};

    std::mutex fileEndLock_;
    SpooletFileEndCB fileEndCb_ = nullptr;  // guarded by fileEndLock_
    void* fileEndUser_ = nullptr;           // guarded by fileEndLock_

    std::atomic<bool> seekPending_{false};
    // Written before seekPending_ is set, read after it is seen.
    int64_t seekTarget_ = 0;
    bool seekBackward_ = false;

    bool stopped_ = false;  // guarded by stopLock_
};
