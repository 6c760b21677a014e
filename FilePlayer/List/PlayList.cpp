/*
 * Builds play-list items from paths and answers questions about them, working on a plain vector
 * that the caller passes in; FilterList alone reads the shared list directly. AddFile measures the
 * file once, and the stored size later decides both equality and the displayed text. File system
 * calls first convert the GBK path, and a failed conversion counts as an unreadable or absent
 * file.
 */
#include "FilePlayer/List/PlayList.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "Platform/Win/Paths.h"

// The casts drop the fraction, so 10.2 KB and 10.9 KB match while 10.9 and 11.0 do not.
// notPlayable and reserved take no part.
bool operator==(const PlayItem& a, const PlayItem& b) {
    return a.path == b.path && a.name == b.name &&
           static_cast<long long>(a.size) == static_cast<long long>(b.size);
}

PlayList& GetPlayList() {
    static PlayList list;
    return list;
}

float FileSizeKb(const std::string& path) {
    std::string fsPath;
    struct stat st;
    if (!kvwin::AnsiFileSystemPath(path.c_str(), fsPath) || ::stat(fsPath.c_str(), &st) != 0)
        return -1.0f / 1024;
    // The division is done in double, so precision is lost only in the final step to float.
    return static_cast<float>(static_cast<double>(st.st_size) / 1024.0);
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool AddFile(PlayList& list, const std::string& path) {
    PlayItem item;
    item.name = FileNameOf(path);
    item.path = path;
    item.size = FileSizeKb(path);
    list.push_back(item);
    return true;
}

void RemoveDuplicateItems(PlayList& list) {
    // Each item is compared with all those kept so far, so the time grows with the square of the
    // list's length.
    PlayList kept;
    for (const PlayItem& item : list) {
        if (std::find(kept.begin(), kept.end(), item) == kept.end()) kept.push_back(item);
    }
    list.swap(kept);
}

void RemoveItem(PlayList& list, const PlayItem& item) {
    // std::remove shifts later items forward, which would change a referenced element in the
    // middle of the pass.
    const PlayItem copy = item;  // the item may be one of the list's own
    list.erase(std::remove(list.begin(), list.end(), copy), list.end());
}

std::string FormatFileSize(float kb) {
    // Stays empty when no branch below applies. As an example, 1536 KB takes the second branch and
    // gives "1.50 MB".
    char text[64] = "";
    if (kb < 1024)
        std::snprintf(text, sizeof text, "%.2f KB", kb);
    else if (kb < 1048576)
        std::snprintf(text, sizeof text, "%.2f MB", kb / 1024);
    else if (kb < 1073741824)
        std::snprintf(text, sizeof text, "%.2f GB", kb / 1048576);
    return text;
}

PlayList FilterList(const std::string& text) {
    PlayList found;
    for (const PlayItem& item : GetPlayList()) {
        const size_t dot = item.name.find('.');
        // "a.b.mp4" is searched as "a" only. A name without a dot has an empty base, which only an
        // empty text matches.
        const std::string base = dot == std::string::npos ? std::string() : item.name.substr(0, dot);
        if (base.find(text) == std::string::npos) continue;
        // Only three fields are carried over, so notPlayable is 0 in the result whatever the
        // original holds.
        PlayItem copy;
        copy.name = item.name;
        copy.path = item.path;
        copy.size = item.size;
        found.push_back(copy);
    }
    return found;
}

bool IsPlayableExtension(const std::string& path) {
    const std::string name = FileNameOf(path);
    // The last dot counts here, unlike in FilterList: "a.b.mp4" has the extension ".mp4".
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    const char* ext = name.c_str() + dot;
    return strcasecmp(ext, ".mp4") == 0 || strcasecmp(ext, ".avi") == 0;
}

bool FileExists(const std::string& path) {
    std::string fsPath;
    struct stat st;
    return kvwin::AnsiFileSystemPath(path.c_str(), fsPath) && ::stat(fsPath.c_str(), &st) == 0 &&
           !S_ISDIR(st.st_mode);
}
