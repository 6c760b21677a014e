#include "Tools/Dorsa/ScriptFolder.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace {

bool EndsWithSql(const std::string& name) {
    static const std::string kEnding = ".sql";
    return name.size() > kEnding.size() &&
           name.compare(name.size() - kEnding.size(), kEnding.size(), kEnding) == 0;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// nftw hands over no context; the one walk of DeleteFolderTree counts its failures here.
thread_local int t_removeFailures = 0;

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    if (std::remove(path) != 0) ++t_removeFailures;
    return 0;  // go on with the rest of the tree
}

}  // namespace

std::vector<std::string> ListSqlFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    if (!dir) return names;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (!EndsWithSql(name)) continue;
        struct stat info {};
        if (stat((folder + "/" + name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool DeleteFolderTree(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    if (!S_ISDIR(info.st_mode)) return std::remove(path.c_str()) == 0;
    t_removeFailures = 0;
    // Children before their folder; a link is an entry like a file.
    const int kOpenFolders = 16;
    if (nftw(path.c_str(), RemoveEntry, kOpenFolders, FTW_DEPTH | FTW_PHYS) != 0) return false;
    return t_removeFailures == 0;
}
