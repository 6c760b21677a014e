#pragma once
// A copy of one datagram with the address it came from.
#include "Common/Domain/InetAddress.h"
#include "Transport/Birra/CDataBlock.h"

class CInetAddrDataBlock : public CDataBlock {
public:
    CInetAddrDataBlock(const char* data, int len, const KvDOMAIN::InetAddress& sender)
        : CDataBlock(data, len), from(sender) {}

    KvDOMAIN::InetAddress from;
};

static_assert(sizeof(CInetAddrDataBlock) <= 128, "blocks come from the pool of 128-byte buffers");
