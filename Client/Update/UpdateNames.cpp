#include "Client/Update/UpdateNames.h"

#include <cstdlib>

namespace kvupdate {

bool IsDottedIPv4(const std::string& text) {
    size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        size_t end = start;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        const size_t digits = end - start;
        if (digits == 0 || digits > 3) return false;
        if (std::atoi(text.substr(start, digits).c_str()) > 255) return false;
        if (part < 3) {
            if (end >= text.size() || text[end] != '.') return false;
            start = end + 1;
        } else if (end != text.size()) {
            return false;
        }
    }
    return true;
}

bool IsSafeFileName(const std::string& name) {
    if (name.empty() || name[0] == '-' || name.find("..") != std::string::npos) return false;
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
        if (!IsSafeFileName(part) || part.find_first_of(" ?#%") != std::string::npos) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

}  // namespace kvupdate
