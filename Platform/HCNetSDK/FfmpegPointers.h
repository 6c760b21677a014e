#pragma once
// Owning pointers to the FFmpeg objects of one coder; the FFmpeg headers stay in the .cpp files.
#include <memory>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

struct FfmpegDeleter {
    void operator()(AVCodecContext* context) const;
    void operator()(AVFrame* frame) const;
    void operator()(AVPacket* packet) const;
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, FfmpegDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FfmpegDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, FfmpegDeleter>;
