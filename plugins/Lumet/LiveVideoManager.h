#pragma once
// CLiveVideoManager: the object behind one plug-in handle. It holds the business interface
// the host handed to InitPlugIn, the module's skin and the page. The page's object is made
// with its window, on the GUI thread: a window object cannot be made on the host's loading
// thread.
#include "Platform/Ui/WinDef.h"
#include "plugins/Lumet/DlgLiveVideo.h"
#include "plugins/ModuleFrame/ModulePage.h"

class IBusiness;

class CLiveVideoManager {
public:
    CLiveVideoManager(IBusiness* business, HMODULE skin) : business_(business), skin_(skin) {}
    virtual ~CLiveVideoManager() { DestroyPage(); }
    CLiveVideoManager(const CLiveVideoManager&) = delete;
    CLiveVideoManager& operator=(const CLiveVideoManager&) = delete;

    IBusiness* Business() const { return business_; }
    // The page's window as a child of parent at the rectangle; false when it cannot be made.
    bool CreatePage(HWND parent, const RECT& rect);
    void DestroyPage();
    bool HasWindow() const { return page_.HasWindow(); }
    // Null until CreatePage made it, and once its host's window deleted it.
    CDlgLiveVideo* Page() { return page_.Existing(); }

private:
    IBusiness* const business_;  // not owned
    const HMODULE skin_;
    ModulePage<CDlgLiveVideo> page_;
};
