#pragma once
// CPlaybackManager: the object behind one plug-in handle: the business interface the host
// handed to InitPlugIn, the module's skin and the page. The page's object is made on the GUI
// thread with its window; InitPlugIn runs on the host's loading thread.
#include "Platform/Ui/WinDef.h"
#include "plugins/ModuleFrame/ModulePage.h"
#include "plugins/Rewa/DlgPlayback.h"

class IBusiness;

class CPlaybackManager {
public:
    CPlaybackManager(IBusiness* business, HMODULE skin) : business_(business), skin_(skin) {}
    virtual ~CPlaybackManager() { DestroyPage(); }
    CPlaybackManager(const CPlaybackManager&) = delete;
    CPlaybackManager& operator=(const CPlaybackManager&) = delete;

    IBusiness* Business() const { return business_; }
    // The page as a child of parent at the rectangle; true also when it exists already.
    bool CreatePage(HWND parent, const RECT& rect);
    void DestroyPage();
    bool HasWindow() const { return page_.HasWindow(); }
    // Null until CreatePage made it, and once its host's window deleted it.
    CDlgPlayback* Page() { return page_.Existing(); }

private:
    IBusiness* const business_;  // not owned
    const HMODULE skin_;
    ModulePage<CDlgPlayback> page_;
};
