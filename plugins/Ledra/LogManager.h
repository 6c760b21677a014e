#pragma once
// The log module's plug-in object. Its panel object is made on the GUI thread at the first
// export that needs it (InitPlugIn runs on the host's loading thread, where no widget may be
// made); its window is made by CreateWnd.
#include <memory>

#include "plugins/Ledra/LogManagerDlg.h"

namespace ledra {

class CLogManager {
public:
    CLogManager(IBusiness* business, HMODULE skin) : business_(business), skin_(skin) {}
    virtual ~CLogManager() { DestroyPanel(); }
    CLogManager(const CLogManager&) = delete;
    CLogManager& operator=(const CLogManager&) = delete;

    // GUI thread.
    CLogManagerDlg* Panel() {
        if (!panel_) panel_ = std::make_unique<CLogManagerDlg>(business_, skin_);
        return panel_.get();
    }
    bool HasWindow() const { return panel_ && panel_->GetSafeHwnd() != 0; }
    void DestroyPanel() {
        if (HasWindow()) panel_->DestroyWindow();
    }

private:
    IBusiness* business_;
    HMODULE skin_;
    std::unique_ptr<CLogManagerDlg> panel_;
};

}  // namespace ledra
