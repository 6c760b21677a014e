/*
 * Shows the active combo box's items in a popup and turns presses and keys into check changes. The
 * window keeps only the scroll position and the highlight; texts, checks and row height are read
 * from the combo box each time, so there is no copy to keep in step. GetItemRect gives the row
 * geometry for painting, repainting and hit testing alike, and the drawing of a row is left to the
 * combo box's DrawItem.
 */
#include "UiKit/CheckComboList.h"

#include <algorithm>

#include "Platform/Ui/Dc.h"
#include "UiKit/CheckComboBox.h"

// The height of 20 is provisional: ShowDropDown sizes the window before showing it. The popup has
// no parent, so the combo box is set as its owner afterwards.
BOOL CCheckComboList::CreateList(CWnd* combo) {
    CRect area;
    combo->GetWindowRect(&area);
    if (!CreateEx(0, nullptr, "", WS_POPUP,
                  CRect(area.left, area.bottom, area.right, area.bottom + 20), nullptr, 0)) {
        return FALSE;
    }
    SetOwner(combo);
    return TRUE;
}

CCheckComboBox* CCheckComboList::Combo() const { return CCheckComboBox::GetActiveCombo(); }

// Clamps so that the last item can still become the top one: with 12 items, 15 becomes 11. The
// outer max makes an empty list give 0 and not -1.
void CCheckComboList::SetTopIndex(int index) {
    CCheckComboBox* combo = Combo();
    const int count = combo != nullptr ? combo->GetCount() : 0;
    top_ = std::max(0, std::min(index, count - 1));
    Invalidate(FALSE);
}

// Fails only without an active combo box or for an index that does not exist. A row scrolled out
// of view still gets a rectangle, above or below the client area. With height 18 and top_ 2, item
// 3 spans 19 to 37.
bool CCheckComboList::GetItemRect(int index, RECT* rect) const {
    CCheckComboBox* combo = Combo();
    if (combo == nullptr || index < 0 || index >= combo->GetCount()) return false;
    CRect client;
    GetClientRect(&client);
    const int h = combo->GetItemHeight();
    *rect = CRect(client.left + 1, 1 + (index - top_) * h, client.right - 1,
                  1 + (index - top_ + 1) * h);
    return true;
}

LRESULT CCheckComboList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
            PressAt(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            return 0;
        case WM_LBUTTONUP:
            // Kept open while the user checks items.
            return 0;
        case WM_CHAR:
            if (wParam == VK_SPACE) {
                ToggleHighlightedBySpace();
                return 0;
            }
            break;
        case WM_KEYDOWN: {
            CCheckComboBox* combo = Combo();
            if (wParam == VK_SPACE) {
                ToggleHighlightedBySpace();
                return 0;
            }
            if (combo != nullptr && (wParam == VK_UP || wParam == VK_DOWN)) {
                const int step = wParam == VK_UP ? -1 : 1;
                // From no highlight (-1) either arrow gives item 0. An empty list also gives 0,
                // which ToggleHighlightedBySpace rejects by its range check.
                highlight_ = std::max(0, std::min(highlight_ + step, combo->GetCount() - 1));
                Invalidate(FALSE);
                return 0;
            }
            if (combo != nullptr && (wParam == VK_ESCAPE || wParam == VK_RETURN)) {
                combo->ShowDropDown(false);
                return 0;
            }
            break;
        }
        case WM_MOUSEWHEEL:
            // One wheel notch is 120 units. The cast to short keeps the sign: -240, towards the
            // user, moves the top two items down.
            SetTopIndex(top_ - static_cast<short>(HIWORD(wParam)) / 120);
            return 0;
        default:
            break;
    }
    return CWndT<QWidget>::WindowProc(message, wParam, lParam);
}

void CCheckComboList::PressAt(CPoint point) {
    CCheckComboBox* combo = Combo();
    if (combo == nullptr) return;
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) return;
    // With height 18 and top_ 2, y 40 gives 40 / 18 + 2 = 4. The rectangle test then confirms the
    // hit, since rows start at pixel 1 and the division may name an item past the end.
    const int index = point.y / combo->GetItemHeight() + top_;
    CRect item;
    if (GetItemRect(index, &item) && item.PtInRect(point)) {
        InvalidateRect(&item, FALSE);
        const int check = combo->GetCheck(index) == 0 ? 1 : 0;
        combo->SetCheck(index, check);
        if (CWnd* owner = combo->GetParent()) {
            // Posted, so the parent handles it later, while the selection change below is handled
            // before the call returns.
            owner->PostMessage(CCheckComboBox::kCheckToggledMessage, index, check);
        }
        combo->NotifySelChange();
        if (index != 0) {
            CRect first;
            if (GetItemRect(0, &first)) InvalidateRect(&first, FALSE);
            combo->SetCheck(0, 0);
        } else {
            // Item 0 hands its new state to every item, itself included, with one notice for each:
            // with 5 items the parent gets 6, counting the one above. Its handler runs while later
            // items still hold their old state.
            const int all = combo->GetCheck(0);
            for (int i = 0; i < combo->GetCount(); ++i) {
                CRect r;
                if (GetItemRect(i, &r)) InvalidateRect(&r, FALSE);
                combo->SetCheck(i, all);
                combo->NotifySelChange();
            }
        }
    }
    // The press moves the highlight as a list box does.
    if (index >= 0 && index < combo->GetCount()) highlight_ = index;
    Invalidate(FALSE);
}

// Toggles the highlighted item alone and sends the selection change, without the posted toggle
// message that a mouse press gives.
void CCheckComboList::ToggleHighlightedBySpace() {
    CCheckComboBox* combo = Combo();
    if (combo == nullptr || highlight_ < 0 || highlight_ >= combo->GetCount()) return;
    CRect item;
    if (GetItemRect(highlight_, &item)) InvalidateRect(&item, FALSE);
    combo->SetCheck(highlight_, combo->GetCheck(highlight_) == 0 ? 1 : 0);
    combo->NotifySelChange();
}

void CCheckComboList::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    dc.Draw3dRect(&client, RGB(100, 100, 100), RGB(100, 100, 100));
    CCheckComboBox* combo = Combo();
    if (combo == nullptr) return;
    for (int i = top_; i < combo->GetCount(); ++i) {
        CRect item;
        // Rows go downwards from top_, so the first one starting at or below the bottom edge ends
        // the painting; a row cut by the edge is still drawn.
        if (!GetItemRect(i, &item) || item.top >= client.bottom) break;
        DRAWITEMSTRUCT d;
        d.CtlType = ODT_COMBOBOX;
        d.CtlID = combo->GetDlgCtrlID();
        d.itemID = static_cast<UINT>(i);
        d.itemAction = ODA_DRAWENTIRE;
        // Both flags are needed for DrawItem to fill the row's text part and also frame it.
        d.itemState = i == highlight_ ? (ODS_SELECTED | ODS_FOCUS) : 0;
        d.hwndItem = GetSafeHwnd();
        d.hDC = &dc;
        d.rcItem = item;
        combo->DrawItem(&d);
    }
}

BOOL CCheckComboList::OnEraseBkgnd(CDC*) { return TRUE; }
