#include "Testing/Platform/PsMuxer.h"

#include <algorithm>
#include <string>

namespace kvtest {
namespace {

constexpr uint32_t kMuxRate = 6106;  // 50-byte units per second, about 2.4 Mbit/s
constexpr uint8_t kVideoStreamId = 0xE0;
constexpr uint8_t kH264StreamType = 0x1B;
// A PES packet's length field counts 16 bits; its header takes 3 bytes plus the PTS.
constexpr std::size_t kMaxPesPayload = 0xFFFF - 3 - 5;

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

void PutSystemHeader(std::vector<uint8_t>* out) {
    const uint8_t header[] = {
        0x00,
        0x00,
        0x01,
        0xBB,
        0x00,
        0x09,
        static_cast<uint8_t>(0x80 | ((kMuxRate >> 15) & 0x7F)),
        static_cast<uint8_t>(kMuxRate >> 7),
        static_cast<uint8_t>(((kMuxRate << 1) & 0xFE) | 0x01),
        0x00,  // no audio stream
        0xE1,  // audio and video locked, one video stream
        0xFF,
        kVideoStreamId,
        0xE2,
        0x00,  // buffer bound 512 x 1024 bytes
    };
    out->insert(out->end(), std::begin(header), std::end(header));
}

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

void PutStreamMap(std::vector<uint8_t>* out) {
    uint8_t map[] = {
        0x00,
        0x00,
        0x01,
        0xBC,
        0x00,
        0x0E,
        0xE0,
        0xFF,  // current map, version 0
        0x00,
        0x00,  // no program stream info
        0x00,
        0x04,  // one elementary stream entry
        kH264StreamType,
        kVideoStreamId,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,
        0x00,  // CRC
    };
    const uint32_t crc = Crc32Mpeg(map, sizeof(map) - 4);
    map[16] = static_cast<uint8_t>(crc >> 24);
    map[17] = static_cast<uint8_t>(crc >> 16);
    map[18] = static_cast<uint8_t>(crc >> 8);
    map[19] = static_cast<uint8_t>(crc);
    out->insert(out->end(), std::begin(map), std::end(map));
}

void PutPes(const uint8_t* data, std::size_t size, bool withPts, int64_t pts,
            std::vector<uint8_t>* out) {
    const std::size_t headerData = withPts ? 5 : 0;
    const std::size_t length = 3 + headerData + size;
    const uint8_t header[] = {
        0x00,
        0x00,
        0x01,
        kVideoStreamId,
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
    if (key) {
        PutSystemHeader(out);
        PutStreamMap(out);
    }
    std::size_t offset = 0;
    do {
        const std::size_t chunk = std::min(kMaxPesPayload, size - offset);
        PutPes(accessUnit + offset, chunk, offset == 0, pts, out);
        offset += chunk;
    } while (offset < size);
}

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
        if (id < 0xBB) return;
        const std::size_t end = at + 6 + ((std::size_t{data[at + 4]} << 8) | data[at + 5]);
        if (end > size) return;
        const bool media = id == 0xBD || (id >= 0xC0 && id <= 0xEF);
        if (media && at + 9 <= end && (data[at + 6] & 0xC0) == 0x80) {
            const uint8_t flags = data[at + 7] >> 6;
            if ((flags & 0x02) != 0 && at + 14 <= end) ShiftStamp(data + at + 9, offset);
            if (flags == 0x03 && at + 19 <= end) ShiftStamp(data + at + 14, offset);
        }
        at = end;
    }
}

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
