/*
 * Plays a file or a pushed byte stream on one worker thread and hands pictures and sound to a
 * sink. The worker opens the input, reads and decodes packets, holds each picture until its stamp
 * is due, then draws it and calls the sink; sound goes out as it is decoded. Callers change state
 * under lock_ and notify wake_, which the worker checks between packets and while it waits.
 * control_ covers starting, stopping and closing and is taken before lock_; soundLock_ and
 * recordLock_ guard the sound output and the recording. An input must be opened before Play.
 */
#include "Platform/VendorPlayers/Core/CorePlayer.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <new>

#include "Platform/Audio/SoundOutput.h"
#include "Platform/Ui/VideoSurface.h"
#include "Platform/VendorPlayers/Core/BmpFile.h"
#include "Platform/VendorPlayers/Core/ByteQueue.h"
#include "Platform/VendorPlayers/Core/FfmpegPointers.h"
#include "Platform/VendorPlayers/Core/MediaReader.h"
#include "Platform/VendorPlayers/Core/PictureConverter.h"
#include "Platform/VendorPlayers/Core/SoundConverter.h"
#include "Platform/VendorPlayers/Core/StreamDecoder.h"
#include "Platform/VendorPlayers/Core/StreamDeframer.h"
#include "Platform/Win/CodePage.h"
#include "Platform/Win/ThreadName.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace vpcore {
namespace {

constexpr double kMinSpeed = 1.0 / 16;
constexpr double kMaxSpeed = 16.0;
// A stamp this far from the one before is a new start of the stream, not a wait.
constexpr int64_t kJumpMs = 3000;
// A player this far behind its stream shows at once and starts counting again.
constexpr int64_t kLateMs = 1000;
constexpr int64_t kDefaultFrameMs = 40;
constexpr size_t kReadChunk = 64 * 1024;
// What "DHAV" frames carry.
constexpr const char* kDhavFormat = "h264";

int64_t NowMs() {
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, so waits computed from it stay
    // right.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct FileCloser {
    // shared_ptr calls its deleter for a null file too.
    void operator()(FILE* file) const {
        if (file != nullptr) std::fclose(file);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// The player whose thread this is; null on every other thread.
thread_local const CorePlayer* t_ownPlayer = nullptr;

// Length of one picture, used when a picture has no stamp. A rate of 30000/1001 gives 33 ms; a
// missing rate, or a result outside 1 to 999 ms, gives the default of 40.
int64_t FrameMs(const AVStream* stream) {
    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) return kDefaultFrameMs;
    const int64_t ms = av_rescale(1000, rate.den, rate.num);
    return ms > 0 && ms < 1000 ? ms : kDefaultFrameMs;
}

// Linear volume to the sound output's hundredths of a decibel.
int Hundredths(double fraction) {
    if (fraction <= 0.0) return kvaudio::kVolumeMin;
    // Half volume gives 2000 * log10(0.5), about -602. Zero is handled before, since its logarithm
    // is minus infinity.
    const double value = 2000.0 * std::log10(std::min(fraction, 1.0));
    return std::max(kvaudio::kVolumeMin, static_cast<int>(value));
}

// A container FFmpeg opens itself, after an "IMKH" head if there is one; "DHAV" frames are
// read through the deframer, from the start of the file.
bool OpenFileReader(MediaReader& reader, const std::string& utf8Path, StreamDeframer& deframer) {
    std::shared_ptr<FILE> file(std::fopen(utf8Path.c_str(), "rb"), FileCloser());
    if (!file) return false;
    char mark[4] = {};
    // A file shorter than four bytes has no mark and goes to FFmpeg from offset 0.
    const bool marked = std::fread(mark, 1, sizeof mark, file.get()) == sizeof mark;
    if (marked && std::memcmp(mark, "IMKH", 4) == 0)
        return reader.OpenFile(utf8Path, StreamDeframer::kImkhHeadSize);
    if (!marked || std::memcmp(mark, "DHAV", 4) != 0) return reader.OpenFile(utf8Path, 0);
    std::rewind(file.get());
    // The callback's copy of the shared pointer keeps the file open after this function returns.
    // Each call drains the deframer before reading more, and loops because one chunk may not yield
    // any output yet; 0 means the file has ended.
    return reader.OpenBytes(
        [file, &deframer](uint8_t* out, int max) -> int {
            uint8_t chunk[kReadChunk];
            for (;;) {
                const size_t ready = deframer.Take(out, static_cast<size_t>(max));
                if (ready > 0) return static_cast<int>(ready);
                const size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
                if (got == 0) return 0;
                deframer.Feed(chunk, got);
            }
        },
        kDhavFormat);
}

}  // namespace

// What only the worker touches.
struct CorePlayer::WorkerTools {
    PictureConverter toWindow;
    PictureConverter toCallback;
    SoundConverter toSound;
};

CorePlayer::CorePlayer(CoreSink& sink) : sink_(sink) {}

// Close ends the worker while the members it uses still exist. The recording needs its own call
// because Close leaves it running.
CorePlayer::~CorePlayer() {
    Close();
    StopRecord();
    std::lock_guard<std::mutex> guard(lock_);
    av_frame_free(&last_);
}

bool CorePlayer::OpenFile(const char* path) {
    std::string utf8;
    if (path == nullptr || !kvwin::AnsiToUtf8(path, utf8)) return false;
    // Only a file this player can read opens: callers try the next player on failure.
    const std::atomic<bool> never{false};
    MediaReader probe(never);
    StreamDeframer deframer;
    if (!OpenFileReader(probe, utf8, deframer)) return false;
    // Close comes after the probe has succeeded, so a file that cannot be opened leaves the
    // present input playing.
    Close();
    std::lock_guard<std::mutex> guard(lock_);
    input_ = Input::kFile;
    path_ = utf8;
    durationMs_ = probe.DurationMs();
    return true;
}

bool CorePlayer::OpenStream(size_t bufferBytes) {
    if (bufferBytes > kMaxBufferBytes) return false;
    std::shared_ptr<ByteQueue> queue;
    try {
        // The queue is allocated before Close, so a failed allocation also leaves the present
        // input alone. A size of 0 picks the default.
        queue = std::make_shared<ByteQueue>(bufferBytes > 0 ? bufferBytes : kDefaultBufferBytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    Close();
    std::lock_guard<std::mutex> guard(lock_);
    input_ = Input::kStream;
    queue_ = std::move(queue);
    return true;
}

// True inside the sink's callbacks, since they run on the worker.
bool CorePlayer::OnOwnThread() const { return t_ownPlayer == this; }

bool CorePlayer::IsOpen() const {
    std::lock_guard<std::mutex> guard(lock_);
    return input_ != Input::kNone;
}

bool CorePlayer::IsFile() const {
    std::lock_guard<std::mutex> guard(lock_);
    return input_ == Input::kFile;
}

CorePlayer::PushResult CorePlayer::Push(const void* data, size_t length) {
    std::shared_ptr<ByteQueue> queue;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (input_ != Input::kStream || stopped_) return PushResult::kNotOpen;
        // The copied pointer keeps the queue alive if Close resets queue_ while this push is still
        // writing.
        queue = queue_;
    }
    // Both flags are set by the worker and stay until the next Play, so a push without data can
    // also report them.
    if (outputFailed_) return PushResult::kVideoOutputFailed;
    if (unreadable_) return PushResult::kUnreadable;
    if (data == nullptr || length == 0) return PushResult::kAccepted;
    if (!queue->Write(static_cast<const uint8_t*>(data), length)) return PushResult::kFull;
    // Only accepted bytes are recorded, so a block pushed again after kFull is not written twice.
    std::lock_guard<std::mutex> guard(recordLock_);
    if (record_ != nullptr) {
        recordStart_.Feed(static_cast<const uint8_t*>(data), length,
                          [this](const uint8_t* bytes, size_t n) { std::fwrite(bytes, 1, n, record_); });
    }
    return PushResult::kAccepted;
}

size_t CorePlayer::Buffered() const {
    std::lock_guard<std::mutex> guard(lock_);
    return queue_ ? queue_->Size() : 0;
}

void CorePlayer::Close() {
    // StopWorker takes lock_ itself, so it must run before lock_ is taken here. control_ keeps a
    // Play or Stop on another thread from coming in between.
    std::lock_guard<std::mutex> control(control_);
    StopWorker();
    std::lock_guard<std::mutex> guard(lock_);
    input_ = Input::kNone;
    path_.clear();
    queue_.reset();
    stopped_ = false;
    durationMs_ = -1;
    // The next input starts without a picture.
    av_frame_free(&last_);
    frames_ = 0;
    playedMs_ = 0;
    lastMs_ = 0;
}

bool CorePlayer::Play(HWND window) {
    std::lock_guard<std::mutex> control(control_);
    // A worker stopped from one of its own callbacks has ended or is ending.
    if (worker_.joinable() && stop_ && worker_.get_id() != std::this_thread::get_id())
        worker_.join();
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (input_ == Input::kNone) return false;
        if (window_ != window && window_ != 0) ReleaseVideoSurface(window_);
        window_ = window;
        // With a worker still there, only the window changes; position, speed and pause stay as
        // they are.
        if (worker_.joinable()) return true;
        stopped_ = false;
        paused_ = false;
        seekPending_ = false;
        anchored_ = false;
        firstMs_ = -1;
        playedMs_ = 0;
        frames_ = 0;
        // StopWorker leaves the queue interrupted. Without this Reset each Write would be refused
        // and the worker's first Read would return 0.
        if (queue_) queue_->Reset();
    }
    outputFailed_ = false;
    unreadable_ = false;
    // Must be cleared before the thread starts, or the new worker would leave its loop at once.
    stop_ = false;
    rate_.Reset();
    worker_ = std::thread(&CorePlayer::Run, this);
    return true;
}

bool CorePlayer::StopWorker() {
    if (!worker_.joinable()) return false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Set under lock_ so that a worker which has just tested its wait condition cannot miss
        // the wake that follows.
        stop_ = true;
        // Reaches a worker blocked in the queue's Read, which does not wait on wake_.
        if (queue_) queue_->Interrupt();
    }
    wake_.notify_all();
    // Stopped from one of its own callbacks: it ends when the callback returns, and the next
    // Play, Stop or Close joins it.
    if (worker_.get_id() == std::this_thread::get_id()) return true;
    // lock_ must be free here, because the worker takes it on its way out. The window is released
    // only after the join, when the worker can no longer draw into it.
    worker_.join();
    HWND window;
    {
        std::lock_guard<std::mutex> guard(lock_);
        window = window_;
        window_ = 0;
    }
    if (window != 0) ReleaseVideoSurface(window);
    StopSound();
    return true;
}

bool CorePlayer::Stop() {
    std::lock_guard<std::mutex> control(control_);
    StopWorker();
    std::lock_guard<std::mutex> guard(lock_);
    if (input_ == Input::kNone) return false;
    // The input stays, so Play can start it again; until then Push answers kNotOpen.
    stopped_ = true;
    return true;
}

// Only sets the flag. The worker obeys it before the next packet in WaitWhilePaused, or before the
// next picture in Pace.
bool CorePlayer::Pause(bool pause) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (input_ == Input::kNone) return false;
        paused_ = pause;
    }
    wake_.notify_all();
    return true;
}

bool CorePlayer::SetSpeed(double factor) {
    // Written as a negation so that NaN is refused too.
    if (!(factor >= kMinSpeed && factor <= kMaxSpeed)) return false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        speed_ = factor;
        // The new speed must count from now on. If the clock was anchored 10 s ago at speed 1,
        // then at speed 2 a picture 10,040 ms after the anchor would have been due at 5,020 ms,
        // nearly five seconds ago.
        reanchor_ = true;
    }
    wake_.notify_all();
    return true;
}

double CorePlayer::Speed() const {
    std::lock_guard<std::mutex> guard(lock_);
    return speed_;
}

// Leaves a request for the worker, which alone uses the reader. If several come before it looks,
// the last one counts.
bool CorePlayer::Seek(double fraction) {
    if (!(fraction >= 0.0 && fraction <= 1.0)) return false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (input_ != Input::kFile) return false;
        seekPending_ = true;
        seekTo_ = fraction;
    }
    wake_.notify_all();
    return true;
}

double CorePlayer::Position() const {
    std::lock_guard<std::mutex> guard(lock_);
    // Covers streams and files of unknown length, where the duration is -1. Otherwise 30,000 of
    // 120,000 ms gives 0.25.
    if (durationMs_ <= 0) return 0.0;
    return std::min(1.0, static_cast<double>(lastMs_) / static_cast<double>(durationMs_));
}

int64_t CorePlayer::DurationMs() const {
    std::lock_guard<std::mutex> guard(lock_);
    return durationMs_;
}

int64_t CorePlayer::PlayedMs() const {
    std::lock_guard<std::mutex> guard(lock_);
    return playedMs_;
}

int64_t CorePlayer::PlayedFrames() const {
    std::lock_guard<std::mutex> guard(lock_);
    return frames_;
}

void CorePlayer::EnableRender(bool render) {
    std::lock_guard<std::mutex> guard(lock_);
    render_ = render;
}

bool CorePlayer::PictureSize(int* width, int* height) const {
    std::lock_guard<std::mutex> guard(lock_);
    if (last_ == nullptr) return false;
    if (width != nullptr) *width = last_->width;
    if (height != nullptr) *height = last_->height;
    return true;
}

bool CorePlayer::CaptureBmp(std::vector<uint8_t>& bmp) const {
    FramePtr picture(av_frame_alloc());
    if (!picture) return false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        // Takes a reference of its own under lock_, so the slow conversion below runs unlocked and
        // the worker may replace last_ meanwhile.
        if (last_ == nullptr || av_frame_ref(picture.get(), last_) < 0) return false;
    }
    PictureConverter converter;
    const uint8_t* rows = nullptr;
    int stride = 0;
    if (!converter.ToBgr24(picture.get(), &rows, &stride)) return false;
    bmp = EncodeBmp24(rows, picture->width, picture->height, stride);
    return true;
}

float CorePlayer::DisplayRate() const { return rate_.Rate(NowMs()); }

bool CorePlayer::PlaySound() {
    std::lock_guard<std::mutex> guard(soundLock_);
    // The output itself is created by HearSound when the next sound arrives.
    soundOn_ = true;
    return true;
}

// StopWorker calls this after joining, so sound then stays off until PlaySound is called again.
void CorePlayer::StopSound() {
    std::lock_guard<std::mutex> guard(soundLock_);
    soundOn_ = false;
    if (output_) output_->Stop();
}

void CorePlayer::SetVolume(double fraction) {
    std::lock_guard<std::mutex> guard(soundLock_);
    // Kept even without an output; HearSound applies it when it opens one.
    volume_ = std::max(0.0, std::min(fraction, 1.0));
    if (output_) output_->SetVolume(Hundredths(volume_));
}

bool CorePlayer::StartRecord(const char* path) {
    std::string utf8;
    if (path == nullptr || !kvwin::AnsiToUtf8(path, utf8)) return false;
    // The new file is opened before the old one is closed, so a path that fails leaves a running
    // recording untouched.
    FILE* file = std::fopen(utf8.c_str(), "wb");
    if (file == nullptr) return false;
    std::lock_guard<std::mutex> guard(recordLock_);
    if (record_ != nullptr) std::fclose(record_);
    record_ = file;
    recordStart_ = RecordStart();
    return true;
}

void CorePlayer::StopRecord() {
    std::lock_guard<std::mutex> guard(recordLock_);
    if (record_ != nullptr) std::fclose(record_);
    record_ = nullptr;
}

bool CorePlayer::OpenReader(MediaReader& reader, StreamDeframer& deframer) {
    Input input;
    std::string path;
    std::shared_ptr<ByteQueue> queue;
    {
        std::lock_guard<std::mutex> guard(lock_);
        input = input_;
        path = path_;
        queue = queue_;
    }
    if (input == Input::kFile) return OpenFileReader(reader, path, deframer);
    if (!queue) return false;
    std::vector<uint8_t> chunk(kReadChunk);
    // The first bytes tell whether the stream is vendor framed: DHAV frames carry H.264, whose
    // format need not be guessed from a few pictures of a quiet scene.
    while (!deframer.Decided()) {
        const size_t got = queue->Read(chunk.data(), chunk.size());
        // The chunk is never empty, so 0 can only mean that the queue was interrupted.
        if (got == 0) return false;
        deframer.Feed(chunk.data(), got);
    }
    // The callback holds its own share of the queue and its own chunk. It asks the deframer first,
    // so what was fed while deciding goes out before newly read bytes.
    return reader.OpenBytes(
        [queue, &deframer, chunk](uint8_t* out, int max) mutable -> int {
            for (;;) {
                const size_t ready = deframer.Take(out, static_cast<size_t>(max));
                if (ready > 0) return static_cast<int>(ready);
                const size_t got = queue->Read(chunk.data(), chunk.size());
                if (got == 0) return 0;
                deframer.Feed(chunk.data(), got);
            }
        },
        deframer.IsDhav() ? kDhavFormat : nullptr);
}

void CorePlayer::Run() {
    NameThisThread("vp-core");
    t_ownPlayer = this;
    StreamDeframer deframer;
    MediaReader reader(stop_);
    const bool isFile = IsFile();
    if (!OpenReader(reader, deframer)) {
        // The caller hears of it at its next push.
        if (!stop_ && !isFile) unreadable_ = true;
        return;
    }
    WorkerTools tools;
    StreamDecoder video;
    StreamDecoder audio;
    int videoIndex = -1;
    int audioIndex = -1;
    PacketPtr packet(av_packet_alloc());
    if (!packet) return;
    while (WaitWhilePaused()) {
        bool seek = false;
        double seekTo = 0.0;
        {
            std::lock_guard<std::mutex> guard(lock_);
            // Takes and clears the request in one locked step, so a Seek that comes later stays
            // pending for the next round.
            std::swap(seek, seekPending_);
            seekTo = seekTo_;
        }
        if (seek && reader.Seek(seekTo)) {
            // The decoders still hold data from the old position. Dropping the anchor lets the
            // first picture from the new one set the clock.
            video.Flush();
            audio.Flush();
            std::lock_guard<std::mutex> guard(lock_);
            anchored_ = false;
        }
        const int read = reader.ReadPacket(packet.get());
        // Goes round again, so stop, pause and seek are checked before the next read.
        if (read == AVERROR(EAGAIN)) continue;
        if (read < 0) {
            if (stop_ || !isFile) break;
            const AVStream* stream = reader.Stream(videoIndex);
            // A null packet drains the decoder, so its last pictures are shown before the sink
            // hears of the end.
            if (stream != nullptr)
                video.Decode(nullptr, [&](AVFrame* frame) { ShowPicture(frame, stream, tools); });
            if (!stop_) sink_.OnFileEnd();
            break;
        }
        const AVStream* stream = reader.Stream(packet->stream_index);
        const int index = packet->stream_index;
        // The first video stream whose decoder opens is kept and others are ignored. videoIndex is
        // set only after Open succeeds, so a stream that cannot be decoded does not take the
        // place. Audio works the same way.
        if (stream != nullptr && stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            (videoIndex < 0 || videoIndex == index)) {
            if (video.IsOpen() || video.Open(stream->codecpar)) {
                videoIndex = index;
                video.Decode(packet.get(),
                             [&](AVFrame* frame) { ShowPicture(frame, stream, tools); });
            }
        } else if (stream != nullptr && stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
                   (audioIndex < 0 || audioIndex == index)) {
            if (audio.IsOpen() || audio.Open(stream->codecpar)) {
                audioIndex = index;
                audio.Decode(packet.get(), [&](AVFrame* frame) { HearSound(frame, tools); });
            }
        }
        av_packet_unref(packet.get());
    }
}

bool CorePlayer::WaitWhilePaused() {
    std::unique_lock<std::mutex> guard(lock_);
    // A pending seek lets a paused worker through to move the reader; the picture it then decodes
    // waits in Pace.
    wake_.wait(guard, [this] { return stop_ || !paused_ || seekPending_; });
    return !stop_;
}

// Ties stamp ms to the present moment, from which Pace times later pictures. The caller holds
// lock_.
void CorePlayer::Anchor(int64_t ms) {
    anchorWallMs_ = NowMs();
    anchorMs_ = ms;
    anchored_ = true;
    reanchor_ = false;
}

// Waits until the picture stamped ms is due. False means a stop or seek came first and the picture
// must be dropped.
bool CorePlayer::Pace(int64_t ms) {
    std::unique_lock<std::mutex> guard(lock_);
    if (!anchored_ || std::llabs(ms - lastMs_) > kJumpMs) Anchor(ms);
    lastMs_ = ms;
    for (;;) {
        if (stop_ || seekPending_) return false;
        if (paused_) {
            wake_.wait(guard, [this] { return stop_ || seekPending_ || !paused_; });
            // Without a new anchor the pictures after a pause would count as late by its whole
            // length.
            Anchor(ms);
            continue;
        }
        if (reanchor_) Anchor(ms);
        // At speed 2, a picture stamped 80 ms after the anchor is due 40 ms after it.
        const int64_t due = anchorWallMs_ + static_cast<int64_t>((ms - anchorMs_) / speed_);
        const int64_t now = NowMs();
        if (now >= due) {
            // A smaller delay keeps the anchor: when 400 ms late, pictures are shown without
            // waiting until the player has caught up.
            if (now - due > kLateMs) Anchor(ms);
            return true;
        }
        wake_.wait_for(guard, std::chrono::milliseconds(due - now),
                       [this] { return stop_ || seekPending_ || paused_ || reanchor_; });
    }
}

void CorePlayer::ShowPicture(AVFrame* frame, const AVStream* stream, WorkerTools& tools) {
    int64_t ms;
    {
        std::lock_guard<std::mutex> guard(lock_);
        const int64_t stamp = frame->best_effort_timestamp;
        // A picture without a stamp follows the last one by one picture length: 2000 becomes 2040
        // at 25 per second.
        ms = stamp == AV_NOPTS_VALUE ? lastMs_ + FrameMs(stream)
                                     : av_rescale_q(stamp, stream->time_base, AVRational{1, 1000});
    }
    // Called without lock_, which Pace takes itself.
    if (!Pace(ms)) return;
    HWND window;
    bool render;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (firstMs_ < 0) firstMs_ = ms;
        playedMs_ = ms - firstMs_;
        ++frames_;
        if (last_ == nullptr) last_ = av_frame_alloc();
        if (last_ != nullptr) {
            // The old reference must be dropped before av_frame_ref fills the frame again.
            av_frame_unref(last_);
            av_frame_ref(last_, frame);
        }
        window = window_;
        render = render_;
    }
    rate_.Tick(NowMs());
    bool presented = false;
    if (window != 0 && render) {
        // Converted and scaled in one pass straight into the window's surface, so the GUI
        // thread paints it 1:1 and nothing copies it on the way.
        int width = frame->width;
        int height = frame->height;
        GetVideoFrameSize(window, &width, &height);
        // Tells a failed conversion from a failed window: only when the conversion did not fail
        // does a missing result count as lost output.
        bool converted = true;
        presented = WriteVideoFrame(window, width, height, [&](uint8_t* rows, int stride) {
            converted = tools.toWindow.ToBgraInto(frame, width, height, rows, stride);
            return converted;
        });
        // The window is gone: the caller hears of it at its next push.
        if (!presented && converted) outputFailed_ = true;
    }
    Picture picture;
    // The sink gets the picture even without a window or with rendering off. No lock is held, so a
    // callback may call back into the player.
    if (tools.toCallback.ToI420(frame, picture)) sink_.OnPicture(picture);
    if (presented) sink_.OnPresented();
}

void CorePlayer::HearSound(AVFrame* frame, WorkerTools& tools) {
    Sound sound;
    if (!tools.toSound.Convert(frame, sound)) return;
    {
        std::lock_guard<std::mutex> guard(soundLock_);
        if (soundOn_) {
            // A change of channels or rate needs a new output. If opening fails, output_ is left
            // empty and the next sound tries again.
            if (!output_ || outputChannels_ != sound.channels || outputRate_ != sound.sampleRate) {
                output_ = kvaudio::CreateSoundOutput();
                if (output_ && output_->Open(sound.channels, 16, sound.sampleRate) == 0) {
                    outputChannels_ = sound.channels;
                    outputRate_ = sound.sampleRate;
                    output_->SetVolume(Hundredths(volume_));
                } else {
                    output_.reset();
                }
            }
            // Sound that does not fit now is dropped: the pictures set the pace.
            if (output_) output_->Write(sound.pcm, sound.bytes);
        }
    }
    // Runs after soundLock_ is released, and also while playback of sound is off.
    sink_.OnSound(sound);
}

}  // namespace vpcore
