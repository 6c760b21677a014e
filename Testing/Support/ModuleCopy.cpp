/*
 * Gives a test process its own copies of the plug-in modules, each call in a fresh temporary
 * folder, all owned by one process-wide list.
 */
#include "Testing/Support/ModuleCopy.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "Testing/Support/TempFolder.h"

namespace kvtest {

std::string CopyModulesToTempFolder(const std::string& from) {
    // The test programs end by quick_exit, which runs no destructors of statics.
    static auto* const copies = new std::vector<std::unique_ptr<TempFolder>>;
    // The initialiser of a static runs once, so the handler is registered by the first call only
    // and the list is deleted once.
    static const bool removedAtExit = std::at_quick_exit([] { delete copies; }) == 0;
    (void)removedAtExit;
    copies->push_back(std::make_unique<TempFolder>());
    namespace fs = std::filesystem;
    std::error_code error;
    std::string plugins = copies->back()->File("plugins");
    int copied = 0;
    if (fs::create_directory(plugins, error)) {
        // An unreadable folder yields no entries and a failed copy isn't counted.
        for (const auto& entry : fs::directory_iterator(from, error)) {
            if (entry.path().extension() == ".plx" &&
                fs::copy_file(entry.path(), plugins + "/" + entry.path().filename().string(), error))
                ++copied;
        }
    }
    if (copied == 0) plugins.clear();
    return plugins;
}

}  // namespace kvtest
