/*
 * Builds the text that asks for an SSRC and finds it again in a received datagram. The reader goes
 * stage by stage and returns at the first that fails, so the fields already set tell how far the
 * text matched.
 */
#include "Transport/Flumen/RtpHello.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "Platform/Win/DebugOutput.h"

namespace {

constexpr char kTag[] = "{SSRC:NOVU}///";
constexpr size_t kTagLength = sizeof(kTag) - 1;
constexpr char kClose[] = "///";

// As atoi reads it (leading blanks, a sign, digits), held within an int.
int ReadNumber(const std::string& text) {
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // strtoll stops at the 64-bit limits, so a number of any length still ends here: 3000000000
    // becomes 2147483647.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

std::string MakeHelloText(int ssrc) { return kTag + std::to_string(ssrc) + kClose; }

HelloReading ReadHello(const char* data, int len) {
    HelloReading reading;
    if (data == nullptr || len <= 0) return reading;
    // Every media datagram passes here: read it in place rather than copy it.
    const void* zero = std::memchr(data, '\0', static_cast<size_t>(len));
    const std::string_view text(
        data, static_cast<size_t>(zero ? static_cast<const char*>(zero) - data : len));
    const size_t tag = text.find(kTag);
    if (tag == std::string_view::npos) return reading;
    reading.tagged = true;
    OutputDebugStringA("\n[SSRC]have been found.\n");
    const size_t p = tag + kTagLength;
    if (p + 1 >= text.size()) return reading;
    const size_t close = text.find(kClose, p);
    if (close == std::string_view::npos) return reading;
    reading.closed = true;
    reading.value = ReadNumber(std::string(text.substr(p, close - p)));
    // For "{SSRC:NOVU}///42///" the number starts at 14, the close is at 16 and the end is 19.
    reading.end = close + 3;
    return reading;
}
