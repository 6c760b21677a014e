#pragma once
// Plays a stream whose bytes the caller pushes in (the live and playback streams, typically
// MPEG program streams). FFmpeg reads it through a byte-input context over an in-memory
// buffer; play waits until enough has come in to probe and parse the stream. The pushed bytes
// can also be recorded raw.
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "Common/Technic/VBufferT.h"
#include "Players/Vidra/IBasePlayer.h"
#include "Common/Technic/RecordStart.h"

struct AVIOContext;

class CStreamPlayer : public IBasePlayer {
public:
    static constexpr unsigned kMainBlocks = 50;
    static constexpr unsigned kProbeBlocks = 10;
    static constexpr int kIoBufferBytes = 8192;
    static constexpr unsigned kPlayThreshold = 5000;
    static constexpr int kErrOpen = -17;

    CStreamPlayer();
    ~CStreamPlayer() override;

    // 0, or -17 when the statistics or a buffer cannot be made, or FFmpeg is not bound.
    int Open(int port);
    // Blocks until the stream is parsed and the threads run (0), or the player is stopped
    // (-1); -1 too when the renderer cannot be made, and when a probe read the stream without
    // running out of bytes and still found nothing to play (more of it would change nothing).
    int Play(HWND window);
    // The results of Spoolet_InputSteam.
    int Input(const void* data, int length, int clearOnOverflow);
    // Any number of times; each runs the whole sequence.
    void Stop() override;

    // 0, or -1: already recording, the folder cannot be made or the file cannot be created.
    // The file begins with the stream's next key frame and its parameter sets.
    int StartRecord(const char* path);
    int StopRecord();

private:
    void ReadPktThread() override;
    void CloseMedia() override;
    bool ProbeAndOpen();
    void DropProbedPackets();
    int ReadBytes(uint8_t* buffer, int size);
    static int ReadPacket(void* opaque, uint8_t* buffer, int size);

    VBufferT main_;
    VBufferT probe_;
    std::atomic<int> parsed_{0};
    std::atomic<uint64_t> probeFed_{0};     // bytes the probe buffer took
    std::atomic<bool> probeRanDry_{false};  // a probe asked for more than the probe buffer held

    std::mutex dataLock_;
    std::condition_variable dataArrived_;
    std::atomic<unsigned> readerWants_{0};  // bytes a waiting read needs; 0: none waits

    AVIOContext* io_ = nullptr;  // with formatCtx_

    std::mutex recordLock_;
    std::FILE* record_ = nullptr;  // guarded by recordLock_
    bool recording_ = false;       // guarded by recordLock_
    RecordStart recordStart_;      // guarded by recordLock_
};
