#pragma once
// The alarm module's plug-in object. Its panel object is made on the GUI thread at the first
// export that needs it (InitPlugIn runs on the host's loading thread, where no widget may be
// made); its window is made by CreateWnd.

#include "plugins/Sirel/DlgAlarm.h"
#include "plugins/ModuleFrame/ModulePage.h"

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
        return panel_.Get(business_, host_);
    }
    bool HasWindow() const { return panel_.HasWindow(); }
    void DestroyPanel() {
        if (HasWindow()) panel_.Existing()->DestroyWindow();
    }

private:
    IBusiness* business_;
    IUIManager* host_;
    ModulePage<CDlgAlarm> panel_;
};

}  // namespace sirel
