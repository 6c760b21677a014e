#pragma once
// Wraps H.264 access units into an MPEG-2 program stream the way platform media servers send
// it: one pack per frame, a system header and a stream map before key frames, video in PES
// packets of stream id 0xE0 with the frame's PTS.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvtest {

class PsMuxer {
public:
    // Appends the pack of one access unit (Annex B bytes) to `out`.
    void Mux(const uint8_t* accessUnit, std::size_t size, int64_t pts, bool key,
             std::vector<uint8_t>* out) const;

    // Splits an Annex B stream into access units at its access unit delimiters (NAL type 9).
    static std::vector<std::vector<uint8_t>> SplitAccessUnits(const std::vector<uint8_t>& stream);

    // Moves every clock reference, PTS and DTS of an MPEG-2 program stream piece (whole packs
    // or packets) on by `offset` (90 kHz, modulo 2^33), so that a stream sent again after its
    // end keeps rising as a camera's does. Stops at bytes it cannot walk, leaving them as they are.
    static void ShiftTimestamps(uint8_t* data, std::size_t size, int64_t offset);

    // True when the access unit holds an IDR slice.
    static bool IsKeyFrame(const std::vector<uint8_t>& accessUnit);
};

}  // namespace kvtest
