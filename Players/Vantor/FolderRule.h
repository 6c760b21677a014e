#pragma once
// Files that the vendor players write at a GBK path (folders: kvwin::EnsureFolderOf).
#include <cstdio>
#include <string>

namespace NOVU {
namespace TRIVO {
namespace PLAY {

// Opens a GBK path; null when it is not valid GBK or cannot be opened.
FILE* OpenGbkFile(const char* path, const char* mode);

}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
