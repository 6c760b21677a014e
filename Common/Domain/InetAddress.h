#pragma once
// A network address of the media transport, the UDP library and the TCP library.
#include <strings.h>

#include <cstdint>
#include <cstring>

namespace KvDOMAIN {

struct InetAddress {
    char IP[50];      // dotted IPv4 text, empty for none
    uint16_t Port;
    int Family;       // 0 IPv4, 1 IPv6

    InetAddress() : Port(1), Family(0) { IP[0] = '\0'; }
    InetAddress(const char* ip, uint16_t port, int family = 0) : Port(port), Family(family) {
        SetIP(ip);
    }

    // Copies at most 49 characters; a longer text is cut.
    void SetIP(const char* ip) {
        const size_t length = ip == nullptr ? 0 : strnlen(ip, sizeof(IP) - 1);
        if (length > 0) std::memcpy(IP, ip, length);
        IP[length] = '\0';
    }
};

// Map key order: the IP text without regard to case, then the port; the family is ignored.
struct InetAddressLess {
    bool operator()(const InetAddress& a, const InetAddress& b) const {
        const int c = strcasecmp(a.IP, b.IP);
        if (c != 0) return c < 0;
        return a.Port < b.Port;
    }
};

}  // namespace KvDOMAIN
