#pragma once
// Wraps H.264 access units into an MPEG-2 program stream the way platform media servers send
// it: one pack per frame, a system header and a stream map before key frames, video in PES
// packets of stream id 0xE0 with the frame's PTS. With a sound stream type (0x90 G.711 A-law,
// 0x91 mu-law, as cameras mark it) the map lists sound of stream id 0xC0 too, sent in packs
// of its own.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kvtest {

class PsMuxer {
public:
    static constexpr uint8_t kALawStreamType = 0x90;
    static constexpr uint8_t kMuLawStreamType = 0x91;

    // 0: video alone.
    explicit PsMuxer(uint8_t soundStreamType = 0) : soundType_(soundStreamType) {}

    // Appends the pack of one access unit (Annex B bytes) to `out`.
    void Mux(const uint8_t* accessUnit, std::size_t size, int64_t pts, bool key,
             std::vector<uint8_t>* out) const;
    // Appends a pack of coded sound (of the stream type given at construction) to `out`.
    void MuxSound(const uint8_t* coded, std::size_t size, int64_t pts,
                  std::vector<uint8_t>* out) const;

    // G.711 coding of 16-bit linear samples.
    static uint8_t ALaw(int16_t sample);
    static uint8_t MuLaw(int16_t sample);

    // Splits an Annex B stream into access units at its access unit delimiters (NAL type 9).
    static std::vector<std::vector<uint8_t>> SplitAccessUnits(const std::vector<uint8_t>& stream);

    // Moves every clock reference, PTS and DTS of an MPEG-2 program stream piece (whole packs
    // or packets) on by `offset` (90 kHz, modulo 2^33), so that a stream sent again after its
    // end keeps rising as a camera's does. Stops at bytes it cannot walk, leaving them as they are.
    static void ShiftTimestamps(uint8_t* data, std::size_t size, int64_t offset);

    // True when the access unit holds an IDR slice.
    static bool IsKeyFrame(const std::vector<uint8_t>& accessUnit);

private:
    uint8_t soundType_;
};

}  // namespace kvtest
