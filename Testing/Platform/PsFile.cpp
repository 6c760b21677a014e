/*
 * Cuts an MPEG program stream into timed frames by finding each pack start code, reading the video
 * packets of the pack and grouping the packs by presentation time. FromBytes drives the work:
 * NextPack gives the bounds, ReadPack reports the PTS and key mark, and whole packs are copied
 * into the frame being built. The interval and duration come last, since they need the finished
 * frame list.
 */
#include "Testing/Platform/PsFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace kvtest {
namespace {

constexpr uint8_t kPackStart = 0xBA;
constexpr uint8_t kProgramEnd = 0xB9;

// Asks for four bytes, not three, so that callers can read the id at p + 3 without another check.
bool IsStartCode(const std::vector<uint8_t>& b, std::size_t p) {
    return p + 4 <= b.size() && b[p] == 0 && b[p + 1] == 0 && b[p + 2] == 1;
}

std::size_t NextPack(const std::vector<uint8_t>& b, std::size_t from) {
    for (std::size_t p = from; p + 4 <= b.size(); ++p) {
        if (IsStartCode(b, p) && b[p + 3] == kPackStart) {
            return p;
        }
    }
    return b.size();
}

// Bytes of the pack header at p: 14 plus stuffing for MPEG-2, 12 for MPEG-1; 0 when damaged.
std::size_t PackHeaderSize(const std::vector<uint8_t>& b, std::size_t p) {
    if (p + 14 <= b.size() && (b[p + 4] & 0xC0) == 0x40) {
        return 14 + (b[p + 13] & 0x07);
    }
    if (p + 12 <= b.size() && (b[p + 4] & 0xF0) == 0x20) {
        return 12;
    }
    // With 0, ReadPack starts on the pack's own start code and its loop ends at once, so the pack
    // is kept as data but gives no PTS or key mark.
    return 0;
}

// The low five bits of the byte after a start code are the H.264 NAL type: 0x65 gives 5, an IDR
// slice, and 0x67 gives 7, a sequence parameter set.
bool HasKeyNal(const uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i + 3 < size; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            const int type = data[i + 3] & 0x1F;
            if (type == 5 || type == 7) {
                return true;
            }
        }
    }
    return false;
}

struct PackInfo {
    bool hasPts = false;
    int64_t pts = 0;
    bool key = false;
};

// Walks the packets of one pack [begin, end) and notes the first video PTS.
PackInfo ReadPack(const std::vector<uint8_t>& b, std::size_t begin, std::size_t end) {
    PackInfo info;
    std::size_t p = begin + PackHeaderSize(b, begin);
    while (p + 6 <= end && IsStartCode(b, p) && b[p + 3] != kPackStart) {
        const uint8_t id = b[p + 3];
        if (id == kProgramEnd) {
            break;
        }
        const std::size_t size = 6 + (static_cast<std::size_t>(b[p + 4]) << 8 | b[p + 5]);
        // A length that runs past the pack is cut here for reading; p still moves by the full
        // size, which ends the loop.
        const std::size_t packetEnd = std::min(p + size, end);
        const bool video = (id & 0xF0) == 0xE0;
        if (video && p + 9 <= packetEnd && (b[p + 6] & 0xC0) == 0x80) {
            const std::size_t payload = p + 9 + b[p + 8];
            if (!info.hasPts && (b[p + 7] & 0x80) && p + 14 <= packetEnd) {
                info.hasPts = true;
                // The 33 bits lie in pieces of 3, 8, 7, 8 and 7 around marker bits: 21 00 01 1C 21
                // gives 28 * 128 + 16 = 3600.
                info.pts = (static_cast<int64_t>(b[p + 9] >> 1) & 0x07) << 30 |
                           static_cast<int64_t>(b[p + 10]) << 22 |
                           static_cast<int64_t>(b[p + 11] >> 1) << 15 |
                           static_cast<int64_t>(b[p + 12]) << 7 | (b[p + 13] >> 1);
            }
            if (payload < packetEnd && HasKeyNal(&b[payload], packetEnd - payload)) {
                info.key = true;
            }
        }
        p += size;
    }
    return info;
}

}  // namespace

std::shared_ptr<const PsFile> PsFile::Load(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = "cannot read " + path;
        return nullptr;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    return FromBytes(bytes, error);
}

std::shared_ptr<const PsFile> PsFile::FromBytes(const std::vector<uint8_t>& bytes,
                                                std::string* error) {
    auto ps = std::make_shared<PsFile>();
    PsFrame current;
    bool currentHasPts = false;
    for (std::size_t pack = NextPack(bytes, 0); pack < bytes.size();) {
        const std::size_t next = NextPack(bytes, pack + 4);
        const PackInfo info = ReadPack(bytes, pack, next);
        // A frame closes only when another PTS arrives, so packs without one join the frame before
        // them, and packs ahead of the first PTS join the first frame.
        if (info.hasPts && currentHasPts) {
            ps->frames_.push_back(std::move(current));
            current = PsFrame();
            currentHasPts = false;
        }
        if (info.hasPts) {
            current.pts = info.pts;
            currentHasPts = true;
        }
        current.key = current.key || info.key;
        current.data.insert(current.data.end(), bytes.begin() + pack, bytes.begin() + next);
        pack = next;
    }
    if (!current.data.empty()) {
        ps->frames_.push_back(std::move(current));
    }
    if (ps->frames_.empty()) {
        *error = "no MPEG program stream pack found";
        return nullptr;
    }
    const auto& frames = ps->frames_;
    if (frames.size() > 1 && frames.back().pts > frames.front().pts) {
        // Averages over the gaps, not the frames: PTS 0, 3600 and 7200 give 7200 / 2 = 3600, and a
        // duration of 10800. A single frame, or a last PTS not above the first, keeps the default
        // interval.
        ps->interval_ =
            (frames.back().pts - frames.front().pts) / static_cast<int64_t>(frames.size() - 1);
    }
    ps->duration_ = frames.back().pts - frames.front().pts + ps->interval_;
    return ps;
}

}  // namespace kvtest
