/*
 * Finds the program's folder and the user's folders, and creates missing ones. The three user
 * folder getters share UserFolder, which builds on MakeDirectories. Paths in GBK pass through
 * AnsiFileSystemPath first, because the system calls here are given UTF-8.
 */
#include "Platform/Win/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "Platform/Win/CodePage.h"

namespace kvwin {

std::string GetProgramFolder() {
    char buf[PATH_MAX];
    // readlink adds no terminator, so the returned length marks the end.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    // "/opt/x/app" gives "/opt/x"; a program directly in the root gives "/" rather than an empty
    // text.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ProgramRelative(const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    return GetProgramFolder() + "/" + name;
}

bool MakeDirectories(const std::string& path) {
    if (path.empty()) return false;
    // Starts at 1 to step over a leading '/': "/a/b" makes "/a", then "/a/b".
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        std::string part = path.substr(0, pos);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    // EEXIST is also reported for a plain file of that name, so the end result is checked here.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// $<variable>, else ~/<fallback>, then "tavrin" made private to the user. A relative value is
// no folder of the user's (it would follow the working folder) and is passed over.
std::string UserFolder(const char* variable, const char* fallback) {
    std::string base;
    if (const char* xdg = std::getenv(variable); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
        base = std::string(home) + "/" + fallback;
    } else {
        return "";
    }
    std::string folder = base + "/tavrin";
    // The levels above get 0755 from MakeDirectories; only the last folder is made with 0700.
    if (!MakeDirectories(base)) return "";
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    return folder;
}

}  // namespace

std::string GetUserConfigFolder() { return UserFolder("XDG_CONFIG_HOME", ".config"); }

std::string GetUserCacheFolder() { return UserFolder("XDG_CACHE_HOME", ".cache"); }

std::string GetUserStateFolder() { return UserFolder("XDG_STATE_HOME", ".local/state"); }

bool AnsiFileSystemPath(const char* ansiPath, std::string& utf8) {
    return ansiPath != nullptr && AnsiToUtf8(ansiPath, utf8);
}

bool EnsureFolderOf(const char* ansiPath) {
    std::string utf8;
    if (!AnsiFileSystemPath(ansiPath, utf8)) return false;
    if (utf8.empty() || utf8[0] != '/') return false;
    // "/a/b.txt" needs "/a", "/a/b/" needs "/a/b", and "/x" lies in the root, where there is
    // nothing to make.
    const size_t slash = utf8.find_last_of('/');
    if (slash == 0) return true;
    return MakeDirectories(utf8.substr(0, slash));
}

}  // namespace kvwin

int MakeSureDirectoryPathExists(const char* dirPath) {
    return kvwin::EnsureFolderOf(dirPath) ? 1 : 0;
}
