#pragma once
// An MPEG program stream in memory, split into the frames the media server sends: a frame
// starts at the pack whose video PES carries a PTS and runs up to the next such pack.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvtest {

struct PsFrame {
    std::vector<uint8_t> data;  // whole packs, beginning with 00 00 01 BA
    int64_t pts = 0;            // 90 kHz
    bool key = false;           // holds an IDR slice or a sequence parameter set
};

class PsFile {
public:
    // Null with a reason when the file cannot be read or holds no pack.
    static std::shared_ptr<const PsFile> Load(const std::string& path, std::string* error);
    static std::shared_ptr<const PsFile> FromBytes(const std::vector<uint8_t>& bytes,
                                                   std::string* error);

    const std::vector<PsFrame>& Frames() const { return frames_; }
    // The time from the first frame to the end of the last one, in 90 kHz units.
    int64_t Duration() const { return duration_; }
    int64_t FrameInterval() const { return interval_; }

private:
    std::vector<PsFrame> frames_;
    int64_t duration_ = 0;
    int64_t interval_ = 3600;
};

}  // namespace kvtest
