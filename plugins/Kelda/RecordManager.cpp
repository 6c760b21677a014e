/*
 * Brings the page's window up inside a host window and takes it down again; a new page gets its
 * business, host and skin before its window is made, and a repeated call only moves the window.
 */
#include "plugins/Kelda/RecordManager.h"

bool CRecordManager::CreatePage(HWND parent, const RECT& rect) {
    CWnd* parentWnd = CWnd::FromHandle(parent);
    if (parentWnd == nullptr) return false;
    CDlgRecordManager* page = page_.Existing();
    if (page == nullptr) {
        page = page_.Get();
        page->SetBusiness(business_, host_);
        page->SetSkinModule(skin_);
    }
    if (page->GetSafeHwnd() == 0 && !page->Create(parentWnd)) return false;
    page->MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return true;
}

void CRecordManager::DestroyPage() {
    if (HasWindow()) page_.Existing()->DestroyWindow();
}
