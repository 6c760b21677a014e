#pragma once
// The start-up every plug-in module runs before it answers its first InitPlugIn: the skin the
// stored skin path names, loaded from the installed skins, and its style sheet in the
// process's reader. A shared library cannot refuse to load, so a failed start-up makes
// InitPlugIn answer kPlugInBadHandle instead, and the host keeps the module with handle 0.
// Each module owns one object and names its own failure texts.
#include <mutex>
#include <string>

#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/WinDef.h"

class IBusiness;

struct ModuleStartTexts {
    const char* skinFailure;   // "加载图片资源失败" or "加载图片资源失败!"
    bool skinFailureInBox;     // shown in a message box as well as written to the debug output
    const char* styleFailure;  // "xml资源加载失败!": shown in a message box and written
};

class ModuleStartup {
public:
    explicit ModuleStartup(const ModuleStartTexts& texts,
                           const std::string& skinFolder = GetSkinFolder());
    ModuleStartup(const ModuleStartup&) = delete;
    ModuleStartup& operator=(const ModuleStartup&) = delete;

    // The first call runs the start-up, later calls answer its result again: nothing is
    // retried. kPlugInOk, or kPlugInBadHandle when there is no business interface, no skin
    // or no style sheet (the texts written, the boxes shown on the GUI thread, not waited
    // for). Any thread.
    int Run(IBusiness* business);
    // The module's skin, kept loaded for the life of the process; 0 unless the start-up
    // succeeded.
    HMODULE SkinModule() const;

private:
    int Start(IBusiness* business);
    void Fail(const char* text, bool inBox) const;

    const ModuleStartTexts texts_;
    const std::string skin_folder_;
    mutable std::mutex lock_;
    bool ran_ = false;  // guarded by lock_
    int result_ = 0;    // guarded by lock_
    HMODULE skin_ = 0;  // guarded by lock_
};
