#pragma once
// Still pictures as 24-bit BMP files: rows bottom-up, blue, green, red, padded to 4 bytes.
#include <cstdint>
#include <cstdio>

namespace bmp {

constexpr int kHeadersBytes = 54;

// Bytes of one padded row and of the whole image.
int RowBytes(int width);
int ImageBytes(int width, int height);

// rows: height rows of width x 3 bytes (blue, green, red) from the top, stride apart.
bool WriteBmp24(std::FILE* file, const uint8_t* rows, int stride, int width, int height);

}  // namespace bmp
