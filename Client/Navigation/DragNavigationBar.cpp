/*
 * Reduces the navigation bar to one borrowed tab. Drag and drop on that tab do nothing, while a
 * close goes two parents up, past the caption, to the floating window; without either parent it is
 * dropped and the answer is 0.
 */
#include "Client/Navigation/DragNavigationBar.h"

#include "Client/Navigation/NavigationMessages.h"
#include "Platform/Ui/Dc.h"

void CDragNavigationBar::AddHandedTab(CNavigationBtn* tab) {
    handed_ = tab;
    AppendOpened(tab);
}

void CDragNavigationBar::ReleaseHandedTab() {
    std::lock_guard<std::recursive_mutex> guard(tabLock_);
    // Only pointers go here; the tab itself lives on with its owner.
    openedTabs_.clear();
    handed_ = nullptr;
}

void CDragNavigationBar::PaintBackground() { CPaintDC dc(this); }

// The handed tab is drag locked: it sends neither.
LRESULT CDragNavigationBar::OnTabDragMove(int, const POINT&) { return 0; }
LRESULT CDragNavigationBar::OnTabDrop(int, const POINT&) { return 0; }

LRESULT CDragNavigationBar::OnTabClose(int id) {
    CWnd* caption = GetParent();
    CWnd* floating = caption ? caption->GetParent() : nullptr;
    return floating ? floating->SendMessage(WM_NAVTAB_CLOSE, static_cast<WPARAM>(id), 0) : 0;
}
