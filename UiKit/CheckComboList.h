#pragma once
// The drop-down list of a CCheckComboBox: its items with their boxes. A press toggles the
// item under it and keeps the list open; the space key toggles the highlighted item. What it
// changes, it changes on the combo box that dropped down last.
#include "Platform/Ui/WndT.h"

class CCheckComboBox;

class CCheckComboList : public CWndT<QWidget> {
public:
    CCheckComboList() = default;

    BOOL CreateList(CWnd* combo);
    int GetTopIndex() const { return top_; }
    void SetTopIndex(int index);
    // The highlighted item, -1 when none. Other callers than the list itself see no
    // selection, so that the field shows only the display text.
    int GetCurSel() const { return -1; }
    int GetHighlight() const { return highlight_; }
    void SetHighlight(int index) { highlight_ = index; }
    // The item's rectangle in the list's client area; false when the item is not shown.
    bool GetItemRect(int index, RECT* rect) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    void PressAt(CPoint point);
    void ToggleHighlightedBySpace();
    CCheckComboBox* Combo() const;

    int top_ = 0;
    int highlight_ = -1;
};
