/*
 * Converts a GBK path to the file system's form and opens it, or opens nothing when conversion
 * fails.
 */
#include "Players/Vantor/FolderRule.h"

#include "Platform/Win/Paths.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {

FILE* OpenGbkFile(const char* path, const char* mode) {
    std::string utf8;
    if (!kvwin::AnsiFileSystemPath(path, utf8)) return nullptr;
    return std::fopen(utf8.c_str(), mode);
}

}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
