#include "Business/SpaceId.h"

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

Guid NewGuid() {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    uint64_t high = engine();
    uint64_t low = engine();
    Guid guid{};
    guid.Data1 = static_cast<uint32_t>(high >> 32);
    guid.Data2 = static_cast<uint16_t>(high >> 16);
    guid.Data3 = static_cast<uint16_t>(high);
    for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<uint8_t>(low >> (56 - 8 * i));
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
