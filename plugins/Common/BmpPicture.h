#pragma once
// The picture of a Windows bitmap file (the snapshots the players write), read only after its
// headers were checked against the file's own length: a short or damaged file gives no
// picture rather than a read beyond its end.
#include <cstdint>
#include <string>

class QImage;

namespace plugincommon {

// The file's sizes as its information header states them.
struct BmpSize {
    int32_t width = 0;
    int32_t height = 0;  // negative for a picture stored top-down
};

// Uncompressed pictures of 1, 4 or 8 bits with a colour table, 16 or 32 bits with or without
// colour masks, and 24 bits, stored bottom-up or top-down. The picture comes out upright.
// False, with picture and size untouched, for anything else.
bool DecodeBmp(const std::string& bytes, QImage& picture, BmpSize& size);

// The whole file, when it is at most maxBytes long and can be read to its end.
bool ReadWholeFile(const std::string& gbkPath, std::string& bytes, int64_t maxBytes);

}  // namespace plugincommon
