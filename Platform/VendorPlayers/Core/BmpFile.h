#pragma once
// Still pictures as 24-bit BMP files, the form every vendor's capture writes.
#include <cstdint>
#include <string>
#include <vector>

namespace vpcore {

constexpr int kBmpHeadSize = 54;

// Rows of blue, green, red bytes, top row first; the file stores them bottom-up, each row
// padded to four bytes.
std::vector<uint8_t> EncodeBmp24(const uint8_t* bgr, int width, int height, int stride);

// path is GBK; false when it is not valid GBK or the file cannot be written.
bool WriteFileBytes(const char* path, const std::vector<uint8_t>& bytes);

}  // namespace vpcore
