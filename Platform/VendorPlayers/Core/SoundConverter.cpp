/*
 * Resamples decoded frames into buffer_ as 16-bit interleaved sound, with a context kept across
 * calls as long as the input stays the same. The Sound handed back points into that buffer.
 */
#include "Platform/VendorPlayers/Core/SoundConverter.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

namespace vpcore {

bool SoundConverter::Convert(const AVFrame* frame, Sound& sound) {
    if (frame == nullptr || frame->nb_samples <= 0 || frame->sample_rate <= 0) return false;
    const int channels = frame->ch_layout.nb_channels;
    if (channels <= 0) return false;
    // A stream may change its format, rate or channel count midway, and the old context would then
    // misread the samples. On failure the context is dropped, so the next frame tries again.
    if (!context_ || frame->format != inFormat_ || frame->sample_rate != inRate_ ||
        channels != inChannels_) {
        // FFmpeg 5.1 takes the layouts by plain pointer; it only reads them.
        AVChannelLayout out;
        av_channel_layout_default(&out, channels == 1 ? 1 : 2);
        SwrContext* context = nullptr;
        if (swr_alloc_set_opts2(&context, &out, AV_SAMPLE_FMT_S16, frame->sample_rate,
                                const_cast<AVChannelLayout*>(&frame->ch_layout),
                                static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0,
                                nullptr) < 0 ||
            swr_init(context) < 0) {
            swr_free(&context);
            context_.reset();
            return false;
        }
        context_.reset(context);
        inFormat_ = frame->format;
        inRate_ = frame->sample_rate;
        inChannels_ = channels;
        outChannels_ = out.nb_channels;
    }
    // An upper bound that includes samples the resampler still holds; the real count comes from
    // swr_convert.
    const int capacity = swr_get_out_samples(context_.get(), frame->nb_samples);
    if (capacity <= 0) return false;
    buffer_.resize(static_cast<size_t>(capacity) * outChannels_ * 2);
    uint8_t* out = buffer_.data();
    const int samples =
        swr_convert(context_.get(), &out, capacity,
                    const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (samples <= 0) return false;
    sound.pcm = buffer_.data();
    // Two bytes a sample: 1024 stereo samples make 4096 bytes.
    sound.bytes = samples * outChannels_ * 2;
    sound.channels = outChannels_;
    sound.sampleRate = inRate_;
    return true;
}

}  // namespace vpcore
