/*
 * Turns record codes into display texts, formats coordinates and builds the ping arguments; the
 * functions share no state. A code outside a table gives an empty string or a catch-all text,
 * depending on the function.
 */
#include "plugins/Lumet/Panel/DeviceInfoTexts.h"

#include <arpa/inet.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>

namespace lumet {

std::string AccessTypeName(int code) {
    switch (code) {
        case 111: return "通过DVR接入";
        case 112: return "通过DVS接入";
        case 118: return "通过NVR接入";
        case 119: return "通过平台接入";
        case 120: return "通过国标接入";
        case 132: return "通过IPC接入";
        default: return std::string();
    }
}

std::string CameraKindName(int code) {
    switch (code) {
        case 0: return "模拟枪机";
        case 1: return "模拟球机";
        case 2: return "网络枪机IPC";
        case 3: return "网络球机IPC";
        default: return "普通摄像机";
    }
}

// Code 2 has no text of its own in the platform's table; it reads as the smallest size.
std::string ResolutionName(int code) {
    switch (code) {
        case 1:
        case 2: return "QCIF";
        case 3: return "2CIF";
        case 4: return "D1";
        case 5: return "1080i";
        case 6: return "720P";
        default: return std::string();
    }
}

int EncoderVendorCode(const std::string& vendorText) {
    long code = 0;
    for (char c : vendorText) {
        // Reading stops at the first other character: "12ab" gives 12, "ab12" gives 0. The cast is
        // needed because isdigit is undefined for negative char values, as UTF-8 bytes can be.
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        code = code * 10 + (c - '0');
        if (code > std::numeric_limits<int>::max()) return 0;
    }
    return static_cast<int>(code);
}

std::string EncoderVendorName(int code) {
    // Code 0 is also what EncoderVendorCode returns for a text without leading digits.
    if (code == 0) return "未知厂商";
    char text[32] = {};
    std::snprintf(text, sizeof text, "厂商%d", code);
    return text;
}

std::string AssetKindName(int code) {
    return code == 0 ? "模拟摄像机" : code == 1 ? "网络摄像机" : "未知";
}

std::string AssetStateName(int code) { return code == 0 ? "正常" : code == 1 ? "维修" : "未知"; }

// Six decimals with a point, whatever the process's locale says.
std::string CoordinateText(double value) {
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // makes 317 characters, so the buffer holds every finite value.
    char text[400] = {};
    const auto written =
        std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 6);
    return std::string(text, written.ptr);
}

std::vector<std::string> PingArguments(const std::string& address) {
    in_addr parsed{};
    if (inet_pton(AF_INET, address.c_str(), &parsed) != 1) return {};
    char back[INET_ADDRSTRLEN] = {};
    // Comparing the whole string also rejects an address with a zero byte inside, which inet_pton
    // reads only up to that byte.
    if (inet_ntop(AF_INET, &parsed, back, sizeof back) == nullptr || address != back) return {};
    return {"-c", "4", address};
}

}  // namespace lumet
