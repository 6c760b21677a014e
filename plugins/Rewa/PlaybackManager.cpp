#include "plugins/Rewa/PlaybackManager.h"

#include "plugins/Rewa/DlgPlayback.h"
#include "plugins/Rewa/RewaModule.h"

CPlaybackManager::CPlaybackManager(IBusiness* business) : business_(business) {}

CPlaybackManager::~CPlaybackManager() {
    if (page_ != nullptr && page_alive_.isNull()) {
        (void)page_.release();  // gone with the host's window
        return;
    }
    DestroyPage();
}

bool CPlaybackManager::CreatePage(HWND parent, const RECT& rect) {
    CWnd* parentWnd = CWnd::FromHandle(parent);
    if (parentWnd == nullptr) return false;
    if (page_ != nullptr && page_alive_.isNull()) (void)page_.release();
    if (page_ == nullptr) {
        page_ = std::make_unique<CDlgPlayback>();
        page_alive_ = page_->GetQWidget();
        page_->SetBusiness(business_);
        page_->SetSkinModule(rewa::SkinModule());
    }
    if (page_->GetSafeHwnd() != 0) return true;
    if (!page_->Create(parentWnd)) return false;
    page_->MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return true;
}

void CPlaybackManager::DestroyPage() {
    if (page_ != nullptr && !page_alive_.isNull() && page_->GetSafeHwnd() != 0)
        page_->DestroyWindow();
}

bool CPlaybackManager::HasWindow() const {
    return page_ != nullptr && !page_alive_.isNull() && page_->GetSafeHwnd() != 0;
}
