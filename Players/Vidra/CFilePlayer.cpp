/*
 * Demuxes a local file on a reading thread that hands packets to the base player's queues. The
 * calls go open, play, stop; the state allows a play only before the first successful one and
 * before a stop. A seek is merely posted by the caller and carried out by the reading thread
 * between two reads, so the demuxer is never moved in the middle of a read. Reaching the end does
 * not finish that thread: it keeps polling, so a later seek can resume the playback.
 */
#include "Players/Vidra/CFilePlayer.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "Players/Vidra/DebugOut.h"
#include "Players/Vidra/FfmpegBinding.h"
#include "Players/Vidra/G711Streams.h"
#include "Players/Vidra/PollWait.h"
#include "Platform/Win/Paths.h"

namespace {

constexpr int kEndOfFileMs = 100;
constexpr double kMicroseconds = 1000000.0;

}  // namespace

// Stopped here and not left to the base destructor, by which time this class's ReadPktThread
// override is gone.
CFilePlayer::~CFilePlayer() { Stop(); }

int CFilePlayer::Open(int port, const char* path) {
    std::string fsPath;
    struct stat info {};
    if (!HaveBinding() || !CreateStatistics()) return 0;
    if (path == nullptr || port <= 0 || !kvwin::AnsiFileSystemPath(path, fsPath) ||
        stat(fsPath.c_str(), &info) != 0) {
        return 0;
    }
    path_ = fsPath;
    port_ = port;
    formatCtx_ = Ff().avformat_alloc_context();
    if (formatCtx_ == nullptr) return 0;
    formatCtx_->flags = AVFMT_FLAG_GENPTS;
    // On failure FFmpeg frees the context and nulls the pointer, so CloseMedia is not left with a
    // stale one.
    if (Ff().avformat_open_input(&formatCtx_, path_.c_str(), nullptr, nullptr) != 0) {
        DebugOut("打开输入媒体流失败!\n");
        CloseMedia();
        return 0;
    }
    kvvidra::AddG711Streams(formatCtx_);
    if (Ff().avformat_find_stream_info(formatCtx_, nullptr) < 0) {
        DebugOut("获取流信息失败!\n");
        CloseMedia();
        return 0;
    }
    if (!OpenVideo()) {
        CloseMedia();
        return 0;
    }
    const int64_t duration = formatCtx_->duration;
    // An unknown length is kept as 0, which turns every later seek into one to the start.
    durationUs_.store(duration == AV_NOPTS_VALUE || duration < 0 ? 0 : duration);
    return 1;
}

int CFilePlayer::Play(HWND window) {
    std::lock_guard<std::mutex> guard(controlLock_);
    if (state_.load() != kCreated || formatCtx_ == nullptr) return 0;
    CreateAudioDevice();
    if (window != 0 && CreateRender(window) != 0) {
        DebugOut("\n 端口%d 初始化视频渲染器失败", port_);
        return 0;
    }
    if (!StartPlaybackThreads()) return 0;
    state_.store(kPlaying);
    return 1;
}

void CFilePlayer::Stop() {
    std::lock_guard<std::mutex> stop(stopLock_);
    // stopLock_ is held through the teardown, so a second caller returns only after the first has
    // finished it.
    if (stopped_) return;
    stopped_ = true;
    {
        std::lock_guard<std::mutex> guard(controlLock_);
        state_.store(kStopped);
    }
    StopThreadsAndMedia();
}

CFilePlayer::SeekRequest CFilePlayer::MakeSeekRequest(int64_t durationUs, float position,
                                                      double current) {
    const double seconds = durationUs / kMicroseconds * position;
    // The cast drops the fraction: with a 60 s file and position 0.5, from 30.4 s the difference
    // -0.4 becomes 0 and seeks forward, from 31.5 s -1.5 becomes -1 and seeks backward.
    return {static_cast<int64_t>(seconds * kMicroseconds), static_cast<int>(seconds - current) < 0};
}

int CFilePlayer::SetPlayPos(float position) {
    if (seekPending_.load()) return 0;
    const double current = audioIndex_.load() >= 0 ? GetAudioClock() : pacer_.LastFramePts();
    const SeekRequest request = MakeSeekRequest(durationUs_.load(), position, current);
    seekTarget_ = request.targetUs;
    seekBackward_ = request.backward;
    seekPending_.store(true);
    return 0;
}

int CFilePlayer::GetFileTime() const {
    return static_cast<int>(durationUs_.load() / static_cast<int64_t>(kMicroseconds));
}

void CFilePlayer::SetFileEndCallback(SpooletFileEndCB fn, void* user) {
    std::lock_guard<std::mutex> guard(fileEndLock_);
    fileEndCb_ = fn;
    fileEndUser_ = user;
}

void CFilePlayer::FireFileEnd() {
    SpooletFileEndCB fn;
    void* user;
    {
        std::lock_guard<std::mutex> guard(fileEndLock_);
        fn = fileEndCb_;
        user = fileEndUser_;
        // Cleared as it is taken, because the reading loop comes by again about every 100 ms at
        // the end of the file.
        fileEndCb_ = nullptr;
    }
    // Called outside the lock, so the callback may itself set a new one.
    if (fn != nullptr) fn(port_, user);
}

void CFilePlayer::Seek() {
    const int video = videoIndex_.load();
    const int audio = audioIndex_.load();
    const int stream = video >= 0 ? video : audio;
    int64_t target = seekTarget_;
    if (stream >= 0) {
        target = Ff().av_rescale_q(target, AVRational{1, 1000000},
                                   formatCtx_->streams[stream]->time_base);
    }
    // With no stream chosen the index is -1, for which FFmpeg expects microseconds, so the target
    // stays unscaled.
    if (Ff().av_seek_frame(formatCtx_, stream, target, seekBackward_ ? AVSEEK_FLAG_BACKWARD : 0) <
        0) {
        std::fprintf(stderr, "Error while seeking\n");
    } else {
        // What was read before the seek is not played after it.
        videoPackets_.Flush();
        // Queued after the emptying, which would otherwise remove it as well.
        videoPackets_.PutFlush();
        videoFrames_.Flush();
        if (audio >= 0) {
            audioPackets_.Flush();
            audioPackets_.PutFlush();
        }
    }
    // Cleared on failure too, so a bad seek is not repeated, and only at the end, so the target
    // cannot change while it is in use.
    seekPending_.store(false);
}

void CFilePlayer::PutDrainPackets(AVPacket* packet) {
    // An empty packet to each played stream gives out the pictures and sound its decoder holds.
    packet->stream_index = videoIndex_.load();
    DispatchPacket(packet);
    const int audio = audioIndex_.load();
    if (audio >= 0) {
        // The unref also resets stream_index, so the audio index has to be set after it.
        Ff().av_packet_unref(packet);
        packet->stream_index = audio;
        DispatchPacket(packet);
    }
}

void CFilePlayer::ReadPktThread() {
    AVPacket* packet = Ff().av_packet_alloc();
    bool drained = false;
    while (packet != nullptr && !Quitting()) {
        if (seekPending_.load()) {
            Seek();
            // The end can be reached again after a seek, and the decoders then need draining
            // again.
            drained = false;
            continue;
        }
        if (Ff().av_read_frame(formatCtx_, packet) >= 0) {
            DispatchPacket(packet);
            continue;
        }
        // A read error is not the end of the file: it is retried without draining or telling the
        // caller.
        if (formatCtx_->pb != nullptr && formatCtx_->pb->error != 0) {
            PollSleep(kReadRetryMs);
            DebugOut("端口:%d Func_av_read_frame失败，packet.size = %d!\n", port_, packet->size);
            continue;
        }
        PollSleep(kEndOfFileMs);
        if (!drained) {
            drained = true;
            PutDrainPackets(packet);
        }
        // Told once the queues, which hold about the file's last second and a half, have been
        // played: a caller that stops at the end would otherwise cut that off.
        if (PlayedOut()) FireFileEnd();
        Ff().av_packet_unref(packet);
    }
    Ff().av_packet_free(&packet);
    DebugOut("端口:%d Exit ReadPktThread\n", port_);
}
