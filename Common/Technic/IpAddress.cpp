/*
 * Checks dotted IPv4 texts and port numbers and lists the machine's own addresses. Both text
 * checks share SplitDotted, which does the digit and range tests, and each adds a rule of its own.
 * The list is built from getifaddrs, with addresses turned to text by IpToDottedString, and
 * GetFirstLocalIp takes its front entry.
 */
#include "Common/Technic/IpAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>

namespace {

// Splits into exactly four parts of 1 to 3 digits; false for anything else.
bool SplitDotted(const std::string& text, std::string parts[4]) {
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t dot = text.find('.', start);
        const bool last = i == 3;
        // The first three parts must end at a dot and the fourth must not, so both "1.2.3" and
        // "1.2.3.4.5" fail here.
        if (last != (dot == std::string::npos)) return false;
        parts[i] = text.substr(start, last ? std::string::npos : dot - start);
        if (parts[i].empty() || parts[i].size() > 3) return false;
        for (char c : parts[i]) {
            if (c < '0' || c > '9') return false;
        }
        // At most three digits get this far, so stoi cannot throw.
        if (std::stoi(parts[i]) > 255) return false;
        start = dot + 1;
    }
    return true;
}

}  // namespace

bool IsValidIPAddress(const char* text) {
    if (text == nullptr) return false;
    const std::string s(text);
    if (s.size() < 7 || s.size() > 15) return false;
    std::string parts[4];
    return SplitDotted(s, parts);
}

bool IsValidIpText(const std::string& text) {
    std::string parts[4];
    if (!SplitDotted(text, parts)) return false;
    for (const std::string& p : parts) {
        // Refuses "00" and "000" but lets "010" pass, as its value is 10.
        if (std::stoi(p) == 0 && p != "0") return false;
    }
    return true;
}

bool IsValidPort(int port) { return port >= 1025 && port < 65535; }

std::string IpToDottedString(uint32_t hostOrderAddress) {
    in_addr addr{};
    addr.s_addr = htonl(hostOrderAddress);
    char text[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, &addr, text, sizeof(text));
    return text;
}

bool GetLocalIpList(std::vector<std::string>& list) {
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0) return false;
    std::vector<std::string> loopback;
    for (ifaddrs* it = all; it != nullptr; it = it->ifa_next) {
        if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_INET) continue;
        if (!(it->ifa_flags & IFF_UP)) continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        std::string text = IpToDottedString(ntohl(in->sin_addr.s_addr));
        ((it->ifa_flags & IFF_LOOPBACK) ? loopback : list).push_back(text);
    }
    freeifaddrs(all);
    // Collected apart so that loopback addresses follow the others whatever order the system
    // reports.
    list.insert(list.end(), loopback.begin(), loopback.end());
    return true;
}

bool GetFirstLocalIp(char* buffer) {
    std::vector<std::string> list;
    if (!GetLocalIpList(list)) return false;
    if (!list.empty() && buffer != nullptr) {
        std::strncpy(buffer, list.front().c_str(), 15);
        buffer[15] = '\0';
    }
    return true;
}
