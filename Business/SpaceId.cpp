#include "Business/SpaceId.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>

namespace {

struct Guid {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};

// Every id takes all its bits from the kernel: a generator seeded once per thread repeats
// the ids of any other client, or forked process, that holds the same state.
void FillRandom(uint8_t* out, size_t size) {
    size_t filled = 0;
    while (filled < size) {
        const ssize_t got = getrandom(out + filled, size - filled, 0);
        if (got > 0) {
            filled += static_cast<size_t>(got);
        } else if (got < 0 && errno != EINTR) {
            // A kernel without the call: the device reads the same pool.
            std::random_device device;
            for (; filled < size; ++filled) out[filled] = static_cast<uint8_t>(device());
        }
    }
}

Guid NewGuid() {
    uint8_t bits[16];
    FillRandom(bits, sizeof bits);
    Guid guid{};
    guid.Data1 = static_cast<uint32_t>(bits[0]) << 24 | static_cast<uint32_t>(bits[1]) << 16 |
                 static_cast<uint32_t>(bits[2]) << 8 | bits[3];
    guid.Data2 = static_cast<uint16_t>(bits[4] << 8 | bits[5]);
    guid.Data3 = static_cast<uint16_t>(bits[6] << 8 | bits[7]);
    for (int i = 0; i < 8; ++i) guid.Data4[i] = bits[8 + i];
    return guid;
}

}  // namespace

std::string NewSpaceId(int kind) {
    char text[40] = {};
    Guid g = NewGuid();
    if (kind >= 3 && kind <= 5) {
        std::snprintf(text, sizeof text, "%04d%08x%04x%04x%02x%02x%02x%02x%02x%02x%02x%02x", kind,
                      g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                      g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    } else if (kind >= 1 && kind <= 11) {
        std::snprintf(text, sizeof text, "%04d%08x%04x%04x", kind, g.Data1, g.Data2, g.Data3);
    }
    return text;
}
