#pragma once
// CPlaybackManager: the object behind one plug-in handle: the business interface the host
// handed to InitPlugIn and the page. The page's object is made on the GUI thread with its
// window; InitPlugIn runs on the host's loading thread.
#include <QPointer>
#include <memory>

#include "Platform/Ui/WinDef.h"

class CDlgPlayback;
class IBusiness;

class CPlaybackManager {
public:
    explicit CPlaybackManager(IBusiness* business);
    virtual ~CPlaybackManager();
    CPlaybackManager(const CPlaybackManager&) = delete;
    CPlaybackManager& operator=(const CPlaybackManager&) = delete;

    IBusiness* Business() const { return business_; }
    // The page as a child of parent at the rectangle; true also when it exists already.
    bool CreatePage(HWND parent, const RECT& rect);
    void DestroyPage();
    bool HasWindow() const;
    CDlgPlayback* Page() const { return page_.get(); }

private:
    IBusiness* const business_;  // not owned
    std::unique_ptr<CDlgPlayback> page_;
    // The host's window deletes the page's widget when it goes.
    QPointer<QObject> page_alive_;
};
