/*
 * Screens names by their text alone, without touching the disk; a server path is split at '/' and
 * each part goes through the file name test.
 */
#include "Client/Update/UpdateNames.h"

namespace kvupdate {

bool IsSafeFileName(const std::string& name) {
    if (name.empty() || name[0] == '-' || name.find("..") != std::string::npos) return false;
    // Read as unsigned, since the bytes of a UTF-8 name could otherwise be negative and count as
    // control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    }
    return true;
}

bool IsSafeServerPath(const std::string& path) {
    if (path.empty()) return false;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos
                                                                                : slash - start);
        // An empty part is no file name, which also refuses "/a", "a//b" and "a/".
        if (!IsSafeFileName(part) || part.find_first_of(" ?#%") != std::string::npos) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

}  // namespace kvupdate
