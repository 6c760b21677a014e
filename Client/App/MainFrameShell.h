#pragma once
// CMainFrameShell: the client's main frame as the start-up sees it. It gives the frame the
// shell's navigation bar and client view bar, the business manager's password change and
// asset query, and the end of the message loop once the frame has closed.
#include <memory>

#include "Client/App/ShellFrame.h"

class CMainFrame;

class CMainFrameShell : public IShellFrame {
public:
    explicit CMainFrameShell(IBusinessLife& life);
    ~CMainFrameShell() override;

    bool Create(IBusiness* business) override;
    CWnd* Window() override;
    void SetResolution(int mode) override;
    void Close() override;
    bool RestartRequested() const override;

    CMainFrame* Frame() const { return frame_.get(); }

private:
    IBusinessLife& life_;
    std::unique_ptr<CMainFrame> frame_;
};
