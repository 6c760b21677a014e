#pragma once
// CRecordManager: the object behind one plug-in handle. It keeps the business interface and
// the host interface InitPlugIn received, and the page, whose object is made with its window
// on the GUI thread (InitPlugIn runs on the host's loading thread, where no window is made).
#include <QPointer>
#include <memory>

#include "Platform/Ui/WinDef.h"

class CDlgRecordManager;
class IBusiness;
class IUIManager;

class CRecordManager {
public:
    CRecordManager(IBusiness* business, IUIManager* host);
    virtual ~CRecordManager();
    CRecordManager(const CRecordManager&) = delete;
    CRecordManager& operator=(const CRecordManager&) = delete;

    IBusiness* Business() const { return business_; }
    // The page's window as a child of parent at the rectangle; false when it cannot be made.
    bool CreatePage(HWND parent, const RECT& rect);
    void DestroyPage();
    bool HasWindow() const;
    // Null until CreatePage made it.
    CDlgRecordManager* Page() const { return page_.get(); }

private:
    IBusiness* const business_;  // not owned
    IUIManager* const host_;     // not owned
    std::unique_ptr<CDlgRecordManager> page_;
    // The page's widget: the host's window it lives in deletes it when that window goes.
    QPointer<QObject> pageAlive_;
};

// The handles this module hands out: ids from 1 up, so that a stale or forged handle finds
// nothing. InitPlugIn adds on the host's loading thread; every other export looks up on the
// GUI thread.
namespace kelda {

int AddRecordManager(std::unique_ptr<CRecordManager> manager);
// Null for a handle of 0 or less and for one not handed out or taken back.
CRecordManager* FindRecordManager(int handle);
std::unique_ptr<CRecordManager> TakeRecordManager(int handle);

}  // namespace kelda
