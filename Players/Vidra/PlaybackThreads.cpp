// The playback threads of IBasePlayer: video decoding, rendering, and sound.
#include <chrono>
#include <cstring>
#include <thread>

#include "Platform/Win/DebugOutput.h"
#include "Players/Vidra/AudioDeviceOps.h"
#include "Players/Vidra/CBaseRender.h"
#include "Players/Vidra/CFPSStatistics.h"
#include "Players/Vidra/DebugOut.h"
#include "Players/Vidra/FfmpegBinding.h"
#include "Players/Vidra/IBasePlayer.h"
#include "Players/Vidra/PlayerClock.h"
#include "Players/Vidra/PollWait.h"

namespace {

constexpr int kPausePollMs = 10;
constexpr int kPausedRedrawMs = 16;
constexpr int kSoundRetryMs = 5;

// An empty packet asks the decoder for the pictures it still holds.
const AVPacket* ForDecoder(const AVPacket* packet) { return packet->size > 0 ? packet : nullptr; }

}  // namespace

void IBasePlayer::VideoDecThread() {
    AVFrame* picture = Ff().av_frame_alloc();
    AVPacket* packet = Ff().av_packet_alloc();
    if (picture == nullptr || packet == nullptr) {
        Ff().av_frame_free(&picture);
        Ff().av_packet_free(&packet);
        state_.store(kStopped);
        status_.store(kStatusDecodeFailed);
        DebugOut("端口:%d Exit VideoDecThread\n", port_);
        return;
    }
    stats_->RestartDecoding();
    while (!Quitting()) {
        // Paused, it still decodes until the rendering thread has a picture to take: one
        // left waiting on an empty queue would never redraw the held picture.
        if (state_.load() == kPaused && videoFrames_.Count() > 0) {
            PollSleep(kPausePollMs);
            continue;
        }
        int serial = 0;
        if (videoPackets_.Get(packet, &serial) < 0) {
            DebugOut("端口:%d Get Packet failed!\n", port_);
            continue;
        }
        if (PacketQueue::IsFlush(packet)) {
            // A seek: nothing decoded before it may still be shown.
            Ff().avcodec_flush_buffers(videoDecCtx_);
            videoFrames_.Flush();
            Ff().av_packet_unref(packet);
            continue;
        }
        bool gotPicture = false;
        Ff().avcodec_send_packet(videoDecCtx_, ForDecoder(packet));
        while (Ff().avcodec_receive_frame(videoDecCtx_, picture) == 0) {
            gotPicture = true;
            HandDecodedPicture(picture, serial);
            Ff().av_frame_unref(picture);
        }
        if (!gotPicture) DebugOut("%s", noPictureText_);
        Ff().av_packet_unref(packet);
    }
    Ff().av_packet_free(&packet);
    Ff().av_frame_free(&picture);
    DebugOut("端口:%d Exit VideoDecThread\n", port_);
}

void IBasePlayer::HandDecodedPicture(AVFrame* picture, int serial) {
    decodedWidth_.store(videoDecCtx_->width);
    decodedHeight_.store(videoDecCtx_->height);
    SpooletDecodeCB decodeCb;
    void* decodeUser;
    SpooletAVFrameCB frameCb;
    void* frameUser;
    {
        std::lock_guard<std::mutex> guard(callbackLock_);
        decodeCb = decodeCb_;
        decodeUser = decodeUser_;
        frameCb = frameCb_;
        frameUser = frameUser_;
    }
    // The packed picture has the picture's own size, so it never reads past its planes.
    if (decodeCb != nullptr && packer_.Pack(picture)) {
        decodeCb(port_, const_cast<unsigned char*>(packer_.Data()), packer_.Length(),
                 picture->width, picture->height, decodeUser);
    }
    if (frameCb != nullptr) {
        frameCb(port_, picture, decodedWidth_.load(), decodedHeight_.load(), frameUser);
    }
    if (!haveRenderer_) {
        DebugOut("Port:%d 视频渲染器指针为空，丢掉该视频帧", port_);
        return;
    }
    if (videoFrames_.Put(picture, serial) == 0) stats_->CountDecoded();
}

void IBasePlayer::VideoRenderThread() {
    // The one frame the queue moves each picture into; the picture then moves on to be the
    // last shown, so nothing is allocated per picture.
    AVFrame* picture = Ff().av_frame_alloc();
    if (picture == nullptr ||
        !renderer_->InitRender(window_, decodedWidth_.load(), decodedHeight_.load(),
                               videoDecCtx_->pix_fmt)) {
        Ff().av_frame_free(&picture);
        state_.store(kStopped);
        status_.store(kStatusRenderFailed);
        return;
    }
    pacer_.Start(clock_->Now());
    stats_->RestartDisplay();
    const double timeBase = av_q2d(videoStream_->time_base);
    bool sizeChanged = false;
    while (!Quitting()) {
        int serial = 0;
        bool waited = false;
        if (videoFrames_.Get(picture, &serial, &waited) < 0) {
            DebugOut("端口:%d Get Video Frame Failed!\n", port_);
            continue;
        }
        // A live stream that stalled must not rush through what arrives after it.
        if (waited && resetTimerOnStall_) pacer_.ResetTimer(clock_->Now());
        if (serial != videoPackets_.Serial()) {
            Ff().av_frame_unref(picture);
            continue;
        }
        if (picture->width != decodedWidth_.load() || picture->height != decodedHeight_.load()) {
            OutputDebugStringA("\n...............视频帧高度或宽度不一致...............\n");
            Ff().av_frame_unref(picture);
            sizeChanged = true;
            break;
        }
        const AVFrame* shown = KeepWaitingPicture(picture);
        if (shown == nullptr) continue;
        const int64_t pts =
            shown->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : shown->best_effort_timestamp;
        if (pts == 0) {
            clock_->SleepMs(FramePacer::kNoTimestampSleepMs);
        } else {
            // Video follows the sound only while the sound is being fed.
            const bool followSound = soundRunning_.load() && soundEnabled_.load() != 0;
            const double wait = pacer_.Next(pts * timeBase, speed_.load(), followSound,
                                            followSound ? GetAudioClock() : 0, clock_->Now());
            if (wait < 0) {
                // Dropping a late picture catches up only when a newer one is waiting; with
                // none, decoding is what is behind, and the late picture is shown at once.
                if (videoFrames_.Count() > 0) {
                    DebugOut("actual_delay < 0:%f \n", wait);
                    continue;
                }
            } else {
                clock_->SleepMs(FramePacer::SleepMs(wait));
            }
        }
        renderer_->Render(shown);
        stats_->CountDisplayed();
        while (state_.load() == kPaused && !Quitting()) {
            pacer_.ResetTimer(clock_->Now());
            renderer_->Render(shown);
            clock_->SleepMs(kPausedRedrawMs);
        }
    }
    Ff().av_frame_free(&picture);
    if (sizeChanged) state_.store(kStopped);
    renderer_->Release();
    DebugOut("端口:%d Exit VideoRenderThread\n", port_);
}

void IBasePlayer::AudioRenderThread() {
    if (!soundReady_) {
        DebugOut("启动音频渲染线程之前请先初始化音频渲染器!\n");
        return;
    }
    uint8_t* buffer = soundBuffer_.get();
    while (!Quitting()) {
        if (state_.load() == kPaused) {
            audioDevice_->Stop();
            while (state_.load() == kPaused && !Quitting()) PollSleep(kPausePollMs);
            continue;
        }
        if (soundRead_.load() >= soundFill_.load()) {
            int fill = DecodeAudio();
            if (fill < 0) {
                fill = kSilenceBytes;
                std::memset(buffer, 0, kSilenceBytes);
            }
            soundRead_.store(0);
            soundFill_.store(fill);
        }
        const int read = soundRead_.load();
        const int fill = soundFill_.load();
        // Silence keeps the output and the clock running.
        if (soundEnabled_.load() == 0) std::memset(buffer + read, 0, fill - read);
        const int taken = audioDevice_->Write(buffer + read, fill - read);
        if (taken > 0) {
            soundRead_.store(read + taken);
        } else {
            PollSleep(kSoundRetryMs);
        }
    }
    DebugOut("端口:%d Exit AudioRenderThread\n", port_);
}

int IBasePlayer::DecodeAudio() {
    const double timeBase = av_q2d(audioStream_->time_base);
    while (!Quitting()) {
        if (Ff().avcodec_receive_frame(audioDecCtx_, soundFrame_) == 0) {
            const int produced = ConvertSound(soundFrame_);
            Ff().av_frame_unref(soundFrame_);
            if (produced > 0) {
                audioClock_.store(audioClock_.load() + produced / (2.0 * outChannels_ * outRate_));
                return produced;
            }
            continue;
        }
        if (audioPackets_.Get(soundPacket_) < 0) continue;
        if (PacketQueue::IsFlush(soundPacket_)) {
            Ff().avcodec_flush_buffers(audioDecCtx_);
            Ff().av_packet_unref(soundPacket_);
            continue;
        }
        if (soundPacket_->pts != AV_NOPTS_VALUE) audioClock_.store(soundPacket_->pts * timeBase);
        // A packet the decoder refuses is dropped.
        Ff().avcodec_send_packet(audioDecCtx_, ForDecoder(soundPacket_));
        Ff().av_packet_unref(soundPacket_);
    }
    return -1;
}

int IBasePlayer::ConvertSound(const AVFrame* frame) {
    uint8_t* out = soundBuffer_.get();
    // Room in sample frames, so that no stream can write past the buffer.
    const int room = kSoundBufferBytes / (2 * outChannels_);
    const int samples =
        Ff().swr_convert(resampler_, &out, room, const_cast<const uint8_t**>(frame->extended_data),
                         frame->nb_samples);
    return samples > 0 ? samples * 2 * outChannels_ : 0;
}
