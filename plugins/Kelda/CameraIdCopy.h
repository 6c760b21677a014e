#pragma once
// Camera ids handed over from the business threads: a text may fill its 20-byte field with no
// terminator, so it is read at most that far.
#include <cstddef>
#include <string>

namespace kelda {

constexpr std::size_t kCameraIdBytes = 20;

// A terminated copy for a posted message; its receiver frees it with delete[]. Empty for none.
char* CopyCameraId(const char* id);
// The id as a text; empty for none.
std::string CameraIdText(const char* id);

}  // namespace kelda
