#pragma once
// What the host's tests share: the test modules, copied into a temporary "plugins" folder,
// and access to the notes the complete module keeps.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Client/Host/PlugIn.h"
#include "Testing/Support/ModuleCopy.h"

namespace hosttest {

// The folder holding Complete, Playback, DupA, DupB, Failing, Sparse, Alarm, Leaving and a
// file that is no library, all named "*.plx"; empty when the copy failed. Each process works
// on its own copy of the modules built with the tree (a test changes the folder's mode).
inline const std::string& ModuleFolder() {
    static const std::string folder = [] {
        std::string plugins = kvtest::CopyModulesToTempFolder(KV_HOST_TEST_MODULE_DIR);
        if (!plugins.empty()) std::ofstream(plugins + "/NotALibrary.plx") << "not a shared library\n";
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
