/*
 * Maps module handles to package folders and reads resources from them as files. LoadSkinLibrary
 * reduces a stored path to a name, checks it against the installed packages and gives the folder
 * to LoadResourceModule, which registers it. LoadResourceBytes later builds a file path from
 * handle, type and identifier, and reads the disk on each call. The table has a mutex and the
 * current module is atomic, because lookups may come from more than one thread.
 */
#include "Platform/Ui/ResourceModule.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "Platform/Win/Paths.h"

namespace {

class ModuleTable {
public:
    static ModuleTable& Instance() {
        static ModuleTable table;
        return table;
    }
    HMODULE Add(const std::string& folder) {
        std::lock_guard<std::mutex> guard(lock_);
        // Numbers count upwards and are not handed out again after Remove, so a freed handle does
        // not come to name a later package. Adding one folder twice gives two handles, each freed
        // on its own. Starting above 0 leaves 0 to mean failure.
        HMODULE module = next_++;
        folders_[module] = folder;
        return module;
    }
    bool Remove(HMODULE module) {
        std::lock_guard<std::mutex> guard(lock_);
        return folders_.erase(module) != 0;
    }
    // Copies the path out under the lock, so the caller reads files without holding it.
    bool Folder(HMODULE module, std::string* folder) const {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = folders_.find(module);
        if (it == folders_.end()) return false;
        *folder = it->second;
        return true;
    }

private:
    mutable std::mutex lock_;
    std::map<HMODULE, std::string> folders_;  // guarded by lock_
    HMODULE next_ = 0x5000;                   // guarded by lock_
};

bool IsFolder(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a directory counts as a folder.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Package names are plain words: nothing that could climb out of the skin folder.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    // The unsigned char parameter matters: std::isalnum is undefined for the negative values that
    // a plain char can hold.
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Expects the type in lower case. Unlisted types fall back to "bin", so type "wave" with
// identifier 7 is read from "wave/7.bin".
std::string Extension(const std::string& type) {
    if (type == "png") return "png";
    if (type == "xml") return "xml";
    if (type == "bitmap") return "bmp";
    if (type == "gif") return "gif";
    if (type == "icon" || type == "cursor") return "png";
    return "bin";
}

}  // namespace

std::string GetSkinFolder() { return kvwin::ProgramRelative("skin"); }

std::vector<std::string> ListInstalledSkins(const std::string& skinFolder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(skinFolder.c_str());
    if (dir == nullptr) return names;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The plain-name test also drops the "." and ".." entries that readdir returns.
        if (IsPlainName(name) && IsFolder(skinFolder + "/" + name)) names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

HMODULE LoadSkinLibrary(const std::string& skinFolder, const std::string& storedPath) {
    const size_t slash = storedPath.find_last_of("\\/");
    std::string name = slash == std::string::npos ? storedPath : storedPath.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // Cuts only a library suffix, in any case. Another dot stays in the name and makes IsPlainName
    // refuse it: "Nocta.DLL" becomes "Nocta", while "Nocta.v2" gives 0.
    if (dot != std::string::npos) {
        const std::string ext = Lower(name.substr(dot));
        if (ext == ".dll" || ext == ".so") name.erase(dot);
    }
    if (!IsPlainName(name)) return 0;
    const auto installed = ListInstalledSkins(skinFolder);
    // The comparison is case-sensitive, so "nocta" does not find "Nocta".
    if (std::find(installed.begin(), installed.end(), name) == installed.end()) return 0;
    return LoadResourceModule(skinFolder + "/" + name);
}

HMODULE LoadResourceModule(const std::string& folder) {
    if (!IsFolder(folder)) return 0;
    return ModuleTable::Instance().Add(folder);
}

// Leaves the current module's number as it is; reads through a freed handle return false.
BOOL FreeResourceModule(HMODULE module) { return ModuleTable::Instance().Remove(module); }

bool LoadResourceBytes(HMODULE module, UINT id, const char* type, std::string* bytes) {
    if (type == nullptr || bytes == nullptr) return false;
    std::string folder;
    if (!ModuleTable::Instance().Folder(module, &folder)) return false;
    const std::string kind = Lower(type);
    // The type becomes part of the path, so it has to pass the same test as a package name.
    if (!IsPlainName(kind)) return false;
    std::ifstream in(folder + "/" + kind + "/" + std::to_string(id) + "." + Extension(kind),
                     std::ios::binary);
    if (!in) return false;
    std::ostringstream data;
    // An empty file sets only the stream's fail bit; str() is then empty and the call still
    // succeeds.
    data << in.rdbuf();
    *bytes = data.str();
    return true;
}

namespace kvresource {
// Set at start-up, possibly read from a plug-in's loading thread.
std::atomic<HMODULE> g_current_module{0};
}  // namespace kvresource

HMODULE AfxGetResourceHandle() { return kvresource::g_current_module.load(); }

void AfxSetResourceHandle(HMODULE module) { kvresource::g_current_module.store(module); }
