#pragma once
// CRecordManager: the object behind one plug-in handle. It keeps the business interface and
// the host interface InitPlugIn received, the module's skin, and the page, whose object is
// made with its window on the GUI thread (InitPlugIn runs on the host's loading thread, where
// no window is made).
#include "Platform/Ui/WinDef.h"
#include "plugins/Kelda/Panel/DlgRecordManager.h"
#include "plugins/ModuleFrame/ModulePage.h"

class IBusiness;
class IUIManager;

class CRecordManager {
public:
    CRecordManager(IBusiness* business, HMODULE skin, IUIManager* host)
        : business_(business), host_(host), skin_(skin) {}
    virtual ~CRecordManager() { DestroyPage(); }
    CRecordManager(const CRecordManager&) = delete;
    CRecordManager& operator=(const CRecordManager&) = delete;

    IBusiness* Business() const { return business_; }
    // The page's window as a child of parent at the rectangle; false when it cannot be made.
    bool CreatePage(HWND parent, const RECT& rect);
    void DestroyPage();
    bool HasWindow() const { return page_.HasWindow(); }
    // Null until CreatePage made it, and once its host's window deleted it.
    CDlgRecordManager* Page() { return page_.Existing(); }

private:
    IBusiness* const business_;  // not owned
    IUIManager* const host_;     // not owned
    const HMODULE skin_;
    ModulePage<CDlgRecordManager> page_;
};
