/*
 * Creates or empties a file and writes a buffer into it, in as many calls as the system needs.
 */
#include "Client/Update/FileWrite.h"

#include <fcntl.h>
#include <unistd.h>

namespace kvupdate {

int OpenForWriting(const std::string& path, int mode) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // May take fewer bytes than asked; the next round goes on from there.
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace kvupdate
