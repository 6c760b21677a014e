/*
 * Decodes one 80-byte frame into 320 samples at 8 kHz through FFmpeg, then doubles them to 640
 * samples, 1280 bytes, with a half-band filter. Codec state and filter history both carry over
 * from call to call, so one decoder must get the frames of a single stream in order.
 */
#include "Platform/HCNetSDK/G722Decoder.h"

#include <cstdint>
#include <cstring>

#include "Platform/HCNetSDK/FfmpegCalls.h"
#include "Platform/HCNetSDK/G726Format.h"

std::unique_ptr<G722Decoder> G722Decoder::Create() {
    const FfmpegCalls* ff = FfmpegCalls::Get();
    if (ff == nullptr) return nullptr;
    const AVCodec* codec = ff->avcodec_find_decoder(AV_CODEC_ID_ADPCM_G726);
    if (codec == nullptr) return nullptr;
    std::unique_ptr<G722Decoder> decoder(new G722Decoder);
    decoder->ff_ = ff;
    decoder->context_.reset(ff->avcodec_alloc_context3(codec));
    decoder->samples_.reset(ff->av_frame_alloc());
    decoder->packet_.reset(ff->av_packet_alloc());
    AVCodecContext* context = decoder->context_.get();
    // Whatever was allocated already belongs to the decoder, so returning here frees it.
    if (context == nullptr || !decoder->samples_ || !decoder->packet_) return nullptr;

    context->sample_rate = kCoderRate;
    // FFmpeg's G.726 decoder takes its code size from this field when it is opened: 16000 / 8000 =
    // 2 bits.
    context->bits_per_coded_sample = kCoderBitsPerSample;
    ff->av_channel_layout_default(&context->ch_layout, 1);
    if (ff->avcodec_open2(context, codec, nullptr) < 0) return nullptr;
    return decoder;
}

G722Decoder::~G722Decoder() = default;

bool G722Decoder::DecodeFrame(const unsigned char* frame, unsigned char* pcm) {
    AVPacket* packet = packet_.get();
    if (ff_->av_new_packet(packet, kCodedBytesPerFrame) < 0) return false;
    std::memcpy(packet->data, frame, kCodedBytesPerFrame);
    const int sent = ff_->avcodec_send_packet(context_.get(), packet);
    // The codec keeps its own reference to the data, so ours is dropped before the result is
    // tested, on failure too.
    ff_->av_packet_unref(packet);
    if (sent < 0) return false;

    AVFrame* samples = samples_.get();
    if (ff_->avcodec_receive_frame(context_.get(), samples) < 0) return false;
    const bool whole = samples->format == AV_SAMPLE_FMT_S16 && samples->nb_samples == kCoderSamplesPerFrame;
    if (whole) {
        const auto* narrow = reinterpret_cast<const int16_t*>(samples->data[0]);
        int16_t wide[kPcmSamplesPerFrame];
        // Zero-stuffing halves the level; the factor 2 gives it back.
        for (int i = 0; i < kCoderSamplesPerFrame; ++i) {
            // Sample 5 gives wide[10] and its zero wide[11]; the pushes must keep this order.
            wide[2 * i] = ToSample(2 * filter_.Push(narrow[i]));
            wide[2 * i + 1] = ToSample(2 * filter_.Push(0));
        }
        std::memcpy(pcm, wide, sizeof wide);
    }
    ff_->av_frame_unref(samples);
    return whole;
}
