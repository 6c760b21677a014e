/*
 * Translates between the address record, with its IP text and host-order port, and sockaddr_in,
 * which holds both in network byte order.
 */
#include "Transport/Birra/UdpAddress.h"

#include <arpa/inet.h>

namespace birra {

bool ToSockAddr(const KvDOMAIN::InetAddress& address, sockaddr_in& out) {
    out = sockaddr_in{};
    out.sin_family = AF_INET;
    out.sin_port = htons(address.Port);
    if (address.IP[0] == '\0') {
        out.sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    // On failure the family and port in out are already set, so callers must check the result.
    return inet_pton(AF_INET, address.IP, &out.sin_addr) == 1;
}

KvDOMAIN::InetAddress FromSockAddr(const sockaddr_in& address) {
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &address.sin_addr, text, sizeof(text));
    return KvDOMAIN::InetAddress(text, ntohs(address.sin_port), 0);
}

}  // namespace birra
