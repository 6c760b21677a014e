#pragma once
// Device identifiers fill 20-character fields: a longer one would name another device once cut.
#include <cstddef>
#include <cstring>

namespace SOKEL_LIB {

constexpr std::size_t kDeviceIdLength = 20;

inline bool FitsDeviceId(const char* id) {
    return id != nullptr && strnlen(id, kDeviceIdLength + 1) <= kDeviceIdLength;
}

}  // namespace SOKEL_LIB
