/*
 * Turns the bytes of an uncompressed BMP into an upright QImage, and loads a file whole into
 * memory. DecodeBmp first has ReadLayout check the headers against the byte count, then fetches a
 * colour table for up to 8 bits or channel masks for deeper pixels, and last converts row by row.
 * The little-endian readers and the pixel loop check no bounds themselves, so they depend on the
 * checks made before them.
 */
#include "plugins/Common/BmpPicture.h"

#include <QImage>
#include <cstring>
#include <fstream>
#include <vector>

#include "Platform/Win/Paths.h"

namespace plugincommon {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderMin = 40;  // BITMAPINFOHEADER; later headers extend it
constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;
// Beyond any camera picture (8K is 33.2 million pixels); keeps a forged size from asking for
// gigabytes.
constexpr int64_t kMaxSide = 16384;
constexpr int64_t kMaxPixels = int64_t{1} << 25;

uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) |
                                 static_cast<uint8_t>(b[at + 1]) << 8);
}

// One colour of a masked pixel, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;

    // For the mask 0x7C00 the loop ends at shift 10 and max becomes 31, so Of turns a stored 16
    // into 16 * 255 / 31 = 131 and a stored 31 into 255. A zero mask returns early because the
    // loop would find no set bit to stop at; max stays 0 and Of gives 0.
    explicit Channel(uint32_t m) : mask(m) {
        if (mask == 0) return;
        while (((mask >> shift) & 1u) == 0) ++shift;
        max = mask >> shift;
    }
    int Of(uint32_t pixel) const {
        if (max == 0) return 0;
        return static_cast<int>(((pixel & mask) >> shift) * 255u / max);
    }
};

struct Layout {
    int64_t width = 0, rows = 0;
    bool topDown = false;
    uint16_t bits = 0;
    uint32_t compression = 0;
    size_t stride = 0;
    size_t pixels = 0;  // offset of the first stored row
};

bool ReadLayout(const std::string& b, Layout& l) {
    // These 54 bytes hold every fixed header field read here and in ReadTable, and with them
    // present the subtraction in the infoSize check cannot wrap.
    if (b.size() < kFileHeaderSize + kInfoHeaderMin || b[0] != 'B' || b[1] != 'M') return false;
    const uint32_t infoSize = U32(b, 14);
    if (infoSize < kInfoHeaderMin || infoSize > b.size() - kFileHeaderSize) return false;
    const int32_t width = static_cast<int32_t>(U32(b, 18));
    const int32_t height = static_cast<int32_t>(U32(b, 22));
    l.bits = U16(b, 28);
    l.compression = U32(b, 30);
    if (width <= 0 || height == 0 || height == INT32_MIN) return false;
    l.width = width;
    l.rows = height < 0 ? -static_cast<int64_t>(height) : height;
    l.topDown = height < 0;
    if (l.width > kMaxSide || l.rows > kMaxSide || l.width * l.rows > kMaxPixels) return false;
    // Rows are padded to whole groups of 4 bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31)
    // / 32 * 4 gives 16 bytes.
    l.stride = static_cast<size_t>((l.width * l.bits + 31) / 32 * 4);
    l.pixels = U32(b, 10);
    const bool masked = l.compression == kBitFields && (l.bits == 16 || l.bits == 32);
    const bool plain = l.compression == kRgb && (l.bits == 1 || l.bits == 4 || l.bits == 8 ||
                                                 l.bits == 16 || l.bits == 24 || l.bits == 32);
    if (!masked && !plain) return false;
    // The rows follow the headers and every one lies inside the file.
    return l.pixels >= kFileHeaderSize + infoSize && l.pixels <= b.size() &&
           l.stride * static_cast<size_t>(l.rows) <= b.size() - l.pixels;
}

bool ReadTable(const std::string& b, const Layout& l, std::vector<QRgb>& table) {
    const size_t at = kFileHeaderSize + U32(b, 14);
    uint32_t count = U32(b, 46);
    // A stored count of 0 means a full table, 256 entries at 8 bits. A count beyond what the pixel
    // bits can address is cut to that same size.
    if (count == 0 || count > (1u << l.bits)) count = 1u << l.bits;
    // The table has to end by the start of the pixel data, an offset ReadLayout found to be within
    // the file, so the loop stays inside the bytes.
    if (at + static_cast<size_t>(count) * 4 > l.pixels) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t e = at + i * 4;
        table.push_back(qRgb(static_cast<uint8_t>(b[e + 2]), static_cast<uint8_t>(b[e + 1]),
                             static_cast<uint8_t>(b[e])));
    }
    return true;
}

bool ReadMasks(const std::string& b, const Layout& l, uint32_t masks[3]) {
    if (l.compression != kBitFields) {
        const bool wide = l.bits == 32;
        // Without stored masks, 16 bits are taken as 5-5-5 and 32 bits as 8-8-8 with the top byte
        // ignored. 24 bits also gets the 5-5-5 set, which the pixel loop does not use.
        masks[0] = wide ? 0xFF0000u : 0x7C00u;
        masks[1] = wide ? 0x00FF00u : 0x03E0u;
        masks[2] = wide ? 0x0000FFu : 0x001Fu;
        return true;
    }
    // Inside a longer header, or just after the short one.
    const size_t at = kFileHeaderSize + kInfoHeaderMin;
    if (at + 12 > l.pixels) return false;
    for (int i = 0; i < 3; ++i) masks[i] = U32(b, at + 4 * static_cast<size_t>(i));
    return true;
}

}  // namespace

bool DecodeBmp(const std::string& b, QImage& picture, BmpSize& size) {
    Layout l;
    if (!ReadLayout(b, l)) return false;
    std::vector<QRgb> table;
    uint32_t masks[3] = {};
    if (l.bits <= 8 ? !ReadTable(b, l, table) : !ReadMasks(b, l, masks)) return false;
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    QImage out(static_cast<int>(l.width), static_cast<int>(l.rows), QImage::Format_RGB32);
    if (out.isNull()) return false;
    for (int64_t r = 0; r < l.rows; ++r) {
        const int64_t y = l.topDown ? r : l.rows - 1 - r;
        const char* row = b.data() + l.pixels + static_cast<size_t>(r) * l.stride;
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(static_cast<int>(y)));
        for (int64_t x = 0; x < l.width; ++x) {
            const auto* p = reinterpret_cast<const uint8_t*>(row);
            if (l.bits == 24) {
                const uint8_t* px = p + x * 3;
                line[x] = qRgb(px[2], px[1], px[0]);
            } else if (l.bits > 8) {
                const uint32_t v = l.bits == 16 ? uint32_t(p[x * 2] | p[x * 2 + 1] << 8)
                                                : uint32_t(p[x * 4]) | uint32_t(p[x * 4 + 1]) << 8 |
                                                      uint32_t(p[x * 4 + 2]) << 16 |
                                                      uint32_t(p[x * 4 + 3]) << 24;
                line[x] = qRgb(red.Of(v), green.Of(v), blue.Of(v));
            } else {
                const int64_t bit = x * l.bits;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 1 gives bit = 4 and
                // a shift of 8 - 4 - 4 = 0, the low half of byte 0.
                const unsigned index = (p[bit / 8] >> (8 - l.bits - bit % 8)) & ((1u << l.bits) - 1);
                // An index beyond a short table is black, as an empty table entry.
                line[x] = index < table.size() ? table[index] : qRgb(0, 0, 0);
            }
        }
    }
    picture = out;
    size.width = static_cast<int32_t>(l.width);
    // Read again from the header because l.rows has lost the sign that marks a top-down picture.
    size.height = static_cast<int32_t>(U32(b, 22));
    return true;
}

bool ReadWholeFile(const std::string& gbkPath, std::string& bytes, int64_t maxBytes) {
    std::string path;
    if (!kvwin::AnsiFileSystemPath(gbkPath.c_str(), path)) return false;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // The stream was opened at its end, so the position is the file's length and the limit applies
    // before any memory is taken.
    const std::streamoff length = in.tellg();
    if (length < 0 || length > maxBytes) return false;
    std::string all(static_cast<size_t>(length), '\0');
    in.seekg(0);
    if (!in.read(&all[0], length) || in.gcount() != length) return false;
    // Swapped in only after a complete read, so a failure leaves the caller's bytes as they were.
    bytes.swap(all);
    return true;
}

}  // namespace plugincommon
