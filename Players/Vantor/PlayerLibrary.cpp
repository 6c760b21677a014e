#include "Players/Vantor/PlayerLibrary.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "Platform/Win/CodePage.h"
#include "Platform/Win/DebugOutput.h"
#include "Platform/Win/Paths.h"

namespace NOVU {
namespace TRIVO {
namespace PLAY {
namespace {

constexpr size_t kMaxRoot = 259;

// Empty when the library is loaded; the caller's root from Player_Init on.
std::string& Root() {
    static std::string root;
    return root;
}

std::string OwnFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr)
        return "";
    const std::string path = info.dli_fname;
    return path.substr(0, path.find_last_of('/') + 1);
}

}  // namespace

bool SetRootFolder(const char* root) {
    if (root == nullptr) return true;
    // A cut root would name another folder: refused rather than loaded from there.
    if (std::strlen(root) > kMaxRoot) return false;
    Root() = root;
    return true;
}

std::string BaseFolder() { return Root().empty() ? OwnFolder() : Root(); }

bool PlayerLibrary::Bind(const std::vector<EntryPoint>& entries) {
    if (bound_) return true;
    std::string path;
    if (!kvwin::AnsiToUtf8(BaseFolder() + relativePath_, path)) return false;
    // A relative root is taken below the program folder, never the working directory.
    path = kvwin::ProgramRelative(path);
    // The library finds what it needs beside its own file through its run path ($ORIGIN), so
    // it is loaded by the path of the file itself, not of a link to it.
    if (char* real = realpath(path.c_str(), nullptr)) {
        path = real;
        std::free(real);
    }
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = dlerror();
        OutputDebugStringA((std::string("\n") + (error ? error : path.c_str())).c_str());
        return false;
    }
    for (const EntryPoint& entry : entries) {
        void* address = dlsym(module, entry.name);
        if (address == nullptr || entry.size != sizeof address) {
            for (const EntryPoint& clear : entries) std::memset(clear.slot, 0, clear.size);
            // Let it go, so that the next binding loads the file afresh.
            dlclose(module);
            return false;
        }
        // dlsym's object pointer into a function pointer of the same width.
        std::memcpy(entry.slot, &address, sizeof address);
    }
    bound_ = true;
    return true;
}

}  // namespace PLAY
}  // namespace TRIVO
}  // namespace NOVU
