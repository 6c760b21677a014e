#pragma once
// CDecodeWall: what the host holds as the plug-in handle. It owns the page object from the
// first CreateWnd on: a window object is a widget here, and InitPlugIn runs on the host's
// loading thread, where no widget may be made. The page's window comes and goes with
// CreateWnd and DestroyWnd.
#include <QPointer>
#include <memory>

class CDlgDecodeWall;
class IBusiness;

class CDecodeWall {
public:
    explicit CDecodeWall(IBusiness* business);
    virtual ~CDecodeWall();
    CDecodeWall(const CDecodeWall&) = delete;
    CDecodeWall& operator=(const CDecodeWall&) = delete;

    // The page object, made on the first call (GUI thread only).
    CDlgDecodeWall* Page();
    bool HasWindow() const;

private:
    IBusiness* m_pBusiness;  // not owned
    std::unique_ptr<CDlgDecodeWall> m_pDlg;
    // The page's widget: the host's window deletes its children, the page among them.
    QPointer<QObject> m_pageAlive;
};
