#pragma once
// CEdit: a text field over QLineEdit. A key press arrives as WM_KEYDOWN and, for a typed
// character, as WM_CHAR, whose default handling puts the character in; the parent hears
// EN_CHANGE, EN_SETFOCUS and EN_KILLFOCUS in WM_COMMAND. Before it paints, the edit asks
// for its colours with WM_CTLCOLOREDIT: itself first (OnChildNotify), then its parent.
#include <QLineEdit>

#include "Platform/Ui/WndT.h"

class QKeyEvent;

class CEdit : public CWndT<QLineEdit> {
public:
    CEdit();

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id, void* param = nullptr) override;

    // A text the program sets notifies EN_CHANGE, except on a multi-line edit.
    void SetWindowText(const char* text) override;
    std::string GetWindowText() const override;

    // EM_LIMITTEXT: at most this many characters; 0 lifts the limit.
    void SetLimitText(UINT chars);
    UINT GetLimitText() const;
    // EM_SETRECT: where the text stands, in client coordinates.
    void SetRect(LPCRECT rect);
    void GetRect(LPRECT rect) const;
    void SetSel(int start, int end);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSetFocus(CWnd* old) override;
    void OnKillFocus(CWnd* next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void NotifyParent(UINT code);
    void OnTextChanged();

    bool program_text_ = false;
    QKeyEvent* typing_ = nullptr;  // the key press behind the WM_CHAR in hand
    CRect format_rect_;
};
