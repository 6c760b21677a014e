#include "Platform/HCNetSDK/G722Encoder.h"

#include <cstdint>
#include <cstring>

#include "Platform/HCNetSDK/FfmpegCalls.h"
#include "Platform/HCNetSDK/G726Format.h"

std::unique_ptr<G722Encoder> G722Encoder::Create() {
    const FfmpegCalls* ff = FfmpegCalls::Get();
    if (ff == nullptr) return nullptr;
    const AVCodec* codec = ff->avcodec_find_encoder(AV_CODEC_ID_ADPCM_G726);
    if (codec == nullptr) return nullptr;
    std::unique_ptr<G722Encoder> encoder(new G722Encoder);
    encoder->ff_ = ff;
    encoder->context_.reset(ff->avcodec_alloc_context3(codec));
    encoder->samples_.reset(ff->av_frame_alloc());
    encoder->packet_.reset(ff->av_packet_alloc());
    AVCodecContext* context = encoder->context_.get();
    AVFrame* samples = encoder->samples_.get();
    if (context == nullptr || samples == nullptr || !encoder->packet_) return nullptr;

    context->sample_rate = kCoderRate;
    context->sample_fmt = AV_SAMPLE_FMT_S16;
    context->bit_rate = kCoderBitRate;
    ff->av_channel_layout_default(&context->ch_layout, 1);
    if (ff->avcodec_open2(context, codec, nullptr) < 0) return nullptr;
    // The coder announces 4096-sample frames but codes whatever count a frame holds. Our frames
    // are 320 samples; announced as the frame size they are whole frames, not a "small last
    // frame" that later FFmpeg releases allow only once. One coder for the whole stream keeps its
    // ADPCM state in step with the far decoder: a fresh coder per 40 ms frame measured 0 to 8 dB
    // SNR on a 1 kHz tone, this one 23 dB.
    context->frame_size = kCoderSamplesPerFrame;

    samples->format = AV_SAMPLE_FMT_S16;
    samples->sample_rate = kCoderRate;
    samples->nb_samples = kCoderSamplesPerFrame;
    if (ff->av_channel_layout_copy(&samples->ch_layout, &context->ch_layout) < 0) return nullptr;
    if (ff->av_frame_get_buffer(samples, 0) < 0) return nullptr;
    return encoder;
}

G722Encoder::~G722Encoder() = default;

bool G722Encoder::EncodeFrame(const unsigned char* pcm, unsigned char* frame) {
    AVFrame* samples = samples_.get();
    if (ff_->av_frame_make_writable(samples) < 0) return false;
    int16_t wide[kPcmSamplesPerFrame];
    std::memcpy(wide, pcm, sizeof wide);
    auto* narrow = reinterpret_cast<int16_t*>(samples->data[0]);
    for (int i = 0; i < kPcmSamplesPerFrame; ++i) {
        const float filtered = filter_.Push(wide[i]);
        if (i % 2 == 1) narrow[i / 2] = ToSample(filtered);
    }

    if (ff_->avcodec_send_frame(context_.get(), samples) < 0) return false;
    AVPacket* packet = packet_.get();
    if (ff_->avcodec_receive_packet(context_.get(), packet) < 0) return false;
    const bool whole = packet->size == kCodedBytesPerFrame;
    if (whole) std::memcpy(frame, packet->data, kCodedBytesPerFrame);
    ff_->av_packet_unref(packet);
    return whole;
}
