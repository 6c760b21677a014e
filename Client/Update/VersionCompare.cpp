/*
 * Compares dotted version texts by their numbers, so that 8.0.10 ranks above 8.0.9. A text from
 * outside should pass IsReadableVersion first, because the two comparisons have no way to report a
 * component they cannot read.
 */
#include "Client/Update/VersionCompare.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace kvupdate {
namespace {

// The atoi reading of a component, and whether its number fits an int.
bool ReadComponent(const std::string& text, int& value) {
    // strtoll reports an overflow through errno but never clears it, so an old ERANGE would spoil
    // the test below.
    errno = 0;
    const long long number = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || number > INT_MAX || number < INT_MIN) return false;
    value = static_cast<int>(number);
    return true;
}

// Of a readable version; an unreadable component reads as 0 instead of wrapping.
int ComponentAt(const std::string& text, size_t from, size_t to) {
    int value = 0;
    return ReadComponent(text.substr(from, to - from), value) ? value : 0;
}

// Two dots are needed: "8.1.0" gives 1, "8.1" gives -1.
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
    // The last components have no dot after them and are settled here: 8.0.6 against 8.0.10 finds
    // 8 and 0 equal in the loop, then 10 > 6. Equal versions are not newer.
    return ComponentAt(server, q, server.size()) > ComponentAt(local, p, local.size());
}

bool IsReadableVersion(const std::string& version) {
    size_t from = 0;
    for (;;) {
        const size_t dot = version.find('.', from);
        int value = 0;
        // Without a further dot the count is huge, and substr cuts it to the end of the text.
        if (!ReadComponent(version.substr(from, dot - from), value)) return false;
        if (dot == std::string::npos) return true;
        from = dot + 1;
    }
}

bool IsIncompatibleVersion(std::string local, std::string server) {
    return SecondComponent(local) != SecondComponent(server);
}

}  // namespace kvupdate
