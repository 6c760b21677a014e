#pragma once
// CStatic: a text label, and the base of windows that paint themselves (video panes, bars).
// Without SS_NOTIFY it lets the mouse through to its parent, as statics always did.
#include "Platform/Ui/WndT.h"

class CStatic : public CWndT<QWidget> {
public:
    CStatic() = default;

    virtual BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent,
                        UINT id = 0xFFFF);
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id, void* param = nullptr) override;

protected:
    // Text in the colours and brush the parent gives in WM_CTLCOLOR.
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
};
