#include "plugins/Lumet/LiveVideoManager.h"

#include "plugins/Lumet/DlgLiveVideo.h"
#include "plugins/Lumet/LumetModule.h"

CLiveVideoManager::CLiveVideoManager(IBusiness* business) : business_(business) {}

CLiveVideoManager::~CLiveVideoManager() {
    if (page_ != nullptr && pageAlive_.isNull()) {
        (void)page_.release();  // gone with the host's window
        return;
    }
    DestroyPage();
}

bool CLiveVideoManager::CreatePage(HWND parent, const RECT& rect) {
    CWnd* parentWnd = CWnd::FromHandle(parent);
    if (parentWnd == nullptr) return false;
    if (page_ != nullptr && pageAlive_.isNull()) (void)page_.release();  // went with its host
    if (page_ == nullptr) {
        page_ = std::make_unique<CDlgLiveVideo>();
        pageAlive_ = page_->GetQWidget();
        page_->SetBusiness(business_);
        page_->SetSkinModule(lumet::SkinModule());
    }
    if (page_->GetSafeHwnd() == 0 && !page_->Create(parentWnd)) return false;
    page_->MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return true;
}

void CLiveVideoManager::DestroyPage() {
    if (page_ != nullptr && !pageAlive_.isNull() && page_->GetSafeHwnd() != 0)
        page_->DestroyWindow();
}

bool CLiveVideoManager::HasWindow() const {
    return page_ != nullptr && !pageAlive_.isNull() && page_->GetSafeHwnd() != 0;
}
