#pragma once
// CLiveVideoManager: the object behind one plug-in handle. It holds the business interface
// the host handed to InitPlugIn and the page. The page's object is made with its window, on
// the GUI thread: a window object cannot be made on the host's loading thread.
#include <QPointer>
#include <memory>

#include "Platform/Ui/WinDef.h"

class CDlgLiveVideo;
class IBusiness;

class CLiveVideoManager {
public:
    explicit CLiveVideoManager(IBusiness* business);
    virtual ~CLiveVideoManager();
    CLiveVideoManager(const CLiveVideoManager&) = delete;
    CLiveVideoManager& operator=(const CLiveVideoManager&) = delete;

    IBusiness* Business() const { return business_; }
    // The page's window as a child of parent at the rectangle; false when it cannot be made.
    bool CreatePage(HWND parent, const RECT& rect);
    void DestroyPage();
    bool HasWindow() const;
    // Null until CreatePage made it.
    CDlgLiveVideo* Page() const { return page_.get(); }

private:
    IBusiness* const business_;  // not owned
    std::unique_ptr<CDlgLiveVideo> page_;
    // The page's widget: the host's window it lives in deletes it when that window goes.
    QPointer<QObject> pageAlive_;
};
