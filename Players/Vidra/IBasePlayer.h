#pragma once
// The common base of the file and stream players: the queues between the playback threads,
// the decoders, the sound conversion and output, the renderer, the playing state and speed,
// the callbacks, still pictures and the frame-rate statistics. Each player adds where its
// bytes come from: its opening and its reading thread.
//
// Threads: the reading thread (the player's), the video decoding thread, the rendering thread
// (with a window) and the sound thread (once sound is started). Stop ends and joins them all.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Players/Vidra/FramePacer.h"
#include "Players/Vidra/FrameQueue.h"
#include "Players/Vidra/I420Packer.h"
#include "Players/Vidra/PacketQueue.h"
#include "Players/Vidra/Vidra.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwrContext;
class AudioDeviceOps;
class CBaseRender;
class CFPSStatistics;
class PlayerClock;
namespace kvaudio {
class SoundOutput;
}

class IBasePlayer {
public:
    enum State { kCreated = 0, kPlaying = 2, kPaused = 3, kStopped = 4 };
    enum Status { kStatusNone = -1, kStatusRenderFailed = 1, kStatusDecodeFailed = 2 };

    static constexpr int kVideoPacketMax = 25;
    static constexpr int kVideoFrameMax = 12;
    static constexpr int kAudioPacketMax = 100;
    static constexpr int kSoundBufferBytes = 288000;
    static constexpr int kSilenceBytes = 1024;

    using RenderFactory = std::function<std::unique_ptr<CBaseRender>(int renderType)>;
    using SoundFactory = std::function<std::unique_ptr<kvaudio::SoundOutput>()>;

    virtual ~IBasePlayer();
    IBasePlayer(const IBasePlayer&) = delete;
    IBasePlayer& operator=(const IBasePlayer&) = delete;

    // Speed: each call while playing halves (fast) or doubles (slow) the picture spacing and
    // retunes the sound to match.
    void FastPlay();
    void SlowPlay();
    // 1 when the state changed (playing to paused or back), else 0.
    int Pause(bool pause);
    // Ends and joins every thread and frees the media. Never from a callback of this player.
    virtual void Stop() = 0;
    // True on one of this player's own threads (in one of its callbacks), where a stop would
    // wait for itself.
    bool OnOwnThread() const;

    // The newest picture as a 24-bit BMP file; the path is GBK.
    bool CapturePicture(const char* path);
    // Used by the next play start.
    void SetRenderType(int type);
    // On: starts the sound if needed and plays it at full volume (0, or -1 when it cannot
    // start). Off: silences it and drops what is queued; the sound thread keeps running.
    int EnableAudio(bool on);
    void SetVolume(int value);
    // The volume plus 10000; untouched when there is no sound.
    void GetVolume(int* value);

    int SetDecodeCallback(SpooletDecodeCB fn, void* user);
    int SetAVFrameCallback(SpooletAVFrameCB fn, void* user);
    // -6 without a video decoder, else 0 with the width and height.
    int GetResolution(int* size) const;
    int GetPlayFPS(float* fps) const;
    int GetDecodeFPS(float* fps) const;

    int Port() const { return port_; }
    int GetState() const { return state_.load(); }
    double SpeedFactor() const { return speed_.load(); }
    // Exists from a successful open.
    std::shared_ptr<CFPSStatistics> Statistics() const { return stats_; }

    // Seams for tests, set before the open.
    void SetClock(std::shared_ptr<PlayerClock> clock);
    void SetRenderFactory(RenderFactory factory);
    void SetSoundFactory(SoundFactory factory);

protected:
    IBasePlayer();

    // Open and play support.
    bool CreateStatistics();
    bool HaveBinding() const;
    // With controlLock_ held.
    void CreateAudioDevice();
    void DestroyAudioDevice();
    int CreateRender(HWND window);
    void DestroyRender();
    // Index of the first stream of that type (AVMEDIA_TYPE_VIDEO or _AUDIO), or -1.
    int FindStream(int type) const;
    // Opens the video decoder and the queues, and notes the audio stream; after the stream
    // information was read. False when there is no video or it cannot be decoded.
    bool OpenVideo();
    virtual void CloseMedia();
    // Reading, decoding and rendering threads; on a failure those started are ended again,
    // the queues flushed and the media closed. Call with controlLock_ held.
    bool StartPlaybackThreads();
    // The common end of both stops: aborts the queues, joins the threads and frees the media.
    void StopThreadsAndMedia();
    // Hands a read packet to its queue, or frees it.
    void DispatchPacket(AVPacket* packet);
    // Everything read has been played: the decoding thread waits on an empty packet queue,
    // the rendering thread (when there is one) on an empty picture queue, and the sound
    // thread (while it runs) on an empty packet queue.
    bool PlayedOut() const;
    void ReleaseLastShown();
    double GetAudioClock() const;
    // True when the threads are to end.
    bool Quitting() const { return state_.load() == kStopped || quit_.load(); }

    virtual void ReadPktThread() = 0;

    int port_ = 0;
    std::atomic<int> state_{kCreated};
    std::atomic<int> status_{kStatusNone};

    PacketQueue videoPackets_;
    PacketQueue audioPackets_;
    FrameQueue videoFrames_;

    // Made while opening, freed by CloseMedia once the threads have ended.
    AVFormatContext* formatCtx_ = nullptr;
    AVStream* videoStream_ = nullptr;
    AVStream* firstAudioStream_ = nullptr;  // noted at open, played once sound starts
    std::atomic<int> videoIndex_{-1};
    std::atomic<int> audioIndex_{-1};  // -1 until sound starts
    AVCodecContext* videoDecCtx_ = nullptr;

    std::shared_ptr<CFPSStatistics> stats_;
    std::shared_ptr<PlayerClock> clock_;
    FramePacer pacer_;  // the rendering thread's; LastFramePts from any thread

    // Serialises play starts, sound starts, the sound device's users and the media's end.
    // Never held while joining a thread.
    std::mutex controlLock_;
    // One stop at a time, for its whole run.
    std::mutex stopLock_;

    // What differs between the players' decoding and rendering.
    const char* noPictureText_ = "获取视频帧失败！\n";
    bool resetTimerOnStall_ = false;

private:
    bool OpenDecoder(AVStream* stream, AVCodecContext** context);
    // A picture thread runs at a lower priority than the caller's (see IBasePlayer.cpp).
    bool StartThread(std::thread& thread, void (IBasePlayer::*body)(), bool picture,
                     const char* name);
    void JoinThreads();
    void AbortQueues();
    void FlushQueues();
    void ChangeSpeed(double factor);
    bool PlayAudio();
    void FreeSound();

    void VideoDecThread();
    void HandDecodedPicture(AVFrame* picture, int serial);
    void VideoRenderThread();
    // Moves picture into the last shown one, which it answers (null when there is no memory
    // for it, the picture then dropped).
    const AVFrame* KeepWaitingPicture(AVFrame* picture);
    void AudioRenderThread();
    int DecodeAudio();
    int ConvertSound(const AVFrame* frame);

    std::atomic<double> speed_{1.0};
    std::atomic<bool> quit_{false};

    // Decoder size as the decoding thread last saw it.
    std::atomic<bool> haveVideoDecoder_{false};
    std::atomic<int> decodedWidth_{0};
    std::atomic<int> decodedHeight_{0};

    // Sound. The context, converter and buffer belong to the sound thread while it runs.
    AVCodecContext* audioDecCtx_ = nullptr;   // guarded by controlLock_ outside the thread
    AVStream* audioStream_ = nullptr;         // guarded by controlLock_ outside the thread
    SwrContext* resampler_ = nullptr;         // guarded by controlLock_ outside the thread
    AVFrame* soundFrame_ = nullptr;           // guarded by controlLock_ outside the thread
    AVPacket* soundPacket_ = nullptr;         // guarded by controlLock_ outside the thread
    std::unique_ptr<uint8_t[]> soundBuffer_;  // guarded by controlLock_ outside the thread
    int outChannels_ = 0;                     // written before soundRunning_ is set
    int outRate_ = 0;                         // written before soundRunning_ is set
    std::atomic<int> soundFill_{0};
    std::atomic<int> soundRead_{0};
    std::atomic<double> audioClock_{0};
    std::atomic<int> soundEnabled_{1};
    std::atomic<bool> soundRunning_{false};
    bool soundReady_ = false;  // guarded by controlLock_ outside the thread
    // Guarded by controlLock_; the sound thread writes and stops it while it runs.
    std::unique_ptr<AudioDeviceOps> audioDevice_;
    SoundFactory soundFactory_;  // guarded by controlLock_

    // Rendering.
    int renderType_ = 0;                     // CBaseRender::kDirect3D
    std::unique_ptr<CBaseRender> renderer_;  // the rendering thread's while it runs
    bool haveRenderer_ = false;              // fixed before the threads start
    HWND window_ = 0;
    RenderFactory renderFactory_;
    std::mutex lastShownLock_;
    // Guarded by lastShownLock_; the rendering thread, its one writer while it runs, reads
    // the picture without the lock.
    AVFrame* lastShown_ = nullptr;

    // Callbacks, copied under their lock and called without it.
    mutable std::mutex callbackLock_;
    SpooletDecodeCB decodeCb_ = nullptr;  // guarded by callbackLock_
    void* decodeUser_ = nullptr;          // guarded by callbackLock_
    SpooletAVFrameCB frameCb_ = nullptr;  // guarded by callbackLock_
    void* frameUser_ = nullptr;           // guarded by callbackLock_
    I420Packer packer_;                   // the decoding thread's

    // Started under controlLock_ while not stopped; joined by the stop, after which no start
    // can happen.
    std::thread readThread_;
    std::thread decodeThread_;
    std::thread renderThread_;
    std::thread soundThread_;
};
