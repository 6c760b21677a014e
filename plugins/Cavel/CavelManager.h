#pragma once
// The configuration module's plug-in object: the panel object, made with the plug-in object;
// CreateWnd and DestroyWnd of its window hold the manager's lock.
#include <memory>
#include <mutex>

#include "plugins/Cavel/DlgCavel.h"

namespace cavel {

class CCavelManager {
public:
    CCavelManager(IBusiness* business, HMODULE skin)
        : panel_(std::make_unique<CDlgCavel>(business, skin)) {}
    virtual ~CCavelManager() { DestroyPanel(); }
    CCavelManager(const CCavelManager&) = delete;
    CCavelManager& operator=(const CCavelManager&) = delete;

    CDlgCavel* Panel() const { return panel_.get(); }
    bool HasWindow() const { return panel_->GetSafeHwnd() != 0; }
    std::mutex& Lock() { return lock_; }
    void DestroyPanel() {
        std::lock_guard<std::mutex> guard(lock_);
        if (HasWindow()) panel_->DestroyWindow();
    }

private:
    std::mutex lock_;
    std::unique_ptr<CDlgCavel> panel_;
};

}  // namespace cavel
