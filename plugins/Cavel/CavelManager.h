#pragma once
// The configuration module's plug-in object. Its panel object is made on the GUI thread at
// the first export that needs it (InitPlugIn runs on the host's loading thread, where no
// widget may be made); CreateWnd and DestroyWnd of its window hold the manager's lock.
#include <mutex>

#include "plugins/Cavel/DlgCavel.h"
#include "plugins/ModuleFrame/ModulePage.h"

namespace cavel {

class CCavelManager {
public:
    CCavelManager(IBusiness* business, HMODULE skin) : business_(business), skin_(skin) {}
    virtual ~CCavelManager() { DestroyPanel(); }
    CCavelManager(const CCavelManager&) = delete;
    CCavelManager& operator=(const CCavelManager&) = delete;

    // GUI thread.
    CDlgCavel* Panel() {
        return panel_.Get(business_, skin_);
    }
    bool HasWindow() const { return panel_.HasWindow(); }
    std::mutex& Lock() { return lock_; }
    void DestroyPanel() {
        std::lock_guard<std::mutex> guard(lock_);
        if (HasWindow()) panel_.Existing()->DestroyWindow();
    }

private:
    IBusiness* business_;
    HMODULE skin_;
    std::mutex lock_;
    ModulePage<CDlgCavel> panel_;
};

}  // namespace cavel
