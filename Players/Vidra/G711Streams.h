#pragma once
// G.711 sound in a program stream. Cameras mark it in the stream map with stream types 0x90
// (A-law) and 0x91 (mu-law), which FFmpeg's demuxer does not know: it takes the sound for MPEG
// audio and finds nothing to play. The sound streams are made before the demuxer meets them,
// with what G.711 always is (8 kHz, mono); the demuxer then hands their bytes on as they are.
#include <cstddef>
#include <cstdint>
#include <vector>

struct AVFormatContext;

namespace kvvidra {

struct G711Stream {
    int streamId;  // 0xC0 to 0xDF
    bool aLaw;     // else mu-law
};

// The G.711 sound streams the first program stream map in `data` lists; none without a map.
std::vector<G711Stream> FindG711Streams(const uint8_t* data, std::size_t size);

// Reads the stream map from the bytes the format's reader holds from the stream's start (what
// opening probed) and adds a stream for each G.711 one not yet there.
void AddG711Streams(AVFormatContext* format);

}  // namespace kvvidra
