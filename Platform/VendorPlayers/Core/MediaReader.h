#pragma once
// The demuxer of one play: a file FFmpeg opens itself, or bytes that a reader hands over as
// they come (pushed streams, and vendor-framed files that are unwrapped first).
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

struct AVFormatContext;
struct AVIOContext;
struct AVPacket;
struct AVStream;

namespace vpcore {

class MediaReader {
public:
    // Bytes read into out, 0 at the end of the input.
    using ReadFn = std::function<int(uint8_t* out, int max)>;

    // stop, when set, ends a waiting open or read.
    explicit MediaReader(const std::atomic<bool>& stop) : stop_(stop) {}
    ~MediaReader();
    MediaReader(const MediaReader&) = delete;
    MediaReader& operator=(const MediaReader&) = delete;

    // skipBytes: a vendor head in front of the container.
    bool OpenFile(const std::string& utf8Path, int skipBytes);
    // Blocks in the reader until FFmpeg has seen enough to know the format; a format name
    // ("h264") skips the guessing.
    bool OpenBytes(ReadFn read, const char* format = nullptr);

    // 0 with a packet; negative at the end or on an error (FFmpeg's codes).
    int ReadPacket(AVPacket* packet);
    const AVStream* Stream(int index) const;
    // -1 when unknown.
    int64_t DurationMs() const;
    bool Seek(double fraction);

private:
    static int ReadThunk(void* opaque, uint8_t* buffer, int size);
    static int Interrupted(void* opaque);
    bool Prepare();

    const std::atomic<bool>& stop_;
    AVFormatContext* context_ = nullptr;
    AVIOContext* io_ = nullptr;
    ReadFn read_;
};

}  // namespace vpcore
