#include "Client/Update/VersionCompare.h"

#include <cstdlib>

namespace kvupdate {
namespace {

int ComponentAt(const std::string& text, size_t from, size_t to) {
    return std::atoi(text.substr(from, to - from).c_str());
}

int SecondComponent(const std::string& text) {
    const size_t first = text.find('.');
    if (first == std::string::npos) return -1;
    const size_t second = text.find('.', first + 1);
    if (second == std::string::npos) return -1;
    return ComponentAt(text, first + 1, second);
}

}  // namespace

bool IsNewerVersion(std::string local, std::string server) {
    size_t p = 0;
    size_t q = 0;
    for (;;) {
        const size_t localDot = local.find('.', p);
        const size_t serverDot = server.find('.', q);
        if (localDot == std::string::npos || serverDot == std::string::npos) break;
        const int l = ComponentAt(local, p, localDot);
        const int s = ComponentAt(server, q, serverDot);
        if (s != l) return s > l;
        p = localDot + 1;
        q = serverDot + 1;
    }
    return std::atoi(server.c_str() + q) > std::atoi(local.c_str() + p);
}

bool IsIncompatibleVersion(std::string local, std::string server) {
    return SecondComponent(local) != SecondComponent(server);
}

}  // namespace kvupdate
