// libFuzzer target for the vendor players' deframer: a stream fed whole and the same stream
// fed in pieces give the same output.
// Input: a byte for the frame limit, a byte for the junk limit, a byte for the piece sizes,
// then the stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Platform/VendorPlayers/Core/StreamDeframer.h"

namespace {

constexpr size_t kHeader = 3;

// Small limits, so that short inputs reach them.
struct Limits {
    size_t frame;
    size_t junk;
};

void TakeAll(vpcore::StreamDeframer& deframer, size_t chunk, std::vector<uint8_t>& out) {
    std::vector<uint8_t> buffer(chunk);
    for (size_t n; (n = deframer.Take(buffer.data(), buffer.size())) > 0;)
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
}

std::vector<uint8_t> Whole(const uint8_t* data, size_t size, Limits limits, bool* dhav) {
    vpcore::StreamDeframer deframer(limits.frame, limits.junk);
    deframer.Feed(data, size);
    std::vector<uint8_t> out;
    TakeAll(deframer, 1 << 16, out);
    *dhav = deframer.IsDhav();
    return out;
}

// Piece sizes from 1 to 64 in a row that the seed picks; what is ready is taken in between,
// a little at a time.
std::vector<uint8_t> InPieces(const uint8_t* data, size_t size, Limits limits, uint8_t seed,
                              bool* dhav) {
    vpcore::StreamDeframer deframer(limits.frame, limits.junk);
    std::vector<uint8_t> out;
    uint32_t state = seed + 1u;
    for (size_t at = 0; at < size;) {
        state = state * 1103515245u + 12345u;
        const size_t piece = std::min<size_t>(size - at, 1 + (state >> 16) % 64);
        deframer.Feed(data + at, piece);
        at += piece;
        TakeAll(deframer, 1 + (state >> 24) % 32, out);
    }
    *dhav = deframer.IsDhav();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    const Limits limits{48 + static_cast<size_t>(data[0]) * 8,
                        1 + static_cast<size_t>(data[1]) * 4};
    const uint8_t seed = data[2];
    data += kHeader;
    size -= kHeader;
    bool wholeDhav = false;
    bool piecesDhav = false;
    const std::vector<uint8_t> whole = Whole(data, size, limits, &wholeDhav);
    const std::vector<uint8_t> pieces = InPieces(data, size, limits, seed, &piecesDhav);
    if (whole != pieces || wholeDhav != piecesDhav) std::abort();
    // Unwrapping only removes bytes.
    if (whole.size() > size) std::abort();
    return 0;
}
