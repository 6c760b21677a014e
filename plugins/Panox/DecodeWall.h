#pragma once
// CDecodeWall: what the host holds as the plug-in handle. It owns the page object from the
// first CreateWnd on: a window object is a widget here, and InitPlugIn runs on the host's
// loading thread, where no widget may be made. The page's window comes and goes with
// CreateWnd and DestroyWnd.
#include "Platform/Ui/WinDef.h"
#include "plugins/ModuleFrame/ModulePage.h"
#include "plugins/Panox/DlgDecodeWall.h"

class IBusiness;

class CDecodeWall {
public:
    // The page's windows take their images from the module itself.
    CDecodeWall(IBusiness* business, HMODULE /*skin*/) : m_pBusiness(business) {}
    // The window goes first, taking the panes with it, then the object.
    virtual ~CDecodeWall() {
        if (HasWindow()) m_page.Existing()->DestroyWindow();
    }
    CDecodeWall(const CDecodeWall&) = delete;
    CDecodeWall& operator=(const CDecodeWall&) = delete;

    // The page object, made on the first call and again once its host's window deleted it
    // (GUI thread only).
    CDlgDecodeWall* Page();
    bool HasWindow() const { return m_page.HasWindow(); }

private:
    IBusiness* const m_pBusiness;  // not owned
    ModulePage<CDlgDecodeWall> m_page;
};
