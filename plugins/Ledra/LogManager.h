#pragma once
// The log module's plug-in object: the panel object, made with the plug-in object, its window
// made by CreateWnd.
#include <memory>

#include "plugins/Ledra/LogManagerDlg.h"

namespace ledra {

class CLogManager {
public:
    CLogManager(IBusiness* business, HMODULE skin)
        : panel_(std::make_unique<CLogManagerDlg>(business, skin)) {}
    virtual ~CLogManager() { DestroyPanel(); }
    CLogManager(const CLogManager&) = delete;
    CLogManager& operator=(const CLogManager&) = delete;

    CLogManagerDlg* Panel() const { return panel_.get(); }
    bool HasWindow() const { return panel_->GetSafeHwnd() != 0; }
    void DestroyPanel() {
        if (HasWindow()) panel_->DestroyWindow();
    }

private:
    std::unique_ptr<CLogManagerDlg> panel_;
};

}  // namespace ledra
