#pragma once
// The folder of a still picture or a record file is made before the file is written: the same
// rule as the common player's.
#include <cstdio>
#include <string>

namespace NOVU {
namespace TRIVO {
namespace PLAY {

// path is GBK. Fails for a null or relative path; the root needs nothing; every missing level
// of the folder is made in turn. True when the folder exists afterwards.
bool EnsureFolderOf(const char* path);

// Opens a GBK path; null when it is not valid GBK or cannot be opened.
FILE* OpenGbkFile(const char* path, const char* mode);

}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
