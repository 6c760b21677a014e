#pragma once
// Conversions between the transport's address record and IPv4 socket addresses.
#include <netinet/in.h>

#include "Common/Domain/InetAddress.h"

namespace birra {

// An empty IP text is the wildcard address; false for any other text that is not dotted
// IPv4.
bool ToSockAddr(const KvDOMAIN::InetAddress& address, sockaddr_in& out);
KvDOMAIN::InetAddress FromSockAddr(const sockaddr_in& address);

}  // namespace birra
