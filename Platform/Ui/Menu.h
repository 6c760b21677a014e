#pragma once
// CMenu: a popup menu of window code. Items carry flags, a command id and the item's data;
// owner-drawn items are measured and painted by the menu's MeasureItem and DrawItem, others
// show their text; an MF_POPUP item opens its submenu. TrackPopupMenu shows the menu at a
// screen point and returns once the operator has chosen an item or dismissed the menu
// (QMenu::exec): callers keep the menu on their stack.
#include <memory>
#include <string>
#include <vector>

#include "Platform/Ui/Button.h"
#include "Platform/Ui/Geometry.h"

class CWnd;
class QWidget;
class CMenuPopup;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT ODT_MENU = 1;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;
constexpr UINT kMenuStateUnknown = 0xFFFFFFFF;

// The colours menus are drawn in. The skin sets them for the whole process (a dark skin's menus
// are dark); without a skin menus take the system's colours.
struct MenuColors {
    COLORREF background = 0;
    COLORREF text = 0;
    COLORREF highlight = 0;      // behind the item under the pointer
    COLORREF highlightText = 0;  // its text
    COLORREF frame = 0;          // around the menu and the highlighted item; separators, marks
    COLORREF grayText = 0;       // unavailable items
    COLORREF iconBox = 0;        // the band of item pictures and check marks
};

namespace kvui {
// Any thread (a plug-in's skin start-up may run on its loading thread).
void SetSkinMenuColors(const MenuColors& colors);
void ClearSkinMenuColors();
// The skin's colours; false, and colors untouched, when no skin has set any.
bool GetSkinMenuColors(MenuColors* colors);
// The skin's colours, else the system's.
MenuColors CurrentMenuColors();
}  // namespace kvui

struct MEASUREITEMSTRUCT {
    UINT CtlType = ODT_MENU;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    uintptr_t itemData = 0;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

class CMenu {
public:
    CMenu();
    virtual ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    BOOL CreatePopupMenu();
    BOOL DestroyMenu();
    bool IsCreated() const { return created_; }

    // For MF_OWNERDRAW items data is the item's data word; otherwise a GBK text, copied.
    // With MF_POPUP, id is the submenu (a CMenu*).
    BOOL AppendMenu(UINT flags, UINT_PTR id, const void* data);
    int GetMenuItemCount() const { return static_cast<int>(items_.size()); }
    UINT GetMenuItemID(int position) const;
    bool IsOwnerDrawn(int position) const {
        return position >= 0 && position < GetMenuItemCount() &&
               (items_[position].flags & MF_OWNERDRAW);
    }
    // The flags of an item by command (or by position with MF_BYPOSITION);
    // kMenuStateUnknown when there is none.
    UINT GetMenuState(UINT item, UINT flags) const;
    UINT EnableMenuItem(UINT item, UINT enable);
    UINT CheckMenuItem(UINT item, UINT check);

    virtual void MeasureItem(LPMEASUREITEMSTRUCT measure);
    virtual void DrawItem(LPDRAWITEMSTRUCT draw);

    // Shows the menu with its top-left corner at the screen point and returns after the
    // choice. With TPM_RETURNCMD the chosen item's id is the result (0 for none) and the owner
    // is told nothing; otherwise the owner is sent the chosen item's WM_COMMAND and the result
    // is TRUE. FALSE when the menu could not be shown.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner);
    // The shown menu's window while it is open (during TrackPopupMenu), else null.
    QWidget* GetPopupWindow() const;
    // The item under a point of the menu window, -1 for none.
    int ItemFromPoint(CPoint point) const;
    // An item's rectangle in the menu window, laid out from the measured sizes.
    CRect GetItemRect(int position) const;

private:
    friend class CMenuPopup;
    struct Item {
        UINT flags = 0;
        UINT_PTR id = 0;
        uintptr_t data = 0;
        std::string text;
        CSize size;
    };
    int FindByCommand(UINT id) const;
    void Layout();
    // The menu's window with its items (and the submenus'), made afresh for each tracking.
    CMenuPopup* BuildPopup();
    void ReleasePopup();

    bool created_ = false;
    std::vector<Item> items_;
    std::unique_ptr<CMenuPopup> window_;
};
