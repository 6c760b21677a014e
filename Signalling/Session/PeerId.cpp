/*
 * Turns the identifier text of a registering peer into a numeric kind and into the bare
 * identifier. The length alone chooses the form: a text of kDeviceIdLength characters is looked up
 * by the type code inside it, and any other is split at its first colon. Both forms read their
 * number through the same lenient parser, so malformed digits give a value and not an error.
 */
#include "Signalling/Session/PeerId.h"

#include <cctype>
#include <map>

#include "Signalling/Session/DeviceIdText.h"

namespace SOKEL_LIB {
namespace {

constexpr std::size_t kTypeCodeStart = 10;  // characters 11 to 13
constexpr std::size_t kTypeCodeLength = 3;

// Code 0 is in the table, so a device identifier whose type code does not begin with a number,
// such as "abc", parses as 0 and gets kind 11, not the unknown kind.
int KindOfTypeCode(int typeCode) {
    static const std::map<int, int> kinds = {
        {0, 11},   {111, 16}, {132, 15}, {200, 11}, {202, 6},  {205, 14}, {209, 18},
        {211, 13}, {245, 8},  {246, 17}, {247, 9},  {250, 7},  {251, 12}, {252, 10},
        {253, 19}, {254, 20}, {258, 21}, {259, 22}, {260, 23}, {261, 25}, {262, 26},
    };
    auto it = kinds.find(typeCode);
    return it == kinds.end() ? kUnknownPeerKind : it->second;
}

}  // namespace

int LenientDecimal(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Checked after each digit, so value cannot overflow long long however long the text is.
        // "2147483648" gives the largest int, and with a minus sign the smallest.
        if (value > 0x7fffffffLL) return negative ? -0x7fffffff - 1 : 0x7fffffff;
    }
    return static_cast<int>(negative ? -value : value);
}

int ClassifyPeerID(std::string peerId) {
    if (peerId.size() == kDeviceIdLength) {
        return KindOfTypeCode(LenientDecimal(peerId.substr(kTypeCodeStart, kTypeCodeLength)));
    }
    // Without a colon, find gives npos and the whole text is taken as the kind.
    std::string kind = peerId.substr(0, peerId.find(':'));
    // A longer kind text is no kind this platform writes.
    if (kind.size() > kMaxPeerKindText) return kUnknownPeerKind;
    return LenientDecimal(kind);
}

std::string PeerIdentifier(const std::string& peerId) {
    if (peerId.size() == kDeviceIdLength) return peerId;
    std::size_t colon = peerId.find(':');
    if (colon == std::string::npos) return peerId;
    std::string rest = peerId.substr(colon + 1);
    // Without a comma, find gives npos and the minimum becomes the length limit.
    return rest.substr(0, std::min(rest.find(','), kMaxPeerIdentifier));
}

}  // namespace SOKEL_LIB
