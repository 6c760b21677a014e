/*
 * Plays a live stream whose bytes the caller pushes in. Until the stream is parsed, Input writes
 * each piece to two buffers: one for the prober to use up, one kept for playback. Play polls on
 * its caller's thread until enough has come, probes, discards what the prober read and sets
 * parsed_, which switches the same demuxer from the probe buffer to the main one. Input therefore
 * has to go on from another thread while Play runs. controlLock_ guards state changes, dataLock_
 * the reader's wait and recordLock_ the recording.
 */
#include "Players/Vidra/CStreamPlayer.h"

#include <chrono>
#include <string>
#include <thread>

#include "Platform/Win/Paths.h"
#include "Players/Vidra/DebugOut.h"
#include "Players/Vidra/FfmpegBinding.h"
#include "Players/Vidra/G711Streams.h"
#include "Players/Vidra/PollWait.h"

namespace {

constexpr int kPlayPollMs = 10;
constexpr auto kDataRecheck = std::chrono::milliseconds(100);
constexpr int64_t kProbeBytes = 102400;
constexpr int64_t kAnalyseUs = 5000000;
// A probe that ran out of bytes is tried again once this much more has come, so that it sees
// a whole analysis' worth and does not read an exhausted copy over and over.
constexpr uint64_t kReprobeBytes = 2 * kProbeBytes;

}  // namespace

CStreamPlayer::CStreamPlayer() {
    noPictureText_ = "获取视频帧失败,got_pictrue false！\n";
    resetTimerOnStall_ = true;
}

CStreamPlayer::~CStreamPlayer() {
    // Done here while the overrides of ReadPktThread and CloseMedia still exist. Stop leaves a
    // recording running, so that is closed separately.
    Stop();
    StopRecord();
}

int CStreamPlayer::Open(int port) {
    if (!HaveBinding() || !CreateStatistics()) return kErrOpen;
    port_ = port;
    main_.FreeAll();
    if (main_.Init(kMainBlocks) == 0) return kErrOpen;
    probe_.FreeAll();
    if (probe_.Init(kProbeBlocks) == 0) return kErrOpen;
    return 0;
}

int CStreamPlayer::Input(const void* data, int length, int clearOnOverflow) {
    if (data == nullptr || length <= 0) return kSpooletErrBadInput;
    const int status = status_.load();
    if (status == kStatusRenderFailed) {
        DebugOut("\n 端口%d：VideoRenderFailed", port_);
        return kSpooletErrVideoOutput;
    }
    if (status == kStatusDecodeFailed) return kSpooletErrBadInput;
    if (state_.load() == kStopped) {
        std::lock_guard<std::mutex> guard(dataLock_);
        dataArrived_.notify_all();
        return kSpooletErrNoPlayer;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    const auto size = static_cast<unsigned>(length);
    // Until the stream is parsed the prober reads its own copy; a full probe buffer is no error.
    if (parsed_.load() == 0 && probe_.Write(bytes, size) != 0) probeFed_.fetch_add(size);
    // A full buffer has three outcomes. With clearOnOverflow the old bytes go and this piece is
    // stored. Once parsed, the piece is refused before it reaches the recording, so the caller can
    // send it again without recording it twice. Before parsing, the buffer is emptied, this piece
    // is not kept for playback and the call still succeeds.
    if (main_.Write(bytes, size) == 0) {
        if (clearOnOverflow != 0) {
            main_.Clear();
            main_.Write(bytes, size);
            DebugOut("端口%d：InputSteam: 缓存溢出,清空缓存Buffer!\n", port_);
        } else if (parsed_.load() != 0) {
            DebugOut("端口%d：InputSteam: 缓存溢出!\n", port_);
            return kSpooletBufferFull;
        } else {
            main_.Clear();
            DebugOut("端口%d: 缓存溢出,解析未成功，清空缓存!\n", port_);
        }
    }
    // A read waiting for bytes is woken once they are there, not on every piece.
    const unsigned wanted = readerWants_.load();
    if (wanted != 0 && main_.Size() >= wanted) {
        std::lock_guard<std::mutex> guard(dataLock_);
        dataArrived_.notify_one();
    }
    std::lock_guard<std::mutex> guard(recordLock_);
    if (recording_) {
        // The recording gets the bytes as they came in, even when the playback buffer was just
        // cleared.
        recordStart_.Feed(static_cast<const uint8_t*>(static_cast<const void*>(bytes)),
                          static_cast<size_t>(size), [this](const uint8_t* data, size_t n) {
                              std::fwrite(data, 1, n, record_);
                          });
    }
    return 0;
}

int CStreamPlayer::Play(HWND window) {
    std::unique_lock<std::mutex> play(controlLock_);
    if (state_.load() != kCreated) return -1;
    CreateAudioDevice();
    if (window != 0 && CreateRender(window) != 0) {
        DebugOut("\n 端口%d 初始化视频渲染器失败", port_);
        return -1;
    }
    uint64_t retryAt = 0;  // probe bytes fed before the next probe
    while (state_.load() == kCreated) {
        if (main_.Size() > kPlayThreshold && probeFed_.load() >= retryAt) {
            // Reset before each probe, so that afterwards it tells whether this probe ran out of
            // bytes or failed for another reason.
            probeRanDry_.store(false);
            if (ProbeAndOpen()) {
                DebugOut("端口%d：Enter __FlshFFmpegPacket!\n", port_);
                // Has to come before parsed_ is set: while that is 0, reads end when the probe
                // buffer is empty, afterwards they would use up the playback data.
                DropProbedPackets();
                DebugOut("端口%d：Leave __FlshFFmpegPacket!\n", port_);
                parsed_.store(1);
                DebugOut("端口%d：解析流成功，准备启动播放线程.....!\n", port_);
                if (StartPlaybackThreads()) {
                    DebugOut("启动播放成功！\n");
                    state_.store(kPlaying);
                    return 0;
                }
                probe_.Clear();
                main_.Clear();
                {
                    std::lock_guard<std::mutex> guard(dataLock_);
                    dataArrived_.notify_all();
                }
                // Back to 0, so that Input feeds the prober again for the next attempt.
                parsed_.store(0);
            } else if (!probeRanDry_.load()) {
                // The probe failed without running out of bytes, so waiting for more is no remedy.
                return -1;
            }
            // A failure at 300000 bytes fed puts the next probe at 504800.
            retryAt = probeFed_.load() + kReprobeBytes;
            DebugOut("端口%d：解析流失败，继续解析!\n", port_);
        }
        // Released for the sleep so that Stop can take the lock and set kStopped, which ends this
        // loop.
        play.unlock();
        PollSleep(kPlayPollMs);
        play.lock();
    }
    return -1;
}

bool CStreamPlayer::ProbeAndOpen() {
    formatCtx_ = Ff().avformat_alloc_context();
    if (formatCtx_ == nullptr) return false;
    formatCtx_->flags = AVFMT_FLAG_GENPTS;
    auto* ioBuffer = static_cast<uint8_t*>(Ff().av_mallocz(kIoBufferBytes));
    if (ioBuffer == nullptr) {
        DebugOut("分配输入输出内存失败!--m_io_buffer!\n");
        CloseMedia();
        return false;
    }
    io_ = Ff().avio_alloc_context(ioBuffer, kIoBufferBytes, 0, this, &CStreamPlayer::ReadPacket,
                                  nullptr, nullptr);
    if (io_ == nullptr) {
        DebugOut("分配读写上下文环境失败--m_avio_ctx!");
        // No context took the buffer over, so it is still ours to free.
        Ff().av_free(ioBuffer);
        CloseMedia();
        return false;
    }
    const AVInputFormat* format = nullptr;
    // FFmpeg rewinds what it read here, so the open below starts from the same byte.
    if (Ff().av_probe_input_buffer(io_, &format, "", nullptr, 0, 0) < 0) {
        DebugOut("端口%d：探测网络流格式失败!\n", port_);
        CloseMedia();
        return false;
    }
    formatCtx_->pb = io_;
    if (Ff().avformat_open_input(&formatCtx_, "", format, nullptr) != 0) {
        DebugOut("端口%d：打开输入媒体流失败!\n", port_);
        CloseMedia();
        return false;
    }
    kvvidra::AddG711Streams(formatCtx_);
    // Set after the open, so these bound the stream analysis: 102400 bytes or five seconds.
    formatCtx_->probesize = kProbeBytes;
    formatCtx_->max_analyze_duration = kAnalyseUs;
    if (Ff().avformat_find_stream_info(formatCtx_, nullptr) < 0) {
        DebugOut("端口%d：获取流信息失败!\n", port_);
        CloseMedia();
        return false;
    }
    if (!OpenVideo()) {
        CloseMedia();
        return false;
    }
    return true;
}

void CStreamPlayer::DropProbedPackets() {
    // The prober's bytes are read to their end and dropped; the demuxer then goes on with the
    // main buffer, which holds the stream from its start.
    Ff().avcodec_flush_buffers(videoDecCtx_);
    AVPacket* packet = Ff().av_packet_alloc();
    while (packet != nullptr && Ff().av_read_frame(formatCtx_, packet) >= 0 &&
           packet->buf != nullptr) {
        Ff().av_packet_unref(packet);
    }
    Ff().av_packet_free(&packet);
}

void CStreamPlayer::CloseMedia() {
    // The demuxer goes first because it reads through io_. FFmpeg leaves a caller-supplied context
    // alone, so it is freed here, its buffer separately since avio_context_free does not include
    // it.
    IBasePlayer::CloseMedia();
    if (io_ == nullptr) return;
    // The context may have replaced the buffer it was given.
    Ff().av_freep(&io_->buffer);
    Ff().avio_context_free(&io_);
}

int CStreamPlayer::ReadPacket(void* opaque, uint8_t* buffer, int size) {
    auto* self = static_cast<CStreamPlayer*>(opaque);
    return self != nullptr ? self->ReadBytes(buffer, size) : AVERROR_EOF;
}

int CStreamPlayer::ReadBytes(uint8_t* buffer, int size) {
    if (state_.load() == kStopped || size <= 0) return AVERROR_EOF;
    const auto wanted = static_cast<unsigned>(size);
    unsigned count = 0;
    if (parsed_.load() == 0) {
        probe_.Read(buffer, wanted, count);
        // A short read is fine for FFmpeg, so the prober gets whatever is there without waiting.
        if (count > 0) return static_cast<int>(count);
        probeRanDry_.store(true);
        return AVERROR_EOF;
    }
    {
        std::unique_lock<std::mutex> guard(dataLock_);
        // Announced before the size is looked at, so an input after the look sees it.
        readerWants_.store(wanted);
        while (main_.Size() < wanted && parsed_.load() != 0 && !Quitting()) {
            // The time limit makes the loop check for quitting even when no notice comes.
            dataArrived_.wait_for(guard, kDataRecheck);
        }
        readerWants_.store(0);
    }
    // A wait cut short may leave fewer bytes than asked for; they are still delivered, and only an
    // empty buffer reports the end.
    main_.Read(buffer, wanted, count);
    return count > 0 ? static_cast<int>(count) : AVERROR_EOF;
}

void CStreamPlayer::ReadPktThread() {
    AVPacket* packet = Ff().av_packet_alloc();
    int seenState = -1;
    while (packet != nullptr && !Quitting()) {
        const int state = state_.load();
        // FFmpeg is told of playing or pausing once per change, not on every packet.
        if (state != seenState) {
            if (state == kPlaying) {
                Ff().av_read_play(formatCtx_);
            } else if (state == kPaused) {
                Ff().av_read_pause(formatCtx_);
            }
            seenState = state;
        }
        // A failed read does not end a live stream; the loop tries again until the player quits.
        if (Ff().av_read_frame(formatCtx_, packet) < 0) {
            PollSleep(kReadRetryMs);
            DebugOut("av_read_frame失败,packet.size = %d", packet->size);
            Ff().av_packet_unref(packet);
            continue;
        }
        // Such a packet does not own its data, which the next read may overwrite, so it cannot be
        // queued.
        if (packet->buf == nullptr) {
            DebugOut("非引用计数包！");
            Ff().av_packet_unref(packet);
            continue;
        }
        DispatchPacket(packet);
    }
    Ff().av_packet_free(&packet);
    DebugOut("端口:%d Exit ReadPktThread\n", port_);
}

// The order matters: the state is set first so that Play's loop and new reads give up, then a
// waiting read is woken, then the threads are stopped, and only after that is the buffer they read
// from freed.
void CStreamPlayer::Stop() {
    std::lock_guard<std::mutex> stop(stopLock_);
    {
        std::lock_guard<std::mutex> guard(controlLock_);
        state_.store(kStopped);
        parsed_.store(0);
    }
    {
        // A read waiting for bytes ends at once.
        std::lock_guard<std::mutex> guard(dataLock_);
        dataArrived_.notify_all();
    }
    StopThreadsAndMedia();
    main_.FreeAll();
    ReleaseLastShown();
}

int CStreamPlayer::StartRecord(const char* path) {
    std::lock_guard<std::mutex> guard(recordLock_);
    if (recording_) return -1;
    if (record_ != nullptr) {
        std::fclose(record_);
        record_ = nullptr;
    }
    std::string fsPath;
    // The folder is seen to first, since fopen does not create one.
    if (!kvwin::EnsureFolderOf(path) || !kvwin::AnsiFileSystemPath(path, fsPath)) return -1;
    record_ = std::fopen(fsPath.c_str(), "w+b");
    if (record_ == nullptr) return -1;
    // A fresh object, so nothing carries over from an earlier recording.
    recordStart_ = RecordStart();
    recording_ = true;
    return 0;
}

int CStreamPlayer::StopRecord() {
    // Input writes under the same lock, so the file is never closed in the middle of a write.
    std::lock_guard<std::mutex> guard(recordLock_);
    if (recording_ && record_ != nullptr) {
        std::fclose(record_);
        record_ = nullptr;
    }
    recording_ = false;
    return 0;
}
