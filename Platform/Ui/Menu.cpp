#include "Platform/Ui/Menu.h"

#include <QAction>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <algorithm>
#include <mutex>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/GuiText.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/Wnd.h"

// The window a menu is shown in while it is tracked: Qt's menu (keys, submenus, a click
// outside closes it) with the items measured and painted as window code says.
class CMenuPopup : public QMenu {
public:
    explicit CMenuPopup(CMenu* menu);
    // The size of the item Qt is laying out, as the menu measured it.
    QSize PendingSize() const { return pending_; }
    UINT CommandOf(const QAction* action) const {
        const int position = action->data().toInt();
        return position >= 0 && position < menu_->GetMenuItemCount()
                   ? static_cast<UINT>(menu_->items_[position].id)
                   : 0;
    }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
        QMenu::initStyleOption(option, action);
        // Qt asks the style for an item's size right after this call.
        const int position = action->data().toInt();
        pending_ = position >= 0 && position < menu_->GetMenuItemCount()
                       ? QSize(static_cast<int>(menu_->items_[position].size.cx),
                               static_cast<int>(menu_->items_[position].size.cy))
                       : QSize();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        CDC dc(&painter);
        CRect c(0, 0, width(), height());
        dc.FillSolidRect(&c, colors_.background);
        for (QAction* action : actions()) Paint(&dc, action);
        // A dark menu over a dark window needs its edge drawn; the items keep the full width.
        if (kvui::GetSkinMenuColors(nullptr)) dc.Draw3dRect(&c, colors_.frame, colors_.frame);
    }

private:
    void Paint(CDC* dc, QAction* action);

    CMenu* menu_;
    mutable QSize pending_;
    MenuColors colors_ = kvui::CurrentMenuColors();
};

namespace {

// Menus take exactly the room of their items: no panel frame, no margins.
class CMenuStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
            case PM_MenuPanelWidth:
            case PM_MenuHMargin:
            case PM_MenuVMargin:
            case PM_MenuDesktopFrameWidth:
            case PM_SubMenuOverlap:
                return 0;
            default:
                return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (auto* popup = dynamic_cast<const CMenuPopup*>(widget)) {
            if (type == CT_MenuItem) return popup->PendingSize();
            if (type == CT_Menu) return size;
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
};

QStyle* MenuStyle() {
    static QStyle* const style = new CMenuStyle;  // GUI thread; lives as long as the process
    return style;
}

constexpr int kArrowWidth = 12;

// The submenu mark of a popup item: a small triangle at the right end.
void DrawSubmenuArrow(CDC* dc, const CRect& r, COLORREF colour) {
    const int x = r.right - kArrowWidth + 3;
    const int cy = r.top + r.Height() / 2;
    for (int i = 0; i < 4; ++i) dc->FillSolidRect(x + i, cy - 3 + i, 1, 7 - 2 * i, colour);
}

std::mutex g_colorsLock;
bool g_haveSkinColors = false;  // guarded by g_colorsLock
MenuColors g_skinColors;        // guarded by g_colorsLock

}  // namespace

namespace kvui {

void SetSkinMenuColors(const MenuColors& colors) {
    std::lock_guard<std::mutex> guard(g_colorsLock);
    g_skinColors = colors;
    g_haveSkinColors = true;
}

void ClearSkinMenuColors() {
    std::lock_guard<std::mutex> guard(g_colorsLock);
    g_haveSkinColors = false;
}

bool GetSkinMenuColors(MenuColors* colors) {
    std::lock_guard<std::mutex> guard(g_colorsLock);
    if (g_haveSkinColors && colors != nullptr) *colors = g_skinColors;
    return g_haveSkinColors;
}

MenuColors CurrentMenuColors() {
    MenuColors colors;
    if (GetSkinMenuColors(&colors)) return colors;
    colors.background = GetSysColor(COLOR_3DFACE);
    colors.text = GetSysColor(COLOR_WINDOWTEXT);
    colors.highlight = GetSysColor(COLOR_HIGHLIGHT);
    colors.highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    colors.frame = GetSysColor(COLOR_BTNSHADOW);
    colors.grayText = GetSysColor(COLOR_BTNSHADOW);
    colors.iconBox = GetSysColor(COLOR_BTNFACE);
    return colors;
}

}  // namespace kvui

CMenuPopup::CMenuPopup(CMenu* menu) : menu_(menu) {
    setStyle(MenuStyle());
    setSeparatorsCollapsible(false);
}

void CMenuPopup::Paint(CDC* dc, QAction* action) {
    const int position = action->data().toInt();
    if (position < 0 || position >= menu_->GetMenuItemCount()) return;
    const CMenu::Item& item = menu_->items_[position];
    const QRect g = actionGeometry(action);
    DRAWITEMSTRUCT d;
    d.CtlType = ODT_MENU;
    d.itemID = static_cast<UINT>(item.id);
    d.itemAction = ODA_DRAWENTIRE;
    d.itemState = action == activeAction() ? ODS_SELECTED : 0;
    if (item.flags & (MF_GRAYED | MF_DISABLED)) d.itemState |= ODS_DISABLED;
    d.hDC = dc;
    d.rcItem = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    d.itemData = item.data;
    CRect r(d.rcItem);
    const bool selected = (d.itemState & ODS_SELECTED) != 0;
    if (item.flags & MF_OWNERDRAW) {
        // The menu's text colour is the one selected into the item's DC, as for a native menu.
        dc->SetTextColor(colors_.text);
        menu_->DrawItem(&d);
        if (item.flags & MF_POPUP) DrawSubmenuArrow(dc, r, colors_.text);
        return;
    }
    if (item.flags & MF_SEPARATOR) {
        dc->FillSolidRect(r.left + 2, r.top + r.Height() / 2, r.Width() - 4, 1, colors_.frame);
        return;
    }
    if (selected) dc->FillSolidRect(&r, colors_.highlight);
    dc->SetBkMode(TRANSPARENT);
    const bool unavailable = (d.itemState & ODS_DISABLED) != 0;
    dc->SetTextColor(unavailable ? colors_.grayText
                     : selected  ? colors_.highlightText
                                 : colors_.text);
    if (item.flags & MF_POPUP) DrawSubmenuArrow(dc, r, selected ? colors_.highlightText : colors_.text);
    r.left += 20;
    dc->DrawText(item.text, &r, DT_SINGLELINE | DT_VCENTER);
}

CMenu::CMenu() = default;

CMenu::~CMenu() = default;

BOOL CMenu::CreatePopupMenu() {
    if (created_) return FALSE;
    created_ = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu() {
    if (!created_) return FALSE;
    ReleasePopup();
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

CMenuPopup* CMenu::BuildPopup() {
    Layout();
    window_ = std::make_unique<CMenuPopup>(this);
    for (int i = 0; i < GetMenuItemCount(); ++i) {
        const Item& item = items_[i];
        QAction* action = window_->addAction(kvui::ToQString(item.text));
        action->setData(i);
        const bool popup = (item.flags & MF_POPUP) != 0;
        CMenu* sub = popup ? reinterpret_cast<CMenu*>(item.id) : nullptr;
        if (sub != nullptr && sub->created_) action->setMenu(sub->BuildPopup());
        // Separators are plain items that can never be chosen, so that they keep their
        // measured height.
        action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) &&
                           (!popup || sub != nullptr));
    }
    return window_.get();
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner) {
    if (!created_ || (window_ != nullptr && window_->isVisible())) return FALSE;
    CMenuPopup* popup = BuildPopup();
    QPointer<CMenuPopup> guard(popup);
    // A test's choice (or, on a headless platform, none) comes from inside the loop.
    QTimer::singleShot(0, popup, [this, popup] {
        if (popup->isVisible() && kvui::detail::AnswerMenu(*this) && popup->isVisible())
            popup->close();
    });
    QAction* chosen = popup->exec(QPoint(x, y));
    // The chosen item may be one of a submenu's: its action belongs to that menu's window.
    auto* from = chosen != nullptr ? dynamic_cast<CMenuPopup*>(chosen->parent()) : nullptr;
    const UINT id = from != nullptr ? from->CommandOf(chosen) : 0;
    if (guard != nullptr) ReleasePopup();
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
    if (id != 0 && owner != nullptr && owner->GetSafeHwnd() != 0)
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return TRUE;
}

void CMenu::ReleasePopup() {
    // Submenus have windows only while this menu is tracked, and live as long: once it is
    // closed they may already be gone (a caller's submenu often goes before its menu).
    if (window_ == nullptr) return;
    // This window first, so that no item of it points to a submenu's window that went.
    window_.reset();
    for (const Item& item : items_) {
        auto* sub = (item.flags & MF_POPUP) ? reinterpret_cast<CMenu*>(item.id) : nullptr;
        if (sub != nullptr && sub != this) sub->ReleasePopup();
    }
}

QWidget* CMenu::GetPopupWindow() const {
    return window_ != nullptr && window_->isVisible() ? window_.get() : nullptr;
}
