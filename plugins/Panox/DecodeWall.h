#pragma once
// CDecodeWall: what the host holds as the plug-in handle. It owns the page object from
// InitPlugIn on; the page's window comes and goes with CreateWnd and DestroyWnd.
#include <memory>

class CDlgDecodeWall;
class IBusiness;

class CDecodeWall {
public:
    explicit CDecodeWall(IBusiness* business);
    virtual ~CDecodeWall();
    CDecodeWall(const CDecodeWall&) = delete;
    CDecodeWall& operator=(const CDecodeWall&) = delete;

    CDlgDecodeWall* Page() const { return m_pDlg.get(); }
    bool HasWindow() const;

private:
    std::unique_ptr<CDlgDecodeWall> m_pDlg;
};
