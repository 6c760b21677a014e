/*
 * Runs the shared part of playback: it opens the decoders, starts and ends the threads, and routes
 * packets between them. Packets from the reading thread pass through DispatchPacket into the video
 * or sound queue, and decoded pictures go on through a picture queue to the renderer. Sound is
 * built separately by PlayAudio once it is enabled. Ending follows a fixed order: abort the
 * queues, join the threads, then flush and free what they used. Atomics carry the state the
 * threads share, while controlLock_ covers the sound device and the media's end.
 */
#include "Players/Vidra/IBasePlayer.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "Platform/Win/Paths.h"
#include "Platform/Win/ThreadName.h"
#include "Players/Vidra/AudioDeviceOps.h"
#include "Players/Vidra/BmpWriter.h"
#include "Players/Vidra/CBaseRender.h"
#include "Players/Vidra/CFPSStatistics.h"
#include "Players/Vidra/CVideoSurfaceRender.h"
#include "Players/Vidra/DebugOut.h"
#include "Players/Vidra/FfmpegBinding.h"
#include "Players/Vidra/FrameConverter.h"
#include "Players/Vidra/PlayerClock.h"

namespace {

constexpr int kFullVolume = 0;
constexpr int kSilentVolume = -10000;

void Join(std::thread& thread) {
    if (thread.joinable()) thread.join();
}

// The player whose thread this is; null on every other thread. Initial-exec, in the static TLS
// block even when the library is loaded late: read without __tls_get_addr, whose hook in
// ThreadSanitizer's runtime misreads a dynamic block now and then and ends the run.
[[gnu::tls_model("initial-exec")]] thread_local const IBasePlayer* t_ownPlayer = nullptr;

// Reading, decoding and converting pictures give way to the GUI thread that paints them: with
// many players on few cores, a GUI thread at their weight waits its turn behind them all and
// the display falls behind while the pictures are ready. Sound keeps the caller's priority.
constexpr int kPictureThreadNiceness = 5;

// On Linux, setpriority with a thread id changes that thread alone. getpriority may rightly answer
// -1, so errno is cleared first and is what tells a failure. From niceness 0 the thread goes to 5.
void LowerOwnPriority(int by) {
    const id_t self = static_cast<id_t>(gettid());
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, self);
    if (errno == 0) setpriority(PRIO_PROCESS, self, now + by);
}

}  // namespace

IBasePlayer::IBasePlayer() : clock_(PlayerClock::System()) {}

// The last shown picture outlives StopThreadsAndMedia, so it is freed here at the latest. The
// threads must have been joined before this, as destroying a joinable std::thread ends the
// process.
IBasePlayer::~IBasePlayer() { ReleaseLastShown(); }

void IBasePlayer::SetClock(std::shared_ptr<PlayerClock> clock) { clock_ = std::move(clock); }

void IBasePlayer::SetRenderFactory(RenderFactory factory) { renderFactory_ = std::move(factory); }

void IBasePlayer::SetSoundFactory(SoundFactory factory) {
    std::lock_guard<std::mutex> guard(controlLock_);
    soundFactory_ = std::move(factory);
}

bool IBasePlayer::HaveBinding() const { return FfmpegBinding::Instance().IsBound(); }

bool IBasePlayer::CreateStatistics() {
    // The lambda owns its own reference, so the statistics keep this clock alive and go on using
    // it even after a later SetClock.
    std::shared_ptr<PlayerClock> clock = clock_;
    stats_ = std::make_shared<CFPSStatistics>([clock] { return clock->Now(); });
    return stats_ != nullptr;
}

// ---- speed and pause ----

void IBasePlayer::FastPlay() {
    if (state_.load() == kPlaying) ChangeSpeed(0.5);
}

void IBasePlayer::SlowPlay() {
    if (state_.load() == kPlaying) ChangeSpeed(2.0);
}

void IBasePlayer::ChangeSpeed(double factor) {
    double speed = speed_.load();
    // A failed exchange reloads speed, so simultaneous calls each take effect. On success speed
    // still holds the old value, hence the multiplication after the loop.
    while (!speed_.compare_exchange_weak(speed, speed * factor)) {
    }
    speed *= factor;
    std::lock_guard<std::mutex> guard(controlLock_);
    if (audioDecCtx_ != nullptr && audioDevice_ && outRate_ > 0) {
        // The factor stretches the picture spacing, so the sound rate is divided by it: at 8000
        // Hz, one FastPlay gives 8000 / 0.5 = 16000.
        audioDevice_->SetFrequency(static_cast<int>(outRate_ / speed));
    }
}

int IBasePlayer::Pause(bool pause) {
    // The exchange succeeds only from the opposite state, so neither pausing nor resuming can
    // revive a stopped player.
    int expected = pause ? kPlaying : kPaused;
    return state_.compare_exchange_strong(expected, pause ? kPaused : kPlaying) ? 1 : 0;
}

// ---- callbacks and queries ----

int IBasePlayer::SetDecodeCallback(SpooletDecodeCB fn, void* user) {
    // The function and its user pointer change under one lock, so a thread copying both under it
    // cannot pair a new function with an old pointer.
    std::lock_guard<std::mutex> guard(callbackLock_);
    decodeCb_ = fn;
    decodeUser_ = user;
    return 0;
}

int IBasePlayer::SetAVFrameCallback(SpooletAVFrameCB fn, void* user) {
    std::lock_guard<std::mutex> guard(callbackLock_);
    frameCb_ = fn;
    frameUser_ = user;
    return 0;
}

int IBasePlayer::GetResolution(int* size) const {
    if (!haveVideoDecoder_.load()) return -6;
    size[0] = decodedWidth_.load();
    size[1] = decodedHeight_.load();
    return 0;
}

// Any state but playing reads as 0, as does a player whose statistics do not exist yet.
int IBasePlayer::GetPlayFPS(float* fps) const {
    *fps = state_.load() == kPlaying && stats_ ? stats_->DisplayRate() : 0.0f;
    return 0;
}

int IBasePlayer::GetDecodeFPS(float* fps) const {
    *fps = state_.load() == kPlaying && stats_ ? stats_->DecodingRate() : 0.0f;
    return 0;
}

void IBasePlayer::SetRenderType(int type) { renderType_ = type; }

// ---- still pictures ----

bool IBasePlayer::CapturePicture(const char* path) {
    std::string fsPath;
    if (!kvwin::EnsureFolderOf(path) || !kvwin::AnsiFileSystemPath(path, fsPath)) return false;
    AVFrame* picture = nullptr;
    // The newest queued picture comes first, then the one taken for display. Either way the
    // snapshot holds its own reference, so the slow conversion and writing run without a lock and
    // the threads can move on.
    if (videoFrames_.PeekLast(&picture) != 0) {
        std::lock_guard<std::mutex> guard(lastShownLock_);
        if (lastShown_ != nullptr) {
            picture = Ff().av_frame_alloc();
            if (picture != nullptr && Ff().av_frame_ref(picture, lastShown_) < 0) {
                // Freeing also sets picture to null, so the check below catches this failure too.
                Ff().av_frame_free(&picture);
            }
        }
    }
    if (picture == nullptr) return false;
    std::FILE* file = std::fopen(fsPath.c_str(), "wb");
    if (file == nullptr) {
        Ff().av_frame_free(&picture);
        return false;
    }
    FrameConverter toBgr(AV_PIX_FMT_BGR24);
    const bool ok =
        toBgr.Convert(picture) && bmp::WriteBmp24(file, toBgr.Planes()[0], toBgr.LineSizes()[0],
                                                  toBgr.Width(), toBgr.Height());
    // Buffered data may only reach the disk at the close, so a full disk can show up here first.
    // The file is removed unless both the writing and the close succeeded.
    const bool closed = std::fclose(file) == 0;
    Ff().av_frame_free(&picture);
    if (ok && closed) return true;
    std::remove(fsPath.c_str());
    return false;
}

void IBasePlayer::ReleaseLastShown() {
    std::lock_guard<std::mutex> guard(lastShownLock_);
    if (lastShown_ != nullptr) Ff().av_frame_free(&lastShown_);
}

const AVFrame* IBasePlayer::KeepWaitingPicture(AVFrame* picture) {
    // The picture taken for display is the current one for a snapshot while it waits for its
    // time or is dropped as late; otherwise a snapshot right after the first decode finds no
    // picture anywhere.
    std::lock_guard<std::mutex> guard(lastShownLock_);
    if (lastShown_ == nullptr) {
        lastShown_ = Ff().av_frame_alloc();
        if (lastShown_ == nullptr) {
            // The picture is given up on this path too, so the caller has nothing to release
            // whichever way this ends.
            Ff().av_frame_unref(picture);
            return nullptr;
        }
    }
    Ff().av_frame_unref(lastShown_);
    Ff().av_frame_move_ref(lastShown_, picture);
    return lastShown_;
}

// ---- sound ----

int IBasePlayer::EnableAudio(bool on) {
    std::lock_guard<std::mutex> guard(controlLock_);
    if (on) {
        // Sound that already runs is only turned up again; PlayAudio would open a second decoder
        // and thread. After a stop no new start is allowed.
        if (!soundRunning_.load() && (state_.load() == kStopped || !PlayAudio())) return -1;
        soundEnabled_.store(1);
        if (audioDevice_) audioDevice_->SetVolume(kFullVolume);
        return 0;
    }
    // Cleared before the flush, or the reading thread would go on queueing sound between the two.
    // DispatchPacket drops sound packets while this is 0.
    soundEnabled_.store(0);
    if (audioDecCtx_ != nullptr && audioDevice_) audioDevice_->SetVolume(kSilentVolume);
    audioPackets_.Flush();
    return 0;
}

void IBasePlayer::SetVolume(int value) {
    std::lock_guard<std::mutex> guard(controlLock_);
    if (audioDecCtx_ != nullptr && audioDevice_) audioDevice_->SetVolume(value);
}

void IBasePlayer::GetVolume(int* value) {
    std::lock_guard<std::mutex> guard(controlLock_);
    if (audioDecCtx_ != nullptr && audioDevice_) audioDevice_->GetVolume(value);
}

// Runs with controlLock_ held by EnableAudio. Once the decoder has been tried, each failure goes
// through FreeSound, which copes with a half-built state, so a later EnableAudio can try again.
// soundRunning_ is set last, when the rate, channel count and thread are all in place.
bool IBasePlayer::PlayAudio() {
    if (firstAudioStream_ == nullptr) {
        DebugOut("端口%d:无音频流\n", port_);
        return false;
    }
    audioStream_ = firstAudioStream_;
    if (!OpenDecoder(audioStream_, &audioDecCtx_)) {
        DebugOut("端口%d:音频解码器打开失败\n", port_);
        FreeSound();
        return false;
    }
    audioPackets_.SetPort(port_);
    audioPackets_.Init(kAudioPacketMax);
    soundFrame_ = Ff().av_frame_alloc();
    soundPacket_ = Ff().av_packet_alloc();
    soundBuffer_.reset(new (std::nothrow) uint8_t[kSoundBufferBytes]);
    AVChannelLayout& source = audioDecCtx_->ch_layout;
    AVChannelLayout out{};
    if (source.nb_channels == 2) {
        out = AV_CHANNEL_LAYOUT_STEREO;
    } else {
        // The default layouts carry no stereo-downmix channels.
        Ff().av_channel_layout_default(&out, source.nb_channels);
    }
    outChannels_ = out.nb_channels;
    outRate_ = audioDecCtx_->sample_rate;
    resampler_ = Ff().swr_alloc();
    // The rate and channel count stay as decoded; only the sample format changes, to interleaved
    // 16-bit. The && chain stops at the first failure, so swr_init is not reached with options
    // that were refused.
    const bool converter = resampler_ != nullptr && outChannels_ > 0 && outRate_ > 0 &&
                           Ff().swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_S16, outRate_,
                                                    &source, audioDecCtx_->sample_fmt,
                                                    audioDecCtx_->sample_rate, 0, nullptr) == 0 &&
                           Ff().swr_init(resampler_) >= 0;
    Ff().av_channel_layout_uninit(&out);
    if (soundFrame_ == nullptr || soundPacket_ == nullptr || !soundBuffer_ || !converter) {
        FreeSound();
        return false;
    }
    if (!audioDevice_ || audioDevice_->Open(source.nb_channels, 16, outRate_, 0) != 0) {
        DebugOut("PlayAudio::音频渲染器初始化失败!");
        FreeSound();
        return false;
    }
    soundReady_ = true;
    soundFill_.store(0);
    soundRead_.store(0);
    audioClock_.store(0);
    // From here DispatchPacket queues sound, so the queue must already be initialised. If the
    // thread then cannot start, FreeSound sets the index back to -1.
    audioIndex_.store(audioStream_->index);
    if (!StartThread(soundThread_, &IBasePlayer::AudioRenderThread, false, "vd-sound")) {
        DebugOut("端口:%d 创建音频渲染线程失败\n", port_);
        FreeSound();
        return false;
    }
    DebugOut("端口:%d 创建音频渲染线程成功\n", port_);
    soundRunning_.store(true);
    return true;
}

// Takes any state from untouched to fully built, and may run twice, as after a failed PlayAudio
// and again in CloseMedia. The sound thread must have ended or never started, since it uses all of
// this without the lock.
void IBasePlayer::FreeSound() {
    // Without a consumer the reading thread must not queue sound any more.
    audioIndex_.store(-1);
    soundReady_ = false;
    soundBuffer_.reset();
    if (resampler_ != nullptr) Ff().swr_free(&resampler_);
    if (audioDecCtx_ != nullptr) Ff().avcodec_free_context(&audioDecCtx_);
    if (soundFrame_ != nullptr) Ff().av_frame_free(&soundFrame_);
    if (soundPacket_ != nullptr) Ff().av_packet_free(&soundPacket_);
    audioStream_ = nullptr;
}

void IBasePlayer::CreateAudioDevice() {
    audioDevice_ = std::make_unique<AudioDeviceOps>(soundFactory_);
}

void IBasePlayer::DestroyAudioDevice() {
    if (audioDevice_) audioDevice_->Close();
    audioDevice_.reset();
}

double IBasePlayer::GetAudioClock() const {
    const double clock = audioClock_.load();
    // Until sound runs, the rate and channel count may still be 0 or in the middle of being
    // written, so they are not used.
    if (!soundRunning_.load()) return clock;
    const double bytesPerSecond = 2.0 * outChannels_ * outRate_;
    // The clock less the time of the converted bytes not yet read. For 8000 Hz mono, at 16000
    // bytes a second, a fill of 4800 with 1600 read leaves 3200 bytes or 0.2 s, so a clock of 5.0
    // gives 4.8.
    return clock - (soundFill_.load() - soundRead_.load()) / bytesPerSecond;
}

// ---- rendering ----

int IBasePlayer::CreateRender(HWND window) {
    renderer_ =
        renderFactory_ ? renderFactory_(renderType_) : CVideoSurfaceRender::Create(renderType_);
    window_ = window;
    return renderer_ ? 0 : -1;
}

void IBasePlayer::DestroyRender() { renderer_.reset(); }

// ---- media ----

int IBasePlayer::FindStream(int type) const {
    if (formatCtx_ == nullptr) return -1;
    for (unsigned i = 0; i < formatCtx_->nb_streams; ++i) {
        if (formatCtx_->streams[i]->codecpar->codec_type == type) return static_cast<int>(i);
    }
    return -1;
}

// After a failure past the allocation the context stays in *context, where FreeSound or CloseMedia
// frees it.
bool IBasePlayer::OpenDecoder(AVStream* stream, AVCodecContext** context) {
    const AVCodec* codec = Ff().avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr) return false;
    *context = Ff().avcodec_alloc_context3(codec);
    if (*context == nullptr) return false;
    if (Ff().avcodec_parameters_to_context(*context, stream->codecpar) < 0) {
        std::fprintf(stderr, "Couldn't copy codec context");
        return false;
    }
    (*context)->pkt_timebase = stream->time_base;
    return Ff().avcodec_open2(*context, codec, nullptr) == 0;
}

bool IBasePlayer::OpenVideo() {
    const int video = FindStream(AVMEDIA_TYPE_VIDEO);
    if (video < 0) return false;
    videoStream_ = formatCtx_->streams[video];
    if (!OpenDecoder(videoStream_, &videoDecCtx_)) return false;
    videoIndex_.store(video);
    decodedWidth_.store(videoDecCtx_->width);
    decodedHeight_.store(videoDecCtx_->height);
    // Set after the sizes, so a GetResolution that sees the flag does not read sizes from before
    // the open.
    haveVideoDecoder_.store(true);
    const int audio = FindStream(AVMEDIA_TYPE_AUDIO);
    // A missing audio stream is no failure: the video plays, and PlayAudio later refuses on the
    // null pointer.
    firstAudioStream_ = audio >= 0 ? formatCtx_->streams[audio] : nullptr;
    videoPackets_.SetPort(port_);
    videoPackets_.Init(kVideoPacketMax, kVideoPacketMax / 2);
    videoFrames_.Init(kVideoFrameMax);
    return true;
}

// The streams belong to the format context, so their pointers dangle once it is closed and are
// cleared. No thread may still be using the media.
void IBasePlayer::CloseMedia() {
    FreeSound();
    haveVideoDecoder_.store(false);
    videoIndex_.store(-1);
    if (videoDecCtx_ != nullptr) Ff().avcodec_free_context(&videoDecCtx_);
    if (formatCtx_ != nullptr) Ff().avformat_close_input(&formatCtx_);
    videoStream_ = nullptr;
    firstAudioStream_ = nullptr;
}

// ---- threads ----

bool IBasePlayer::OnOwnThread() const { return t_ownPlayer == this; }

bool IBasePlayer::StartThread(std::thread& thread, void (IBasePlayer::*body)(), bool picture,
                              const char* name) {
    try {
        thread = std::thread([this, body, picture, name] {
            NameThisThread(name);
            // Set before the body runs, so OnOwnThread already answers true in the first callback.
            t_ownPlayer = this;
            if (picture) LowerOwnPriority(kPictureThreadNiceness);
            (this->*body)();
        });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

bool IBasePlayer::StartPlaybackThreads() {
    // PlayedOut reads this flag rather than renderer_, which belongs to the rendering thread while
    // it runs.
    haveRenderer_ = renderer_ != nullptr;
    // ReadPktThread is virtual, so the member pointer reaches the derived player's own reading
    // loop.
    bool ok = StartThread(readThread_, &IBasePlayer::ReadPktThread, true, "vd-read");
    if (ok) {
        DebugOut("端口:%d 创建读包线程成功\n", port_);
        ok = StartThread(decodeThread_, &IBasePlayer::VideoDecThread, true, "vd-decode");
    }
    if (ok) {
        DebugOut("端口:%d 创建视频解码线程成功\n", port_);
        if (haveRenderer_) {
            ok = StartThread(renderThread_, &IBasePlayer::VideoRenderThread, true, "vd-render");
            if (ok) DebugOut("端口:%d 创建视频渲染线程成功\n", port_);
        }
    }
    if (ok) return true;
    DebugOut("端口:%d 清理资源\n", port_);
    // The threads that did start read the media that is about to be closed.
    quit_.store(true);
    // quit_ is set before the abort, so a thread woken from a queue already finds Quitting true.
    // It is cleared only after the joins, when no thread is left to miss it.
    AbortQueues();
    JoinThreads();
    quit_.store(false);
    FlushQueues();
    CloseMedia();
    return false;
}

void IBasePlayer::AbortQueues() {
    videoPackets_.Abort();
    audioPackets_.Abort();
    videoFrames_.Abort();
}

void IBasePlayer::FlushQueues() {
    videoPackets_.Flush();
    audioPackets_.Flush();
    videoFrames_.Flush();
}

void IBasePlayer::JoinThreads() {
    // Threads that were never started are not joinable and are skipped, so this also suits a start
    // that failed halfway.
    Join(readThread_);
    Join(decodeThread_);
    Join(renderThread_);
    Join(soundThread_);
}

void IBasePlayer::StopThreadsAndMedia() {
    DebugOut("端口:%d 等待读包线程退出\n", port_);
    // Each abort comes before the join that depends on it: a thread asleep in a full or empty
    // queue would otherwise never return. The picture queue is aborted once the reader has ended,
    // which releases both a decoder waiting in Put and a renderer waiting in Get.
    videoPackets_.Abort();
    audioPackets_.Abort();
    Join(readThread_);
    DebugOut("端口:%d 等待视频解码线程退出\n", port_);
    videoFrames_.Abort();
    Join(decodeThread_);
    DebugOut("端口:%d 等待视频渲染线程退出\n", port_);
    Join(renderThread_);
    DebugOut("端口:%d 等待音频渲染线程退出\n", port_);
    Join(soundThread_);
    DebugOut("端口:%d 清理资源\n", port_);
    // Taken only now, since it is never held while joining. It keeps EnableAudio and the volume
    // calls off the device and the decoder while they are freed.
    std::lock_guard<std::mutex> guard(controlLock_);
    FlushQueues();
    CloseMedia();
    // Cleared under the same lock as the freeing, so EnableAudio cannot take the freed sound for a
    // running one.
    soundRunning_.store(false);
    DestroyAudioDevice();
    DestroyRender();
}

bool IBasePlayer::PlayedOut() const {
    // An empty queue is not enough, as its taker may still be working on the last item. Drained
    // also asks that the taker is waiting for more. Parts without a thread are left out, or the
    // end would never be reached.
    return videoPackets_.Drained() && (!haveRenderer_ || videoFrames_.Drained()) &&
           (!soundRunning_.load() || audioPackets_.Drained());
}

// Whichever branch is taken, the packet is either handed to a queue or unreferenced here, so a
// refused put leaks nothing.
void IBasePlayer::DispatchPacket(AVPacket* packet) {
    const int index = packet->stream_index;
    // With sound off or not started, a sound packet fails this test, does not match the video
    // index either and is dropped in the last branch. Queued without a taker, it would only fill
    // the queue.
    if (index == audioIndex_.load() && soundEnabled_.load() != 0) {
        if (audioPackets_.Put(packet) < 0) {
            DebugOut("端口:%d 压入音频包失败\n", port_);
            Ff().av_packet_unref(packet);
        }
    } else if (index == videoIndex_.load()) {
        if (videoPackets_.Put(packet) < 0) {
            DebugOut("端口:%d 压入视频包失败\n", port_);
            Ff().av_packet_unref(packet);
        }
    } else {
        Ff().av_packet_unref(packet);
    }
}
