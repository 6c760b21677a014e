/*
 * Ties FFmpeg objects to their free functions through one deleter, overloaded by type, so a
 * unique_ptr releases them on reset or destruction. Forward declarations are enough here because
 * the deleter bodies are compiled where FFmpeg's headers are included.
 */
#pragma once
// Owning pointers to FFmpeg objects; FFmpeg's headers stay in the .cpp files.
#include <memory>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

namespace vpcore {

struct FfmpegDeleter {
    void operator()(AVCodecContext* context) const;
    void operator()(AVFrame* frame) const;
    void operator()(AVPacket* packet) const;
    void operator()(SwsContext* context) const;
    void operator()(SwrContext* context) const;
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, FfmpegDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FfmpegDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, FfmpegDeleter>;
using SwsPtr = std::unique_ptr<SwsContext, FfmpegDeleter>;
using SwrPtr = std::unique_ptr<SwrContext, FfmpegDeleter>;

}  // namespace vpcore
