/*
 * Writes a picture as an uncompressed 24-bit BMP into a file the caller opened and still owns. The
 * headers are built in memory in little-endian order and written in one piece, then the rows
 * follow from last to first. The same size helpers fill the header fields and size the row buffer,
 * so declared and written lengths agree.
 */
#include "Players/Vidra/BmpWriter.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bmp {
namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr int kPixelsPerMetre = 100;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

// Rounds the row's bits up to whole 32-bit words: width 5 is 120 bits, (120 + 31) / 32 = 4 words,
// so 16 bytes for 15 of pixels.
int RowBytes(int width) { return (width * 24 + 31) / 32 * 4; }

int ImageBytes(int width, int height) { return height * RowBytes(width); }

bool WriteBmp24(std::FILE* file, const uint8_t* rows, int stride, int width, int height) {
    const uint32_t image = static_cast<uint32_t>(ImageBytes(width, height));
    std::vector<uint8_t> header;
    header.reserve(kHeadersBytes);
    Put16(header, 0x4D42);  // "BM"
    Put32(header, kHeadersBytes + image);
    Put16(header, 0);
    Put16(header, 0);
    Put32(header, kHeadersBytes);
    Put32(header, kInfoHeaderBytes);
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));  // positive: rows run bottom-up
    Put16(header, 1);
    Put16(header, 24);
    Put32(header, 0);  // no compression
    Put32(header, image);
    Put32(header, kPixelsPerMetre);
    Put32(header, kPixelsPerMetre);
    Put32(header, 0);
    Put32(header, 0);
    static_assert(kFileHeaderBytes + kInfoHeaderBytes == kHeadersBytes, "BMP header size");
    if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) return false;

    // Zeroed once; each copy below overwrites only the pixel bytes, so the padding stays zero.
    std::vector<uint8_t> row(static_cast<size_t>(RowBytes(width)), 0);
    const size_t pixels = static_cast<size_t>(width) * 3;
    for (int y = height - 1; y >= 0; --y) {
        std::copy(rows + static_cast<ptrdiff_t>(y) * stride,
                  rows + static_cast<ptrdiff_t>(y) * stride + pixels, row.begin());
        if (std::fwrite(row.data(), 1, row.size(), file) != row.size()) return false;
    }
    return true;
}

}  // namespace bmp
