/*
 * Wraps one FFmpeg decoder: Open builds it, Decode feeds it a packet and hands on the frames that
 * are ready, and Flush drops what it still holds. Until an Open succeeds, Decode and Flush do
 * nothing.
 */
#include "Platform/VendorPlayers/Core/StreamDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace vpcore {

bool StreamDecoder::Open(const AVCodecParameters* parameters) {
    if (parameters == nullptr || parameters->codec_id == AV_CODEC_ID_NONE) return false;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (codec == nullptr) return false;
    // Built in locals and moved into the members only after avcodec_open2 succeeds, so a failed
    // Open leaves an earlier decoder in place.
    CodecContextPtr context(avcodec_alloc_context3(codec));
    FramePtr frame(av_frame_alloc());
    if (!context || !frame || avcodec_parameters_to_context(context.get(), parameters) < 0)
        return false;
    // One thread: live pictures leave the decoder as soon as they are whole.
    context->thread_count = 1;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return false;
    context_ = std::move(context);
    frame_ = std::move(frame);
    return true;
}

void StreamDecoder::Decode(const AVPacket* packet, const std::function<void(AVFrame*)>& use) {
    if (!context_) return;
    // A second drain makes the send fail, but frames may still be waiting, so null goes on to the
    // loop.
    if (avcodec_send_packet(context_.get(), packet) < 0 && packet != nullptr) return;
    while (avcodec_receive_frame(context_.get(), frame_.get()) == 0) {
        use(frame_.get());
        // frame_ is reused: a callback that keeps the data needs its own reference.
        av_frame_unref(frame_.get());
    }
}

void StreamDecoder::Flush() {
    if (context_) avcodec_flush_buffers(context_.get());
}

}  // namespace vpcore
