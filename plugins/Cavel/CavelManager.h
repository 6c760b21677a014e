#pragma once
// The configuration module's plug-in object. Its panel object is made on the GUI thread at
// the first export that needs it (InitPlugIn runs on the host's loading thread, where no
// widget may be made); CreateWnd and DestroyWnd of its window hold the manager's lock.
#include <memory>
#include <mutex>

#include "plugins/Cavel/DlgCavel.h"

namespace cavel {

class CCavelManager {
public:
    CCavelManager(IBusiness* business, HMODULE skin) : business_(business), skin_(skin) {}
    virtual ~CCavelManager() { DestroyPanel(); }
    CCavelManager(const CCavelManager&) = delete;
    CCavelManager& operator=(const CCavelManager&) = delete;

    // GUI thread.
    CDlgCavel* Panel() {
        if (!panel_) panel_ = std::make_unique<CDlgCavel>(business_, skin_);
        return panel_.get();
    }
    bool HasWindow() const { return panel_ && panel_->GetSafeHwnd() != 0; }
    std::mutex& Lock() { return lock_; }
    void DestroyPanel() {
        std::lock_guard<std::mutex> guard(lock_);
        if (HasWindow()) panel_->DestroyWindow();
    }

private:
    IBusiness* business_;
    HMODULE skin_;
    std::mutex lock_;
    std::unique_ptr<CDlgCavel> panel_;
};

}  // namespace cavel
