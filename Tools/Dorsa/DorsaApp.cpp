/*
 * Chooses between two ways to run the job and turns its result into an exit status. Without a
 * display the messages become lines on the standard error; with one, the module's entry is looked
 * up by name and called, so this program needs no link to it.
 */
#include "Tools/Dorsa/DorsaApp.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "Platform/Win/CodePage.h"
#include "Tools/Dorsa/DorsaBoxes.h"
#include "Tools/Dorsa/DorsaJob.h"

namespace {

bool Set(const char* name) {
    // A variable set to an empty text counts as not set.
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

}  // namespace

bool DorsaHasDisplay() {
    return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("QT_QPA_PLATFORM");
}

int RunWithStandardError(const std::string& baseFolder) {
    DorsaJob job(baseFolder, [](const char* text, UINT) {
        std::fprintf(stderr, "%s\n", kvwin::AnsiToUtf8Lossy(text).c_str());
    });
    bool done = false;
    std::thread worker([&job, &done] { done = job.Run(); });
    // The join comes before done is read, so a plain bool is enough between the two threads.
    worker.join();
    return done ? 0 : kDorsaExitFailed;
}

bool RunThroughMessageBoxModule(const std::string& baseFolder, int argc, char** argv,
                                int& status) {
    // Never unloaded: Qt's state lives in it until the process ends.
    void* module = dlopen((baseFolder + "/" + kDorsaBoxesModule).c_str(), RTLD_NOW | RTLD_LOCAL);
    // Both early returns leave status untouched, as no job has started.
    if (module == nullptr) return false;
    auto run =
        reinterpret_cast<DorsaRunWithMessageBoxesFn>(dlsym(module, kDorsaRunWithMessageBoxes));
    if (run == nullptr) return false;
    status = run(baseFolder.c_str(), argc, argv) ? 0 : kDorsaExitFailed;
    return true;
}
