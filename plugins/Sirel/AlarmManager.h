#pragma once
// The alarm module's plug-in object. Its panel object is made on the GUI thread at the first
// export that needs it (InitPlugIn runs on the host's loading thread, where no widget may be
// made); its window is made by CreateWnd.
#include <memory>

#include "plugins/Sirel/DlgAlarm.h"

namespace sirel {

class CAlarmManager {
public:
    CAlarmManager(IBusiness* business, HMODULE /*skin: the panel draws no image*/, IUIManager* host)
        : business_(business), host_(host) {}
    virtual ~CAlarmManager() { DestroyPanel(); }
    CAlarmManager(const CAlarmManager&) = delete;
    CAlarmManager& operator=(const CAlarmManager&) = delete;

    // GUI thread.
    CDlgAlarm* Panel() {
        if (!panel_) panel_ = std::make_unique<CDlgAlarm>(business_, host_);
        return panel_.get();
    }
    bool HasWindow() const { return panel_ && panel_->GetSafeHwnd() != 0; }
    void DestroyPanel() {
        if (HasWindow()) panel_->DestroyWindow();
    }

private:
    IBusiness* business_;
    IUIManager* host_;
    std::unique_ptr<CDlgAlarm> panel_;
};

}  // namespace sirel
