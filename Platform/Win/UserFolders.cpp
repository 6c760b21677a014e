/*
 * Chooses the folder where received or saved files of a kind go. A setting wins; otherwise the
 * user's entry in user-dirs.dirs is read, with a fixed name below the home folder as fallback, and
 * a private subfolder is created there. Paths are UTF-8 until DefaultFileFolder converts its
 * result to the ANSI code page. An empty result means that no folder could be had.
 */
#include "Platform/Win/UserFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "Platform/Win/CodePage.h"
#include "Platform/Win/Paths.h"

namespace kvwin {
namespace {

struct KindNames {
    const char* key;       // the user-dirs.dirs entry
    const char* fallback;  // below $HOME
};

KindNames NamesOf(UserFileKind kind) {
    switch (kind) {
        case UserFileKind::kPictures: return {"XDG_PICTURES_DIR", "Pictures"};
        case UserFileKind::kVideos: return {"XDG_VIDEOS_DIR", "Videos"};
        // Leaves the switch for the return below, which also serves a value outside the
        // enumeration.
        case UserFileKind::kDownloads: break;
    }
    return {"XDG_DOWNLOAD_DIR", "Downloads"};
}

std::string UserDirsFile(const std::string& home) {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return std::string(config) + "/user-dirs.dirs";
    return home + "/.config/user-dirs.dirs";
}

// One line of user-dirs.dirs: KEY="$HOME/Name" or KEY="/absolute"; anything else names nothing.
std::string ValueOf(const std::string& line, const std::string& key, const std::string& home) {
    const std::string lead = key + "=\"";
    // The size check rejects a line that stops after the opening quote, which would otherwise pass
    // for the closing one too.
    if (line.compare(0, lead.size(), lead) != 0 || line.size() < lead.size() + 1 ||
        line.back() != '"')
        return "";
    std::string value = line.substr(lead.size(), line.size() - lead.size() - 1);
    if (value.find('"') != std::string::npos || value.find('\\') != std::string::npos) return "";
    // With home "/u", "$HOME/Pics" becomes "/u/Pics". "$HOMEX/Pics" is left as it is and then
    // fails the test for a leading '/'.
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
        value = home + value.substr(5);
    if (value.empty() || value[0] != '/') return "";
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    return value;
}

}  // namespace

std::string GetXdgUserDir(UserFileKind kind) {
    const char* homeValue = std::getenv("HOME");
    if (homeValue == nullptr || *homeValue != '/') return "";
    std::string home(homeValue);
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    const KindNames names = NamesOf(kind);
    std::ifstream file(UserDirsFile(home));
    std::string line;
    std::string found;
    while (std::getline(file, line)) {
        // The last usable entry wins, and an unusable later line does not clear it. If the file
        // cannot be opened the loop never runs and the fallback applies.
        if (std::string value = ValueOf(line, names.key, home); !value.empty()) found = value;
    }
    if (!found.empty()) return found;
    return home + "/" + names.fallback;
}

std::string DefaultFileFolder(UserFileKind kind) {
    const std::string base = GetXdgUserDir(kind);
    if (base.empty() || !MakeDirectories(base)) return "";
    const std::string folder = base + "/tavrin";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    struct stat st;
    // mkdir's EEXIST may mean a plain file, so this makes sure it is a folder.
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
    std::string ansi;
    // A folder name with characters that CP936 lacks cannot be returned, so it counts as a
    // failure.
    if (!Utf8ToAnsi(folder, ansi)) return "";
    return ansi + "/";
}

std::string FileFolderOrDefault(const std::string& setting, UserFileKind kind) {
    // A setting is returned as it stands, neither checked nor created.
    return setting.empty() ? DefaultFileFolder(kind) : setting;
}

}  // namespace kvwin
