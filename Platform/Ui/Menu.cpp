#include "Platform/Ui/Menu.h"

#include <algorithm>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/WndT.h"

// The window a menu is shown in while it is tracked.
class CMenuWindow : public CWndT<QWidget> {
public:
    explicit CMenuWindow(CMenu* menu) : menu_(menu) {}
    int Highlight() const { return highlight_; }

protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect c;
        GetClientRect(&c);
        dc.FillSolidRect(&c, GetSysColor(COLOR_3DFACE));
        for (int i = 0; i < menu_->GetMenuItemCount(); ++i) Paint(&dc, i, ODA_DRAWENTIRE);
    }
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnMouseMove(UINT, CPoint point) override {
        const int item = menu_->ItemFromPoint(point);
        if (item == highlight_) return;
        highlight_ = item;
        Invalidate(FALSE);
    }
    void OnLButtonUp(UINT, CPoint point) override {
        const int item = menu_->ItemFromPoint(point);
        if (item >= 0) menu_->Choose(item);
    }

private:
    void Paint(CDC* dc, int position, UINT action) {
        const CMenu::Item& item = menu_->items_[position];
        DRAWITEMSTRUCT d;
        d.CtlType = ODT_MENU;
        d.itemID = static_cast<UINT>(item.id);
        d.itemAction = action;
        d.itemState = position == highlight_ ? ODS_SELECTED : 0;
        if (item.flags & (MF_GRAYED | MF_DISABLED)) d.itemState |= ODS_DISABLED;
        d.hDC = dc;
        d.rcItem = menu_->GetItemRect(position);
        d.itemData = item.data;
        if (item.flags & MF_OWNERDRAW) {
            menu_->DrawItem(&d);
            return;
        }
        CRect r(d.rcItem);
        if (item.flags & MF_SEPARATOR) {
            dc->FillSolidRect(r.left + 2, r.top + r.Height() / 2, r.Width() - 4, 1,
                              GetSysColor(COLOR_BTNSHADOW));
            return;
        }
        if (d.itemState & ODS_SELECTED) dc->FillSolidRect(&r, GetSysColor(COLOR_HIGHLIGHT));
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor((d.itemState & ODS_SELECTED) ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                      : GetSysColor(COLOR_WINDOWTEXT));
        r.left += 20;
        dc->DrawText(item.text, &r, DT_SINGLELINE | DT_VCENTER);
    }

    CMenu* menu_;
    int highlight_ = -1;
};

CMenu::CMenu() = default;

CMenu::~CMenu() = default;

BOOL CMenu::CreatePopupMenu() {
    if (created_) return FALSE;
    created_ = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu() {
    if (!created_) return FALSE;
    if (window_ != nullptr && window_->GetSafeHwnd() != 0) window_->DestroyWindow();
    window_.reset();
    items_.clear();
    created_ = false;
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const void* data) {
    if (!created_) return FALSE;
    Item item;
    item.flags = flags;
    item.id = id;
    if (flags & MF_OWNERDRAW) {
        item.data = reinterpret_cast<uintptr_t>(data);
    } else if (data != nullptr && !(flags & MF_SEPARATOR)) {
        item.text = static_cast<const char*>(data);
    }
    items_.push_back(item);
    return TRUE;
}

UINT CMenu::GetMenuItemID(int position) const {
    if (position < 0 || position >= GetMenuItemCount()) return kMenuStateUnknown;
    return static_cast<UINT>(items_[position].id);
}

int CMenu::FindByCommand(UINT id) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (!(items_[i].flags & MF_POPUP) && items_[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
    const int position = (flags & MF_BYPOSITION) ? static_cast<int>(item) : FindByCommand(item);
    if (position < 0 || position >= GetMenuItemCount()) return kMenuStateUnknown;
    return items_[position].flags &
           (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
    const int position = (enable & MF_BYPOSITION) ? static_cast<int>(item) : FindByCommand(item);
    if (position < 0 || position >= GetMenuItemCount()) return kMenuStateUnknown;
    const UINT old = items_[position].flags & (MF_GRAYED | MF_DISABLED);
    items_[position].flags = (items_[position].flags & ~(MF_GRAYED | MF_DISABLED)) |
                             (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT CMenu::CheckMenuItem(UINT item, UINT check) {
    const int position = (check & MF_BYPOSITION) ? static_cast<int>(item) : FindByCommand(item);
    if (position < 0 || position >= GetMenuItemCount()) return kMenuStateUnknown;
    const UINT old = items_[position].flags & MF_CHECKED;
    items_[position].flags = (items_[position].flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}

void CMenu::Layout() {
    for (Item& item : items_) {
        if (item.flags & MF_OWNERDRAW) {
            MEASUREITEMSTRUCT m;
            m.itemID = static_cast<UINT>(item.id);
            m.itemData = item.data;
            MeasureItem(&m);
            item.size = CSize(m.itemWidth, m.itemHeight);
        } else {
            item.size = CSize(120, (item.flags & MF_SEPARATOR) ? 8 : 22);
        }
    }
}

CRect CMenu::GetItemRect(int position) const {
    long width = 0;
    for (const Item& item : items_) width = std::max(width, item.size.cx);
    long top = 0;
    for (int i = 0; i < position && i < GetMenuItemCount(); ++i) top += items_[i].size.cy;
    const long height =
        position >= 0 && position < GetMenuItemCount() ? items_[position].size.cy : 0;
    return CRect(0, top, width, top + height);
}

int CMenu::ItemFromPoint(CPoint point) const {
    for (int i = 0; i < GetMenuItemCount(); ++i) {
        if (GetItemRect(i).PtInRect(point)) return i;
    }
    return -1;
}

BOOL CMenu::TrackPopupMenu(UINT, int x, int y, CWnd* owner) {
    if (!created_) return FALSE;
    owner_ = owner;
    Layout();
    if (window_ == nullptr) window_ = std::make_unique<CMenuWindow>(this);
    if (window_->GetSafeHwnd() == 0 &&
        !window_->CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0)) {
        return FALSE;
    }
    const CRect last = GetItemRect(GetMenuItemCount() - 1);
    window_->MoveWindow(x, y, std::max<long>(last.Width(), 1), std::max<long>(last.bottom, 1));
    window_->ShowWindow(SW_SHOW);
    window_->Invalidate(FALSE);
    return TRUE;
}

CWnd* CMenu::GetPopupWindow() const {
    return window_ != nullptr && window_->GetSafeHwnd() != 0 && window_->IsWindowVisible()
               ? window_.get()
               : nullptr;
}

void CMenu::Choose(int position) {
    const Item& item = items_[position];
    if (item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP)) return;
    const UINT id = static_cast<UINT>(item.id);
    window_->ShowWindow(SW_HIDE);
    if (owner_ != nullptr) owner_->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}
