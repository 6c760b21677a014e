/*
 * Cuts the PTZCmd text out of the body, decodes its eight bytes, and fills the result only after
 * the length, digits, lead byte and check byte have all passed.
 */
#include "Testing/Platform/PtzCmdText.h"

#include <cctype>
#include <cstdlib>

namespace kvtest {

namespace {

constexpr int kLeadByte = 0xA5;
constexpr size_t kHexChars = 16;

// The digits are tested first because strtol would also take a sign or a space. Both characters
// must exist, which the caller's length check ensures.
bool HexByte(const std::string& text, size_t at, int* value) {
    if (!std::isxdigit(static_cast<unsigned char>(text[at])) ||
        !std::isxdigit(static_cast<unsigned char>(text[at + 1])))
        return false;
    *value = static_cast<int>(std::strtol(text.substr(at, 2).c_str(), nullptr, 16));
    return true;
}

}  // namespace

bool ReadPtzCmd(const std::string& body, PtzInstruction* out) {
    const std::string open = "<PTZCmd>";
    const size_t start = body.find(open);
    if (start == std::string::npos) return false;
    const size_t end = body.find("</PTZCmd>", start);
    if (end == std::string::npos) return false;
    const std::string text = body.substr(start + open.size(), end - start - open.size());
    if (text.size() != kHexChars) return false;
    int bytes[8];
    for (size_t i = 0; i < 8; ++i)
        if (!HexByte(text, i * 2, &bytes[i])) return false;
    int sum = 0;
    // A5 0F 01 08 00 20 00 add up to 0xDD, so the eighth byte must be DD.
    for (int i = 0; i < 7; ++i) sum += bytes[i];
    if (bytes[0] != kLeadByte || (sum & 0xFF) != bytes[7]) return false;
    out->instruction = bytes[3];
    out->data1 = bytes[4];
    out->data2 = bytes[5];
    out->data3 = bytes[6] >> 4;
    return true;
}

}  // namespace kvtest
