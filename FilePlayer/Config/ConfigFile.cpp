#include "FilePlayer/Config/ConfigFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// A play list of tens of thousands of files stays far below this.
constexpr off_t kMaxConfigBytes = 64 * 1024 * 1024;

}  // namespace

ConfigLoad ReadConfigFile(const std::string& file, std::string& text) {
    text.clear();
    // Without blocking: a pipe under the file's name would hold the open until a writer came.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ConfigLoad::kMissing : ConfigLoad::kUnreadable;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxConfigBytes) {
        ::close(fd);
        return ConfigLoad::kUnreadable;
    }
    text.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // A file that shrank while it was read is read as far as it went.
    text.resize(done);
    return ConfigLoad::kLoaded;
}
