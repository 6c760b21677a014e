#pragma once
// The media every call streams: a test pattern encoded as H.264 by the ffmpeg program and
// wrapped into an MPEG program stream by PsMuxer, with G.711 sound if asked.
#include <cstdint>
#include <string>

namespace kvtest {

struct TestPatternSpec {
    int width = 352;
    int height = 288;
    int frameRate = 25;
    int seconds = 4;
    int keyInterval = 25;  // frames from one IDR frame to the next
    // An ffmpeg filter chain drawn over the pattern before it is encoded; none when empty.
    std::string filter;
    std::string ffmpeg = "ffmpeg";
    // With a G.711 stream type (PsMuxer's): a 1 kHz tone at half of full scale beside the
    // video, 8 kHz mono, one pack of it after each frame.
    uint8_t soundStreamType = 0;
};

class TestPattern {
public:
    // Writes the program stream to `path`; false with the reason (ffmpeg's output included).
    static bool Make(const TestPatternSpec& spec, const std::string& path, std::string* error);
};

}  // namespace kvtest
