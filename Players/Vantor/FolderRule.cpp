#include "Players/Vantor/FolderRule.h"

#include "Platform/Win/CodePage.h"
#include "Platform/Win/Paths.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {

bool EnsureFolderOf(const char* path) {
    std::string utf8;
    if (path == nullptr || !kvwin::AnsiToUtf8(path, utf8)) return false;
    // What was a drive letter is an absolute path here.
    if (utf8.empty() || utf8[0] != '/') return false;
    const size_t slash = utf8.find_last_of('/');
    if (slash == 0) return true;
    return kvwin::MakeDirectories(utf8.substr(0, slash));
}

FILE* OpenGbkFile(const char* path, const char* mode) {
    std::string utf8;
    if (path == nullptr || !kvwin::AnsiToUtf8(path, utf8)) return nullptr;
    return std::fopen(utf8.c_str(), mode);
}

}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
