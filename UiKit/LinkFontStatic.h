#pragma once
// CLinkFontStatic: a font static that acts as a link. A left press tells the parent first
// (WM_USER+1100, no arguments); double clicks are swallowed.
#include "UiKit/FontStatic.h"

class CLinkFontStatic : public CFontStatic {
public:
    static constexpr UINT kLinkMessage = WM_USER + 1100;

    CLinkFontStatic() = default;

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
};
