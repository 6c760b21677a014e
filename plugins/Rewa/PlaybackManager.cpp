/*
 * Makes and destroys the page window for one plug-in handle, reusing a page object that is already
 * there.
 */
#include "plugins/Rewa/PlaybackManager.h"

bool CPlaybackManager::CreatePage(HWND parent, const RECT& rect) {
    CWnd* parentWnd = CWnd::FromHandle(parent);
    if (parentWnd == nullptr) return false;
    CDlgPlayback* page = page_.Existing();
    if (page == nullptr) {
        page = page_.Get();
        page->SetBusiness(business_);
        page->SetSkinModule(skin_);
    }
    // A window that already exists keeps its place; rect is not applied again.
    if (page->GetSafeHwnd() != 0) return true;
    if (!page->Create(parentWnd)) return false;
    page->MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return true;
}

void CPlaybackManager::DestroyPage() {
    // Does nothing without a window, so the destructor may follow an explicit call.
    if (HasWindow()) page_.Existing()->DestroyWindow();
}
