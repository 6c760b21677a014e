#include "Client/App/MainFrameShell.h"

#include <QCoreApplication>

#include "Client/App/BusinessLife.h"
#include "Client/Frame/MainFrame.h"
#include "Client/Frame/ShellFrameParts.h"
#include "Client/Host/UIManager.h"

CMainFrameShell::CMainFrameShell(IBusinessLife& life) : life_(life) {}

CMainFrameShell::~CMainFrameShell() = default;

bool CMainFrameShell::Create(IBusiness* business) {
    CUIManager* ui = CUIManager::GetInstance();
    ui->SetBusiness(business);
    MainFrameParts parts = ShellFrameParts(business, ui);
    IBusinessLife& life = life_;
    parts.changePassword = [&life](const char* password, bool& changed) {
        return life.RequestChangePW(password, changed);
    };
    parts.queryAssetDir = [&life] { return life.QueryAssetDir(); };
    // exit, not quit: Qt's quit first asks every top-level window to close, and a window of ours
    // still up (a tip the plug-ins take down only when they are uninitialised) would refuse it,
    // leaving the client running after its frame went.
    parts.onClosed = [] { QCoreApplication::exit(0); };
    frame_ = std::make_unique<CMainFrame>(business, ui, std::move(parts));
    return frame_->Create(0);
}

CWnd* CMainFrameShell::Window() { return frame_.get(); }

void CMainFrameShell::SetResolution(int mode) {
    if (frame_) frame_->SetResolutionMode(mode);
}

void CMainFrameShell::Close() {
    if (frame_) frame_->PlainClose();
}

bool CMainFrameShell::RestartRequested() const { return frame_ && frame_->RestartRequested(); }
