/*
 * Converts a caller's path to UTF-8 and creates the folders above its last component.
 */
#include "Players/Vidra/FolderRule.h"

#include "Platform/Win/CodePage.h"
#include "Platform/Win/Paths.h"

bool FileSystemPath(const char* path, std::string& out) {
    return path != nullptr && kvwin::AnsiToUtf8(path, out);
}

bool EnsureFolderOf(const char* path) {
    std::string utf8;
    if (!FileSystemPath(path, utf8)) return false;
    // What was a drive letter is an absolute path here.
    if (utf8.empty() || utf8[0] != '/') return false;
    // For "/a/b/c.jpg" the last slash is at index 4, so "/a/b" is made.
    const size_t slash = utf8.find_last_of('/');
    if (slash == 0) return true;
    return kvwin::MakeDirectories(utf8.substr(0, slash));
}
