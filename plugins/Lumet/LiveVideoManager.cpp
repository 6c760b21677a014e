/*
 * Makes the live-video page on demand, places it in the host's window and destroys that window
 * again.
 */
#include "plugins/Lumet/LiveVideoManager.h"

bool CLiveVideoManager::CreatePage(HWND parent, const RECT& rect) {
    CWnd* parentWnd = CWnd::FromHandle(parent);
    if (parentWnd == nullptr) return false;
    CDlgLiveVideo* page = page_.Existing();
    if (page == nullptr) {
        page = page_.Get();
        page->SetBusiness(business_);
        page->SetSkinModule(skin_);
    }
    // With a window already there, the page is only moved and keeps its parent.
    if (page->GetSafeHwnd() == 0 && !page->Create(parentWnd)) return false;
    page->MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return true;
}

void CLiveVideoManager::DestroyPage() {
    if (HasWindow()) page_.Existing()->DestroyWindow();
}
