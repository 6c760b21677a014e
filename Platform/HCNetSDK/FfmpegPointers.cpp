#include "Platform/HCNetSDK/FfmpegPointers.h"

#include "Platform/HCNetSDK/FfmpegCalls.h"

// Only coders hold these, and a coder exists only once the calls are bound.

void FfmpegDeleter::operator()(AVCodecContext* context) const { FfmpegCalls::Get()->avcodec_free_context(&context); }
void FfmpegDeleter::operator()(AVFrame* frame) const { FfmpegCalls::Get()->av_frame_free(&frame); }
void FfmpegDeleter::operator()(AVPacket* packet) const { FfmpegCalls::Get()->av_packet_free(&packet); }
