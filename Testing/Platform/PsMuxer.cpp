/*
 * Builds MPEG-2 program stream packs from H.264 access units and coded sound, and moves the times
 * of packs already built. Mux and MuxSound append to the caller's buffer: the pack header first,
 * then for key frames the system header and stream map, then the PES packets. The muxer holds only
 * the sound type, so the order of calls is simply the order of the output. ShiftTimestamps walks
 * the same layout in place.
 */
#include "Testing/Platform/PsMuxer.h"

#include <algorithm>
#include <string>

namespace kvtest {
namespace {

constexpr uint32_t kMuxRate = 6106;  // 50-byte units per second, about 2.4 Mbit/s
constexpr uint8_t kVideoStreamId = 0xE0;
constexpr uint8_t kSoundStreamId = 0xC0;
constexpr uint8_t kH264StreamType = 0x1B;
// A PES packet's length field counts 16 bits; its header takes 3 bytes plus the PTS.
constexpr std::size_t kMaxPesPayload = 0xFFFF - 3 - 5;

// Spreads the 33-bit clock over five bytes in pieces of 3, 2, 8, 5, 2, 8 and 5 bits with marker
// bits between, and leaves the clock extension at zero. A clock of 3600 becomes 44 00 04 70 84.
// The last byte, 0xF8, declares no stuffing, so the header is 14 bytes.
void PutPackHeader(int64_t scr, std::vector<uint8_t>* out) {
    const uint64_t s = static_cast<uint64_t>(scr);
    const uint8_t header[] = {
        0x00,
        0x00,
        0x01,
        0xBA,
        static_cast<uint8_t>(0x44 | ((s >> 27) & 0x38) | ((s >> 28) & 0x03)),
        static_cast<uint8_t>(s >> 20),
        static_cast<uint8_t>(0x04 | ((s >> 12) & 0xF8) | ((s >> 13) & 0x03)),
        static_cast<uint8_t>(s >> 5),
        static_cast<uint8_t>(0x04 | ((s << 3) & 0xF8)),
        0x01,
        static_cast<uint8_t>(kMuxRate >> 14),
        static_cast<uint8_t>(kMuxRate >> 6),
        static_cast<uint8_t>(((kMuxRate << 2) & 0xFC) | 0x03),
        0xF8,
    };
    out->insert(out->end(), std::begin(header), std::end(header));
}

void PutSystemHeader(bool sound, std::vector<uint8_t>* out) {
    // Six fixed bytes follow the length field, then three for each stream listed: 9 for video
    // alone, 12 with sound.
    const uint8_t length = sound ? 12 : 9;
    const uint8_t header[] = {
        0x00,
        0x00,
        0x01,
        0xBB,
        0x00,
        length,
        static_cast<uint8_t>(0x80 | ((kMuxRate >> 15) & 0x7F)),
        static_cast<uint8_t>(kMuxRate >> 7),
        static_cast<uint8_t>(((kMuxRate << 1) & 0xFE) | 0x01),
        static_cast<uint8_t>(sound ? 0x04 : 0x00),  // audio bound
        0xE1,  // audio and video locked, one video stream
        0xFF,
        kVideoStreamId,
        0xE2,
        0x00,  // buffer bound 512 x 1024 bytes
    };
    out->insert(out->end(), std::begin(header), std::end(header));
    if (sound) {
        const uint8_t entry[] = {kSoundStreamId, 0xC0, 0x20};  // 32 x 128 bytes
        out->insert(out->end(), std::begin(entry), std::end(entry));
    }
}

// Works from the top bit down, starts from all ones and does no final inversion, so a reader that
// runs it over the map and its CRC together gets 0.
uint32_t Crc32Mpeg(const uint8_t* data, std::size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000) ? (crc << 1) ^ 0x04C11DB7 : crc << 1;
        }
    }
    return crc;
}

void PutStreamMap(uint8_t soundType, std::vector<uint8_t>* out) {
    std::vector<uint8_t> entries = {kH264StreamType, kVideoStreamId, 0x00, 0x00};
    if (soundType != 0) entries.insert(entries.end(), {soundType, kSoundStreamId, 0x00, 0x00});
    // Six bytes of flags and length fields, four for each stream entry and four of CRC: 14 for
    // video alone, 18 with sound.
    const std::size_t length = 6 + entries.size() + 4;  // after the length field, CRC included
    std::vector<uint8_t> map = {
        0x00,
        0x00,
        0x01,
        0xBC,
        static_cast<uint8_t>(length >> 8),
        static_cast<uint8_t>(length),
        0xE0,
        0xFF,  // current map, version 0
        0x00,
        0x00,  // no program stream info
        static_cast<uint8_t>(entries.size() >> 8),
        static_cast<uint8_t>(entries.size()),
    };
    map.insert(map.end(), entries.begin(), entries.end());
    const uint32_t crc = Crc32Mpeg(map.data(), map.size());
    for (int shift = 24; shift >= 0; shift -= 8) map.push_back(static_cast<uint8_t>(crc >> shift));
    out->insert(out->end(), map.begin(), map.end());
}

// The caller keeps size within kMaxPesPayload, or the 16-bit length would wrap. That length counts
// what follows it: three header bytes, the PTS when present, and the payload.
void PutPes(uint8_t streamId, const uint8_t* data, std::size_t size, bool withPts, int64_t pts,
            std::vector<uint8_t>* out) {
    const std::size_t headerData = withPts ? 5 : 0;
    const std::size_t length = 3 + headerData + size;
    const uint8_t header[] = {
        0x00,
        0x00,
        0x01,
        streamId,
        static_cast<uint8_t>(length >> 8),
        static_cast<uint8_t>(length),
        0x80,
        static_cast<uint8_t>(withPts ? 0x80 : 0x00),
        static_cast<uint8_t>(headerData),
    };
    out->insert(out->end(), std::begin(header), std::end(header));
    if (withPts) {
        const uint64_t p = static_cast<uint64_t>(pts);
        const uint8_t stamp[] = {
            static_cast<uint8_t>(0x21 | ((p >> 29) & 0x0E)), static_cast<uint8_t>(p >> 22),
            static_cast<uint8_t>(((p >> 14) & 0xFE) | 0x01), static_cast<uint8_t>(p >> 7),
            static_cast<uint8_t>(((p << 1) & 0xFE) | 0x01),
        };
        out->insert(out->end(), std::begin(stamp), std::end(stamp));
    }
    out->insert(out->end(), data, data + size);
}

// Position of the next start code (00 00 01) at or after `from`, or the size.
std::size_t FindStartCode(const std::vector<uint8_t>& s, std::size_t from) {
    for (std::size_t i = from; i + 3 <= s.size(); ++i) {
        if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
            return i;
        }
    }
    return s.size();
}

}  // namespace

void PsMuxer::Mux(const uint8_t* accessUnit, std::size_t size, int64_t pts, bool key,
                  std::vector<uint8_t>* out) const {
    // The clock reference runs a frame ahead of presentation.
    PutPackHeader(std::max<int64_t>(0, pts - 3600), out);
    // Repeating the tables here lets a reader begin at a key frame in the middle of the stream.
    if (key) {
        PutSystemHeader(soundType_ != 0, out);
        PutStreamMap(soundType_, out);
    }
    std::size_t offset = 0;
    // Runs at least once, so an empty access unit still yields a packet with its PTS. A unit of
    // 100000 bytes becomes packets of 65527 and 34473, and only the first carries the PTS, which
    // marks where the frame begins.
    do {
        const std::size_t chunk = std::min(kMaxPesPayload, size - offset);
        PutPes(kVideoStreamId, accessUnit + offset, chunk, offset == 0, pts, out);
        offset += chunk;
    } while (offset < size);
}

void PsMuxer::MuxSound(const uint8_t* coded, std::size_t size, int64_t pts,
                       std::vector<uint8_t>* out) const {
    PutPackHeader(std::max<int64_t>(0, pts - 3600), out);
    PutPes(kSoundStreamId, coded, std::min(size, kMaxPesPayload), true, pts, out);
}

// G.711 as ITU-T describes it: the sign, a three-bit segment and four bits of mantissa.
uint8_t PsMuxer::ALaw(int16_t sample) {
    // Adding one before negating maps -1 to 0 and -32768 to 32767, so both signs share the range 0
    // to 32767.
    int magnitude = sample >= 0 ? sample : -(sample + 1);
    const uint8_t sign = sample >= 0 ? 0x80 : 0x00;
    magnitude >>= 3;  // 13 bits
    int segment = 0;
    // Each step doubles the bound: 1000 shifts to 125, which is above 31 and 63 but not 127, so it
    // falls in segment 2. Its mantissa is 15, and 0xAF with alternate bits flipped gives 0xFA.
    for (int bound = 0x1F; magnitude > bound && segment < 7; bound = (bound << 1) | 1) ++segment;
    const int mantissa = segment == 0 ? magnitude >> 1 : (magnitude >> segment) & 0x0F;
    return static_cast<uint8_t>((sign | (segment << 4) | mantissa) ^ 0x55);
}

uint8_t PsMuxer::MuLaw(int16_t sample) {
    constexpr int kBias = 0x84;
    constexpr int kClip = 32635;
    const uint8_t sign = sample < 0 ? 0x80 : 0x00;
    // The clip keeps the biased value within 15 bits, 32635 + 132 = 32767, and the bias makes sure
    // that bit 7 or a higher one is set for the search below.
    int magnitude = std::min(sample < 0 ? -static_cast<int>(sample) : sample, kClip) + kBias;
    int segment = 7;
    // The highest set bit picks the segment: 1000 becomes 1132, whose top bit 0x400 gives segment
    // 3 and mantissa 1, so the inverted byte is 0xCE.
    for (int mask = 0x4000; (magnitude & mask) == 0 && segment > 0; mask >>= 1) --segment;
    const int mantissa = (magnitude >> (segment + 3)) & 0x0F;
    return static_cast<uint8_t>(~(sign | (segment << 4) | mantissa));
}

// Bytes before the first delimiter are dropped, and a stream without delimiters gives an empty
// list. Each unit runs up to the next delimiter, the last one to the end of the stream.
std::vector<std::vector<uint8_t>> PsMuxer::SplitAccessUnits(const std::vector<uint8_t>& stream) {
    std::vector<std::vector<uint8_t>> units;
    std::size_t unitStart = std::string::npos;
    for (std::size_t code = FindStartCode(stream, 0); code < stream.size();
         code = FindStartCode(stream, code + 3)) {
        if (code + 3 >= stream.size() || (stream[code + 3] & 0x1F) != 9) {
            continue;
        }
        // A four-byte start code owns the zero before it.
        const std::size_t begin = code > 0 && stream[code - 1] == 0 ? code - 1 : code;
        if (unitStart != std::string::npos) {
            units.emplace_back(stream.begin() + unitStart, stream.begin() + begin);
        }
        unitStart = begin;
    }
    if (unitStart != std::string::npos) {
        units.emplace_back(stream.begin() + unitStart, stream.end());
    }
    return units;
}

namespace {

constexpr uint64_t kTimestampWrap = uint64_t{1} << 33;

// A 33-bit PTS or DTS in its five bytes (marker bits kept).
void ShiftStamp(uint8_t* b, int64_t offset) {
    const uint64_t value = (static_cast<uint64_t>(b[0] & 0x0E) << 29) |
                           (static_cast<uint64_t>(b[1]) << 22) |
                           (static_cast<uint64_t>(b[2] & 0xFE) << 14) |
                           (static_cast<uint64_t>(b[3]) << 7) | (static_cast<uint64_t>(b[4]) >> 1);
    // A negative offset works too: the unsigned sum wraps at 2^64, a multiple of 2^33, so the
    // remainder stays right. At the top of the range, 8589932792 moved on by 3600 becomes 1800.
    const uint64_t v = (value + static_cast<uint64_t>(offset)) % kTimestampWrap;
    b[0] = static_cast<uint8_t>((b[0] & 0xF1) | ((v >> 29) & 0x0E));
    b[1] = static_cast<uint8_t>(v >> 22);
    b[2] = static_cast<uint8_t>((b[2] & 0x01) | ((v >> 14) & 0xFE));
    b[3] = static_cast<uint8_t>(v >> 7);
    b[4] = static_cast<uint8_t>((b[4] & 0x01) | ((v << 1) & 0xFE));
}

// The system clock reference base of an MPEG-2 pack header (bytes 4 to 8; extension kept).
void ShiftScr(uint8_t* b, int64_t offset) {
    const uint64_t value = (static_cast<uint64_t>(b[0] & 0x38) << 27) |
                           (static_cast<uint64_t>(b[0] & 0x03) << 28) |
                           (static_cast<uint64_t>(b[1]) << 20) |
                           (static_cast<uint64_t>(b[2] & 0xF8) << 12) |
                           (static_cast<uint64_t>(b[2] & 0x03) << 13) |
                           (static_cast<uint64_t>(b[3]) << 5) | (static_cast<uint64_t>(b[4]) >> 3);
    const uint64_t v = (value + static_cast<uint64_t>(offset)) % kTimestampWrap;
    b[0] = static_cast<uint8_t>((b[0] & 0xC4) | ((v >> 27) & 0x38) | ((v >> 28) & 0x03));
    b[1] = static_cast<uint8_t>(v >> 20);
    b[2] = static_cast<uint8_t>((b[2] & 0x04) | ((v >> 12) & 0xF8) | ((v >> 13) & 0x03));
    b[3] = static_cast<uint8_t>(v >> 5);
    b[4] = static_cast<uint8_t>((b[4] & 0x07) | ((v << 3) & 0xF8));
}

}  // namespace

void PsMuxer::ShiftTimestamps(uint8_t* data, std::size_t size, int64_t offset) {
    std::size_t at = 0;
    while (at + 6 <= size && data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1) {
        const uint8_t id = data[at + 3];
        if (id == 0xBA) {
            // MPEG-2 packs only; an MPEG-1 pack is left alone with the rest.
            if (at + 14 > size || (data[at + 4] & 0xC0) != 0x40) return;
            ShiftScr(data + at + 4, offset);
            at += 14 + (data[at + 13] & 0x07);
            continue;
        }
        // Ids below 0xBB, such as the program end code 0xB9, have no length field to step over.
        if (id < 0xBB) return;
        const std::size_t end = at + 6 + ((std::size_t{data[at + 4]} << 8) | data[at + 5]);
        // A packet that runs past the buffer is not touched, though times before it have been
        // moved already.
        if (end > size) return;
        const bool media = id == 0xBD || (id >= 0xC0 && id <= 0xEF);
        if (media && at + 9 <= end && (data[at + 6] & 0xC0) == 0x80) {
            // Two flag bits: 2 means a PTS alone, 3 a PTS followed by a DTS five bytes on.
            const uint8_t flags = data[at + 7] >> 6;
            if ((flags & 0x02) != 0 && at + 14 <= end) ShiftStamp(data + at + 9, offset);
            if (flags == 0x03 && at + 19 <= end) ShiftStamp(data + at + 14, offset);
        }
        at = end;
    }
}

// Looks for NAL type 5 alone, so a unit with just a parameter set is no key frame here, though
// PsFile marks such a frame as key.
bool PsMuxer::IsKeyFrame(const std::vector<uint8_t>& accessUnit) {
    for (std::size_t code = FindStartCode(accessUnit, 0); code + 3 < accessUnit.size();
         code = FindStartCode(accessUnit, code + 3)) {
        if ((accessUnit[code + 3] & 0x1F) == 5) {
            return true;
        }
    }
    return false;
}

}  // namespace kvtest
