#pragma once
// What the host's tests share: the test modules, copied into a temporary "plugins" folder,
// and access to the notes the complete module keeps.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Client/Host/PlugIn.h"
#include "Testing/Support/TempFolder.h"

namespace hosttest {

// The folder holding Complete, Playback, DupA, DupB, Failing, Sparse, Alarm, Leaving and a
// file that is no library, all named "*.plx"; empty when the copy failed. The modules are
// built with the tree; each process copies them into a temporary folder of its own (a test
// changes the folder's mode), removed when it ends (by quick_exit).
inline const std::string& ModuleFolder() {
    static auto* const copyFolder = new kvtest::TempFolder;
    static const bool removedAtExit = std::at_quick_exit([] { delete copyFolder; }) == 0;
    (void)removedAtExit;
    static const std::string folder = [] {
        namespace fs = std::filesystem;
        std::error_code error;
        std::string plugins = copyFolder->File("plugins");
        int copied = 0;
        if (fs::create_directory(plugins, error)) {
            for (const auto& entry : fs::directory_iterator(KV_HOST_TEST_MODULE_DIR, error)) {
                if (entry.path().extension() == ".plx" &&
                    fs::copy_file(entry.path(), plugins + "/" + entry.path().filename().string(),
                                  error))
                    ++copied;
            }
            std::ofstream(plugins + "/NotALibrary.plx") << "not a shared library\n";
        }
        if (copied == 0)
            plugins.clear();
        return plugins;
    }();
    return folder;
}

inline std::string Calls(CPlugIn& plugIn) {
    std::string out;
    using CallsFn = void (*)(std::string&);
    if (auto f = reinterpret_cast<CallsFn>(dlsym(plugIn.ModuleHandle(), "TestCalls")))
        f(out);
    return out;
}

inline void ClearCalls(CPlugIn& plugIn) {
    using ClearFn = void (*)();
    if (auto f = reinterpret_cast<ClearFn>(dlsym(plugIn.ModuleHandle(), "TestClearCalls")))
        f();
}

// Notes, results and the window go.
inline void Reset(CPlugIn& plugIn) {
    using ResetFn = void (*)();
    if (auto f = reinterpret_cast<ResetFn>(dlsym(plugIn.ModuleHandle(), "TestReset")))
        f();
}

inline void SetResult(CPlugIn& plugIn, const char* name, int result) {
    using SetFn = void (*)(const char*, int);
    if (auto f = reinterpret_cast<SetFn>(dlsym(plugIn.ModuleHandle(), "TestSetResult")))
        f(name, result);
}

}  // namespace hosttest
