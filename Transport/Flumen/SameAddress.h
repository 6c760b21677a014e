#pragma once
// Two addresses that name one peer: the IP text without regard to case, the port, the family.
#include <strings.h>

#include "Common/Domain/InetAddress.h"

inline bool SameAddress(const KvDOMAIN::InetAddress& a, const KvDOMAIN::InetAddress& b) {
    return strcasecmp(a.IP, b.IP) == 0 && a.Port == b.Port && a.Family == b.Family;
}
