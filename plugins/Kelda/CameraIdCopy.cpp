/*
 * Bounds both copies of a camera id: strncpy fills at most 20 of 21 zeroed bytes, and strnlen
 * stops there too.
 */
#include "plugins/Kelda/CameraIdCopy.h"

#include <cstring>

namespace kelda {

char* CopyCameraId(const char* id) {
    auto* copy = new char[kCameraIdBytes + 1]();
    if (id != nullptr) std::strncpy(copy, id, kCameraIdBytes);
    return copy;
}

std::string CameraIdText(const char* id) {
    return id != nullptr ? std::string(id, strnlen(id, kCameraIdBytes)) : std::string();
}

}  // namespace kelda
