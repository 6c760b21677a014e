#pragma once
// The alarm module's plug-in object: the panel object, made with the plug-in object, its
// window made by CreateWnd.
#include <memory>

#include "plugins/Sirel/DlgAlarm.h"

namespace sirel {

class CAlarmManager {
public:
    CAlarmManager(IBusiness* business, HMODULE /*skin: the panel draws no image*/, IUIManager* host)
        : panel_(std::make_unique<CDlgAlarm>(business, host)) {}
    virtual ~CAlarmManager() { DestroyPanel(); }
    CAlarmManager(const CAlarmManager&) = delete;
    CAlarmManager& operator=(const CAlarmManager&) = delete;

    CDlgAlarm* Panel() const { return panel_.get(); }
    bool HasWindow() const { return panel_->GetSafeHwnd() != 0; }
    void DestroyPanel() {
        if (HasWindow()) panel_->DestroyWindow();
    }

private:
    std::unique_ptr<CDlgAlarm> panel_;
};

}  // namespace sirel
