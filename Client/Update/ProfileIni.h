#pragma once
// The profile (INI) files beside the program, read and written as the profile functions of
// the original platform do: sections and keys without regard to case, values trimmed, a
// value cut to the caller's buffer size less one byte. Files larger than kMaxProfileBytes
// are not read (every key then gives its default).
#include <cstddef>
#include <string>

namespace kvupdate {

constexpr size_t kMaxProfileBytes = 1024 * 1024;

// bufferSize counts the terminating byte of the original buffers (260 gives at most 259).
std::string GetProfileString(const std::string& path, const char* section, const char* key,
                             const char* fallback, size_t bufferSize);
// The value's leading decimal digits (an optional sign first); fallback when the key is
// missing or holds no number.
int GetProfileInt(const std::string& path, const char* section, const char* key, int fallback);
// Replaces or adds the key, making the section and the file when missing; false when the file
// cannot be written.
bool WriteProfileString(const std::string& path, const char* section, const char* key,
                        const std::string& value);

}  // namespace kvupdate
