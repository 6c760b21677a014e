#pragma once
// CCustomEdit: the kit's text field: its own font and text colour, a one-pixel frame in a
// chosen colour, its line centred vertically, an optional upper limit for number edits, an
// optional standard tooltip, and a notice to its parent on every key press.
#include "Platform/Ui/Edit.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/ToolTipCtrl.h"

class CCustomEdit : public CEdit {
public:
    // Posted to the parent given to Create on every key press: wParam the key code, lParam
    // the repeat count (low word) and the key flags (high word), by value.
    static constexpr UINT kKeyMessage = WM_USER + 6000;

    CCustomEdit();

    // Records the parent that hears of key presses.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

    // Before Create: the font the window is made with.
    void SetEditFont(int height, const char* face);
    void SetTextColor(COLORREF colour) { text_colour_ = colour; }
    void SetBorderColor(COLORREF colour) { frame_colour_ = colour; }
    COLORREF GetBorderColor() const { return frame_colour_; }
    // A number edit (ES_NUMBER) refuses a digit that would take it over the maximum; 0 or
    // less: no limit.
    CCustomEdit& SetMaxNumber(int maximum);
    void SetToolTipText(const char* text, BOOL activate);
    void ActivateToolTip(BOOL activate);
    void EnsureToolTip();
    const CToolTipCtrl& GetToolTip() const { return tooltip_; }

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnDestroy() override;
    void OnPaint() override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;

private:
    bool DigitOverLimit(UINT character) const;

    CFont font_;
    LOGFONT font_description_;
    COLORREF text_colour_ = RGB(0, 0, 0);
    COLORREF frame_colour_ = RGB(150, 150, 150);
    CToolTipCtrl tooltip_;
    HWND parent_ = 0;
    int max_number_ = 0;
};
