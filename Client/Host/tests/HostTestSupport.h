#pragma once
// What the host's tests share: the test modules, built once per run into a temporary
// "plugins" folder, and access to the notes the complete module keeps.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Client/Host/PlugIn.h"
#include "Testing/Support/Program.h"
#include "Testing/Support/TempFolder.h"

namespace hosttest {

// The folder holding Complete, Playback, DupA, DupB, Failing, Sparse, Alarm, Leaving and a
// file that is no library, all named "*.plx"; empty when the build failed. The modules are
// built once in the build tree (under a lock: test processes run side by side) and copied into
// a temporary folder of this process, removed when it ends (by quick_exit).
inline const std::string& ModuleFolder() {
    static auto* const copyFolder = new kvtest::TempFolder;
    static const bool removedAtExit = std::at_quick_exit([] { delete copyFolder; }) == 0;
    (void)removedAtExit;
    static const std::string folder = [] {
        namespace fs = std::filesystem;
        const std::string build = KV_MODULE_BUILD_DIR;
        std::error_code error;
        fs::create_directories(build, error);
        const int lock = open((build + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (lock < 0 || flock(lock, LOCK_EX) != 0)
            return std::string();
        const bool built =
            kvtest::RunProgram({KV_CMAKE, "-S", KV_SOURCE_ROOT "/Client/Host/tests/modules", "-B",
                                build, "-DCMAKE_CXX_COMPILER=" KV_CXX, "-DKV_ROOT=" KV_SOURCE_ROOT,
                                "-DPLUGIN_OUT=" + build + "/plugins"},
                               nullptr) == 0 &&
            kvtest::RunProgram({KV_CMAKE, "--build", build}, nullptr) == 0;
        std::string plugins = copyFolder->File("plugins");
        if (built && fs::create_directory(plugins, error)) {
            for (const auto& entry : fs::directory_iterator(build + "/plugins", error)) {
                if (entry.path().extension() == ".plx")
                    fs::copy_file(entry.path(), plugins + "/" + entry.path().filename().string(),
                                  error);
            }
            std::ofstream(plugins + "/NotALibrary.plx") << "not a shared library\n";
        } else {
            plugins.clear();
        }
        close(lock);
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
