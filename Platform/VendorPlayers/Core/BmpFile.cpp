/*
 * Builds a bottom-up 24-bit BMP in memory and writes byte blocks to disk; the two functions share
 * no state.
 */
#include "Platform/VendorPlayers/Core/BmpFile.h"

#include <cstdio>
#include <cstring>

#include "Platform/Win/CodePage.h"

namespace vpcore {
namespace {

void Put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp24(const uint8_t* bgr, int width, int height, int stride) {
    // Rounds up to a multiple of four: width 5 needs 15 bytes, and (15 + 3) & ~3 gives 16.
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    const size_t imageBytes = rowBytes * height;
    std::vector<uint8_t> file(kBmpHeadSize + imageBytes, 0);
    uint8_t* h = file.data();
    h[0] = 'B';
    h[1] = 'M';
    Put32(h + 2, static_cast<uint32_t>(file.size()));
    Put32(h + 10, kBmpHeadSize);
    Put32(h + 14, 40);  // the info head
    Put32(h + 18, static_cast<uint32_t>(width));
    Put32(h + 22, static_cast<uint32_t>(height));
    Put16(h + 26, 1);
    Put16(h + 28, 24);
    Put32(h + 34, static_cast<uint32_t>(imageBytes));
    for (int y = 0; y < height; ++y) {
        // Source row 0 goes to the last file row. Only width * 3 bytes are copied, so the padding
        // keeps the zeros the vector was filled with.
        std::memcpy(h + kBmpHeadSize + rowBytes * (height - 1 - y),
                    bgr + static_cast<size_t>(y) * stride, static_cast<size_t>(width) * 3);
    }
    return file;
}

bool WriteFileBytes(const char* path, const std::vector<uint8_t>& bytes) {
    std::string utf8;
    if (path == nullptr || !kvwin::AnsiToUtf8(path, utf8)) return false;
    FILE* file = std::fopen(utf8.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose runs first, so the file is closed after a short write too; its result counts because
    // buffered bytes may fail only then.
    return std::fclose(file) == 0 && written;
}

}  // namespace vpcore
