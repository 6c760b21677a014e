#include "FilePlayer/Binding/PlayerBinding.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <string>

#include "FilePlayer/Binding/ModuleDirectory.h"

namespace {

PlayerLibraryBinding g_binding;
int g_loads = 0;

struct Entry {
    const char* name;
    void* slot;
};

#define SPOOLET_ENTRY_POINT(name) Entry{#name, &g_binding.name},

bool LookUpAll(void* handle) {
    const Entry entries[] = {SPOOLET_PLAYER_ENTRIES(SPOOLET_ENTRY_POINT)};
    for (const Entry& e : entries) {
        void* symbol = dlsym(handle, e.name);
        if (symbol == nullptr) return false;
        // Every slot is a plain function pointer of the same size.
        *static_cast<void**>(e.slot) = symbol;
    }
    return true;
}

void ClearEntries() {
    PlayerLibraryBinding empty;
    empty.handle = g_binding.handle;
    g_binding = empty;
}

}  // namespace

const PlayerLibraryBinding& PlayerLibrary() { return g_binding; }

namespace spoolet {
PlayerLibraryBinding& PlayerLibraryForTests() { return g_binding; }
}  // namespace spoolet

void* LoadPlayerLibrary() {
    ++g_loads;
    const std::string path = GetModuleDirectory() + "player/Vidra/Vidra.so";
    // Loaded where it really lies, so that the libraries it needs are found from its own
    // folder even when the name is a link (the build links it there).
    char real[PATH_MAX];
    if (::realpath(path.c_str(), real) == nullptr) return nullptr;
    return dlopen(real, RTLD_NOW | RTLD_LOCAL);
}

bool BindPlayerLibrary() {
    if (g_binding.complete) return true;
    void* handle = LoadPlayerLibrary();
    if (handle == nullptr) return false;
    g_binding.handle = handle;
    if (!LookUpAll(handle)) {
        // An incomplete binding binds nothing: no operation may call a half-bound library.
        ClearEntries();
        return false;
    }
    g_binding.complete = true;
    return true;
}

bool FinishPlayerLibrary() {
    if (g_binding.Spoolet_Fini == nullptr) return false;
    g_binding.Spoolet_Fini();
    g_binding.Spoolet_Fini = nullptr;
    return true;
}

namespace spoolet {
int PlayerLibraryLoadCount() { return g_loads; }
}  // namespace spoolet
