/*
 * Opens one input with FFmpeg's demuxer and hands out its packets, either from a path or through a
 * custom I/O context that pulls bytes from read_. Both ways go through Prepare first, so that the
 * stop flag can already interrupt the open itself. An open must succeed before packets, streams or
 * the duration mean anything; a failed avformat_open_input leaves context_ null, which the later
 * calls check for.
 */
#include "Platform/VendorPlayers/Core/MediaReader.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

namespace vpcore {
namespace {

constexpr int kIoBufferSize = 32 * 1024;
// Live streams start quickly: the format is guessed from the first few kilobytes.
constexpr const char* kStreamProbeSize = "32768";

}  // namespace

MediaReader::~MediaReader() {
    // The context goes first, as it still points at io_; with custom I/O, FFmpeg leaves io_ for us
    // to free. The buffer is taken from io_ because FFmpeg may have replaced the one that
    // OpenBytes allocated.
    avformat_close_input(&context_);
    if (io_ != nullptr) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
}

bool MediaReader::Prepare() {
    context_ = avformat_alloc_context();
    if (context_ == nullptr) return false;
    context_->interrupt_callback.callback = &MediaReader::Interrupted;
    context_->interrupt_callback.opaque = this;
    return true;
}

bool MediaReader::OpenFile(const std::string& utf8Path, int skipBytes) {
    if (!Prepare()) return false;
    AVDictionary* options = nullptr;
    if (skipBytes > 0) av_dict_set_int(&options, "skip_initial_bytes", skipBytes, 0);
    const int opened = avformat_open_input(&context_, utf8Path.c_str(), nullptr, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed whether the open
    // worked or not.
    av_dict_free(&options);
    if (opened < 0) return false;  // the context is freed by the failing open
    return avformat_find_stream_info(context_, nullptr) >= 0;
}

bool MediaReader::OpenBytes(ReadFn read, const char* format) {
    if (!Prepare()) return false;
    read_ = std::move(read);
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (buffer == nullptr) return false;
    io_ = avio_alloc_context(buffer, kIoBufferSize, 0, this, &MediaReader::ReadThunk, nullptr,
                             nullptr);
    if (io_ == nullptr) {
        // io_ owns the buffer only once it exists, so here the destructor would not free it.
        av_free(buffer);
        return false;
    }
    context_->pb = io_;
    context_->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "formatprobesize", kStreamProbeSize, 0);
    const AVInputFormat* known = format != nullptr ? av_find_input_format(format) : nullptr;
    // Streams are read as they come: the codecs are learnt from the packets, without the
    // look-ahead that waits for seconds of input first.
    const int opened = avformat_open_input(&context_, nullptr, known, &options);
    av_dict_free(&options);
    return opened >= 0;
}

int MediaReader::ReadThunk(void* opaque, uint8_t* buffer, int size) {
    auto* self = static_cast<MediaReader*>(opaque);
    if (self->stop_) return AVERROR_EXIT;
    const int n = self->read_(buffer, size);
    // FFmpeg wants an explicit end code and not 0, so an empty read becomes AVERROR_EOF.
    return n > 0 ? n : AVERROR_EOF;
}

int MediaReader::Interrupted(void* opaque) {
    return static_cast<MediaReader*>(opaque)->stop_ ? 1 : 0;
}

int MediaReader::ReadPacket(AVPacket* packet) {
    if (context_ == nullptr) return AVERROR_EOF;
    return av_read_frame(context_, packet);
}

const AVStream* MediaReader::Stream(int index) const {
    if (context_ == nullptr || index < 0 || index >= static_cast<int>(context_->nb_streams))
        return nullptr;
    return context_->streams[index];
}

int64_t MediaReader::DurationMs() const {
    if (context_ == nullptr || context_->duration == AV_NOPTS_VALUE || context_->duration < 0)
        return -1;
    // FFmpeg counts the duration in microseconds: 1,234,567 becomes 1234 ms.
    return context_->duration / 1000;
}

bool MediaReader::Seek(double fraction) {
    const int64_t duration = DurationMs();
    if (duration <= 0 || io_ != nullptr) return false;  // pushed bytes cannot go back
    const int64_t target = static_cast<int64_t>(fraction * static_cast<double>(duration)) * 1000;
    const int64_t start = context_->start_time == AV_NOPTS_VALUE ? 0 : context_->start_time;
    // Stream -1 means the times are in microseconds. With the target as upper limit too, the seek
    // lands at or before it, never after.
    return avformat_seek_file(context_, -1, INT64_MIN, start + target, start + target, 0) >= 0;
}

}  // namespace vpcore
