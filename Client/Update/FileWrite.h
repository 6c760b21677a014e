#pragma once
// Writing downloaded bytes: files are made afresh, never through a link, and written whole.
#include <cstddef>
#include <string>

namespace kvupdate {

// O_CREAT | O_TRUNC | O_NOFOLLOW; -1 when it cannot be made.
int OpenForWriting(const std::string& path, int mode);
// False when not every byte was written.
bool WriteAll(int fd, const char* data, size_t size);

}  // namespace kvupdate
