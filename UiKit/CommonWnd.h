#pragma once
// CCommonWnd: the base of the plain skinned child windows (bars, panels, pages). It paints
// nothing of its own and erases nothing, so what lies behind shows until a subclass paints.
#include "Platform/Ui/WndT.h"

class CCommonWnd : public CWndT<QWidget> {
public:
    static constexpr DWORD kChildStyle = 0x50000100;  // child, visible, class bit 0x0100

    CCommonWnd() = default;

    // A visible child window with the transparent extended style.
    virtual BOOL Create(RECT rect, CWnd* parent, UINT id);

    // Records the flag and shows (1) or hides (0) the window.
    void SetVisible(int show);
    int GetVisible() const { return visible_; }
    // Records the rectangle and moves the window there.
    void SetWindowRect(const RECT* rect, BOOL repaint);
    CRect GetStoredRect() const { return rect_; }

private:
    int visible_ = 0;
    CRect rect_;
};
