/*
 * Joins the four parts of a device code into one fixed-width text and cuts such a text apart
 * again. The text has no separators, so the part lengths alone fix the positions, and both
 * functions check lengths before they change their output.
 */
#include "Signalling/Codec/DeviceCode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kCenterLength = 8;
constexpr size_t kIndustryLength = 2;
constexpr size_t kTypeLength = 3;
constexpr size_t kSerialLength = 7;
// 8 + 2 + 3 + 7 = 20 characters.
constexpr size_t kCodeLength = kCenterLength + kIndustryLength + kTypeLength + kSerialLength;

template <size_t N>
bool HasLength(const char (&text)[N], size_t length) {
    // The search stops at the array's end, so an unterminated array counts as N, one more than the
    // length wanted here, and is refused.
    return strnlen(text, N) == length;
}

}  // namespace

bool ComposeDeviceCode(const DeviceCode& parts, std::string& code) {
    if (!HasLength(parts.CenterCode, kCenterLength)) return false;
    if (!HasLength(parts.IndustryCode, kIndustryLength)) return false;
    // Wide enough for any int, so the length test below sees the whole text.
    char type[16];
    const int written = std::snprintf(type, sizeof(type), "%d", static_cast<int>(parts.TypeCode));
    // A type code of 131 gives three characters and passes; 99 gives two and 1000 gives four, and
    // both are refused.
    if (written != static_cast<int>(kTypeLength)) return false;
    if (!HasLength(parts.SerialNo, kSerialLength)) return false;

    std::string joined;
    joined.reserve(kCodeLength);
    joined.append(parts.CenterCode, kCenterLength);
    joined.append(parts.IndustryCode, kIndustryLength);
    joined.append(type, kTypeLength);
    joined.append(parts.SerialNo, kSerialLength);
    code = joined;
    return true;
}

bool SplitDeviceCode(const char* code, DeviceCode& parts) {
    // Looking at 21 characters at most is enough to tell a text of 20 from a longer one.
    if (code == nullptr || strnlen(code, kCodeLength + 1) != kCodeLength) return false;
    const char* cursor = code;
    std::memcpy(parts.CenterCode, cursor, kCenterLength);
    parts.CenterCode[kCenterLength] = '\0';
    cursor += kCenterLength;
    std::memcpy(parts.IndustryCode, cursor, kIndustryLength);
    parts.IndustryCode[kIndustryLength] = '\0';
    cursor += kIndustryLength;
    // The three characters need their own terminated copy, because atoi on the full text would run
    // on into the digits of the serial number.
    char type[kTypeLength + 1] = {};
    std::memcpy(type, cursor, kTypeLength);
    parts.TypeCode = std::atoi(type);
    cursor += kTypeLength;
    std::memcpy(parts.SerialNo, cursor, kSerialLength);
    parts.SerialNo[kSerialLength] = '\0';
    return true;
}
