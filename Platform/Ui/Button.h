#pragma once
// CButton: push buttons, check boxes and group boxes; owner-drawn buttons paint in DrawItem.
// A click reaches the parent as WM_COMMAND (id, BN_CLICKED), sent at once. Check boxes and
// group boxes take their text colour and background brush from the parent's answer to
// WM_CTLCOLORBTN; a group box frames the controls above it and takes no clicks.
#include <QAbstractButton>
#include <QStyleOptionButton>

#include "Platform/Ui/WndT.h"

constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;

constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = 0;
    CDC* hDC = nullptr;
    RECT rcItem;
    uintptr_t itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

class CButton : public CWndT<QAbstractButton> {
public:
    CButton();

    virtual BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id, void* param = nullptr) override;

    int GetCheck() const;
    void SetCheck(int check);

    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
    // What the box glyph and the caption need in the button's font.
    QSize sizeHint() const override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    // Painting goes through OnPaint.
    void paintEvent(QPaintEvent*) override {}

private:
    void NotifyClicked();
    bool IsCheckBox() const;
    QStyleOptionButton StyleOption() const;
    void PaintGroupBox(CDC& dc, HBRUSH brush);
};
