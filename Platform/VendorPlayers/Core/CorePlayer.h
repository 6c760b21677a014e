#pragma once
// The one player under every vendor stand-in: plays a file, or bytes its caller pushes, with
// FFmpeg, into a window of the window layer, with sound, still pictures, a raw record of the
// pushed bytes and its pictures handed to the stand-in. A stream plays wherever FFmpeg reads its
// format once vendor framing is taken off (see StreamDeframer).
//
// Every call may come from any thread; the pictures and sounds reach the sink on the player's
// own thread, which Stop and Close join.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Common/Technic/RecordStart.h"
#include "Platform/Ui/WinDef.h"
#include "Platform/VendorPlayers/Core/CoreSink.h"
#include "Platform/VendorPlayers/Core/RateMeter.h"

struct AVFrame;
struct AVStream;
namespace kvaudio {
class SoundOutput;
}

namespace vpcore {

class ByteQueue;
class MediaReader;
class StreamDeframer;

class CorePlayer {
public:
    enum class PushResult { kAccepted, kFull, kNotOpen, kVideoOutputFailed, kUnreadable };

    static constexpr size_t kDefaultBufferBytes = 4 * 1024 * 1024;
    static constexpr size_t kMaxBufferBytes = 64 * 1024 * 1024;

    explicit CorePlayer(CoreSink& sink);
    ~CorePlayer();
    CorePlayer(const CorePlayer&) = delete;
    CorePlayer& operator=(const CorePlayer&) = delete;

    // path is GBK. Closes what was open before.
    bool OpenFile(const char* path);
    // 0 takes the default size; more than kMaxBufferBytes is refused.
    bool OpenStream(size_t bufferBytes);
    bool IsOpen() const;
    bool IsFile() const;
    // All of it or nothing; kUnreadable once the pushed bytes proved to be no stream this
    // player reads, until the next Play.
    PushResult Push(const void* data, size_t length);
    // Pushed bytes the player has not read yet.
    size_t Buffered() const;
    // Stops and forgets the input.
    void Close();
    // True on the player's own thread, in one of the sink's calls: the player cannot be
    // destroyed from there, as its destruction waits for that thread.
    bool OnOwnThread() const;

    // Starts playing into the window (0: no window); while playing, moves to the new window.
    bool Play(HWND window);
    // False when nothing was open.
    bool Stop();
    bool Pause(bool pause);
    // Play rate, 1/16 to 16 times.
    bool SetSpeed(double factor);
    double Speed() const;
    // Files only.
    bool Seek(double fraction);
    double Position() const;
    int64_t DurationMs() const;
    int64_t PlayedMs() const;
    int64_t PlayedFrames() const;
    void EnableRender(bool render);

    bool PictureSize(int* width, int* height) const;
    // The newest picture as a 24-bit BMP file.
    bool CaptureBmp(std::vector<uint8_t>& bmp) const;
    float DisplayRate() const;

    bool PlaySound();
    void StopSound();
    // 0 silent to 1 full.
    void SetVolume(double fraction);

    // The pushed bytes from the next key frame with its parameter sets on, exactly as they
    // come. path is GBK.
    bool StartRecord(const char* path);
    void StopRecord();

private:
    enum class Input { kNone, kFile, kStream };

    void Run();
    bool OpenReader(MediaReader& reader, StreamDeframer& deframer);
    struct WorkerTools;
    void ShowPicture(AVFrame* frame, const AVStream* stream, WorkerTools& tools);
    void HearSound(AVFrame* frame, WorkerTools& tools);
    bool WaitWhilePaused();
    bool Pace(int64_t ms);
    void Anchor(int64_t ms);
    bool StopWorker();

    CoreSink& sink_;

    std::mutex control_;  // one Open, Play, Stop or Close at a time; never taken by the worker
    std::thread worker_;  // guarded by control_

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::atomic<bool> stop_{false};
    Input input_ = Input::kNone;        // guarded by lock_
    std::string path_;                  // guarded by lock_; UTF-8
    std::shared_ptr<ByteQueue> queue_;  // guarded by lock_
    bool stopped_ = false;              // guarded by lock_; pushes wait for the next Play
    HWND window_ = 0;                   // guarded by lock_
    bool render_ = true;                // guarded by lock_
    bool paused_ = false;               // guarded by lock_
    double speed_ = 1.0;                // guarded by lock_
    bool seekPending_ = false;          // guarded by lock_
    double seekTo_ = 0.0;               // guarded by lock_
    bool reanchor_ = false;             // guarded by lock_
    bool anchored_ = false;             // guarded by lock_
    int64_t anchorWallMs_ = 0;          // guarded by lock_
    int64_t anchorMs_ = 0;              // guarded by lock_
    int64_t lastMs_ = 0;                // guarded by lock_
    int64_t firstMs_ = -1;              // guarded by lock_
    int64_t playedMs_ = 0;              // guarded by lock_
    int64_t frames_ = 0;                // guarded by lock_
    int64_t durationMs_ = -1;           // guarded by lock_
    AVFrame* last_ = nullptr;           // guarded by lock_; the newest picture
    std::atomic<bool> outputFailed_{false};
    std::atomic<bool> unreadable_{false};  // the pushed bytes opened no stream
    RateMeter rate_;

    mutable std::mutex soundLock_;
    bool soundOn_ = false;                          // guarded by soundLock_
    double volume_ = 1.0;                           // guarded by soundLock_
    std::unique_ptr<kvaudio::SoundOutput> output_;  // guarded by soundLock_
    int outputChannels_ = 0;                        // guarded by soundLock_
    int outputRate_ = 0;                            // guarded by soundLock_

    std::mutex recordLock_;
    FILE* record_ = nullptr;  // guarded by recordLock_
    RecordStart recordStart_;  // guarded by recordLock_
};

}  // namespace vpcore
