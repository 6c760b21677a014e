/*
 * Frees each kind of FFmpeg object with its library's own function. Four of these take the
 * pointer's address and null it, which here changes only the parameter; sws_freeContext takes the
 * pointer itself.
 */
#include "Platform/VendorPlayers/Core/FfmpegPointers.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace vpcore {

void FfmpegDeleter::operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
void FfmpegDeleter::operator()(AVFrame* frame) const { av_frame_free(&frame); }
void FfmpegDeleter::operator()(AVPacket* packet) const { av_packet_free(&packet); }
void FfmpegDeleter::operator()(SwsContext* context) const { sws_freeContext(context); }
void FfmpegDeleter::operator()(SwrContext* context) const { swr_free(&context); }

}  // namespace vpcore
