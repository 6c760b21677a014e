#pragma once
// The log module's plug-in object. Its panel object is made on the GUI thread at the first
// export that needs it (InitPlugIn runs on the host's loading thread, where no widget may be
// made); its window is made by CreateWnd.

#include "plugins/Ledra/LogManagerDlg.h"
#include "plugins/ModuleFrame/ModulePage.h"

namespace ledra {

class CLogManager {
public:
    CLogManager(IBusiness* business, HMODULE skin) : business_(business), skin_(skin) {}
    virtual ~CLogManager() { DestroyPanel(); }
    CLogManager(const CLogManager&) = delete;
    CLogManager& operator=(const CLogManager&) = delete;

    // GUI thread.
    CLogManagerDlg* Panel() {
        return panel_.Get(business_, skin_);
    }
    bool HasWindow() const { return panel_.HasWindow(); }
    void DestroyPanel() {
        if (HasWindow()) panel_.Existing()->DestroyWindow();
    }

private:
    IBusiness* business_;
    HMODULE skin_;
    ModulePage<CLogManagerDlg> panel_;
};

}  // namespace ledra
