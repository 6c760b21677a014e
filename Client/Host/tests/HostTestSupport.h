#pragma once
// What the host's tests share: the test modules, built once per run into a temporary
// "plugins" folder, and access to the notes the complete module keeps.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Client/Host/PlugIn.h"

namespace hosttest {

// The folder holding Complete, Playback, DupA, DupB, Failing, Sparse, Alarm, Leaving and a file that
// is no library, all named "*.plx"; empty when the build failed. The modules are built once in
// the build tree (under a lock: test processes run side by side) and copied into a fresh
// temporary folder per process.
inline const std::string& ModuleFolder() {
    static const std::string folder = [] {
        const std::string build = KV_MODULE_BUILD_DIR;
        mkdir(build.c_str(), 0755);
        const int lock = open((build + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (lock < 0 || flock(lock, LOCK_EX) != 0)
            return std::string();
        const std::string log = " >> " + build + "/log 2>&1";
        const std::string configure = std::string(KV_CMAKE) + " -S " KV_SOURCE_ROOT
                                      "/Client/Host/tests/modules -B " + build +
                                      " -DCMAKE_CXX_COMPILER=" KV_CXX " -DKV_ROOT=" KV_SOURCE_ROOT
                                      " -DPLUGIN_OUT=" + build + "/plugins" + log;
        const std::string make = std::string(KV_CMAKE) + " --build " + build + log;
        const bool built = std::system(configure.c_str()) == 0 && std::system(make.c_str()) == 0;
        char base[] = "/tmp/kv-host-XXXXXX";
        std::string plugins;
        if (built && mkdtemp(base) != nullptr) {
            plugins = std::string(base) + "/plugins";
            const std::string copy = "mkdir -m 755 " + plugins + " && cp " + build +
                                     "/plugins/*.plx " + plugins;
            if (std::system(copy.c_str()) != 0)
                plugins.clear();
        }
        close(lock);
        if (!plugins.empty()) {
            static const std::string copyRoot = base;
            std::atexit([] { std::filesystem::remove_all(copyRoot); });
        }
        if (!plugins.empty())
            std::ofstream(plugins + "/NotALibrary.plx") << "not a shared library\n";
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
