/*
 * Puts Win32-style buttons on top of QAbstractButton. The type bits of the window style decide how
 * a button behaves and which path OnPaint takes: owner-drawn buttons are handed to DrawItem, group
 * boxes draw their own frame, and the rest go to the Qt style. StyleOption gathers the state for
 * both drawing and measuring, so the two agree. Clicks travel from Qt's signal through
 * NotifyClicked to the parent window.
 */
#include "Platform/Ui/Button.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "Platform/Ui/Brush.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/GuiText.h"

namespace {

QColor ButtonColour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

CButton::CButton() {
    QObject::connect(this, &QAbstractButton::clicked, this, [this] { NotifyClicked(); });
}

BOOL CButton::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, "BUTTON", caption, style, rect, parent, id);
}

BOOL CButton::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                       const RECT& rect, CWnd* parent, UINT id, void* param) {
    const DWORD kind = style & BS_TYPEMASK;
    setCheckable(kind == BS_AUTOCHECKBOX);
    setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::NoFocus);
    // A group box is a frame only: the controls inside it take the mouse.
    setAttribute(Qt::WA_TransparentForMouseEvents, kind == BS_GROUPBOX);
    return CWnd::CreateEx(exStyle, className, windowName, style, rect, parent, id, param);
}

int CButton::GetCheck() const { return isChecked() ? BST_CHECKED : BST_UNCHECKED; }

void CButton::SetCheck(int check) {
    const bool checkable = isCheckable();
    // QAbstractButton ignores setChecked while it is not checkable, so the flag has to go on
    // first.
    setCheckable(true);
    setChecked(check == BST_CHECKED);
    setCheckable(checkable || (GetStyle() & BS_TYPEMASK) == BS_AUTOCHECKBOX);
    update();
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

// TRUE reports the background as dealt with; OnPaint fills it where a brush is supplied.
BOOL CButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CButton::OnPaint() {
    CPaintDC dc(this);
    if (!dc.IsActive()) return;
    if ((GetStyle() & BS_TYPEMASK) == BS_OWNERDRAW) {
        DRAWITEMSTRUCT item;
        // itemState adds up flags: a button held down while it has the focus gives 0x0001 | 0x0010
        // = 0x0011. The item points at the local dc, so DrawItem must not keep hDC after it
        // returns.
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID());
        item.itemAction = ODA_DRAWENTIRE;
        if (isDown()) item.itemState |= ODS_SELECTED;
        if (!isEnabled()) item.itemState |= ODS_DISABLED;
        if (hasFocus()) item.itemState |= ODS_FOCUS;
        item.hwndItem = GetSafeHwnd();
        item.hDC = &dc;
        GetClientRect(&item.rcItem);
        DrawItem(&item);
        return;
    }
    const bool groupBox = (GetStyle() & BS_TYPEMASK) == BS_GROUPBOX;
    QStyleOptionButton option = StyleOption();
    if (groupBox || IsCheckBox()) {
        // The parent chooses the text colour and the background, as for a static.
        HBRUSH brush = nullptr;
        // This must be sent before the text colour is read below, because the parent may set that
        // colour on the dc while answering. Without a parent the brush stays null and no
        // background is filled.
        if (CWnd* parent = GetParent()) {
            brush = reinterpret_cast<HBRUSH>(parent->SendMessage(
                WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(&dc), static_cast<LPARAM>(GetSafeHwnd())));
        }
        if (groupBox) {
            PaintGroupBox(dc, brush);
            return;
        }
        if (brush != nullptr) {
            CRect client;
            GetClientRect(&client);
            dc.FillRect(&client, brush);
        }
        // A disabled check box keeps the palette's own colours, so the style can still show it
        // greyed.
        if (isEnabled()) {
            option.palette.setColor(QPalette::WindowText, ButtonColour(dc.GetTextColor()));
            option.palette.setColor(QPalette::ButtonText, ButtonColour(dc.GetTextColor()));
        }
    }
    style()->drawControl(IsCheckBox() ? QStyle::CE_CheckBox : QStyle::CE_PushButton, &option,
                         dc.GetPainter(), this);
}

// Measures the caption first, since the frame's top line runs through its middle. In a 100 by 60
// client area with a caption 16 high, middle is 8, outer is (0, 8, 99, 59) and inner is (1, 9,
// 100, 60).
void CButton::PaintGroupBox(CDC& dc, HBRUSH brush) {
    CRect client;
    GetClientRect(&client);
    dc.SelectObject(GetFont());
    const std::string text = GetWindowText();
    CRect label(8, 0, client.right - 8, 0);
    if (!text.empty()) dc.DrawText(text, &label, DT_SINGLELINE | DT_CALCRECT);
    const long middle = text.empty() ? 0 : label.Height() / 2;
    // An etched frame: a shadow line with a light line inside it.
    const CRect outer(client.left, client.top + middle, client.right - 1, client.bottom - 1);
    const CRect inner(outer.left + 1, outer.top + 1, outer.right + 1, outer.bottom + 1);
    dc.Draw3dRect(&inner, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNHIGHLIGHT));
    // Drawn after the light rectangle so that the shadow wins where the two lines cross.
    dc.Draw3dRect(&outer, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    if (text.empty()) return;
    // The caption breaks the top line.
    label.InflateRect(2, 0);
    // The label is widened by 2 on either side for this fill alone, which leaves a small gap
    // between line and text. With no brush the line is not broken.
    if (brush != nullptr) dc.FillRect(&label, brush);
    label.DeflateRect(2, 0);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, &label, DT_SINGLELINE);
}

QSize CButton::sizeHint() const {
    const QStyleOptionButton option = StyleOption();
    const QSize text = option.fontMetrics.size(Qt::TextShowMnemonic, option.text);
    return style()->sizeFromContents(IsCheckBox() ? QStyle::CT_CheckBox : QStyle::CT_PushButton,
                                     &option, text, this);
}

// Both kinds look like check boxes, but CreateEx makes just BS_AUTOCHECKBOX checkable, so a click
// does not toggle a BS_CHECKBOX.
bool CButton::IsCheckBox() const {
    const DWORD kind = GetStyle() & BS_TYPEMASK;
    return kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX;
}

QStyleOptionButton CButton::StyleOption() const {
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = kvui::ToQString(GetWindowText());
    if (isDown()) option.state |= QStyle::State_Sunken;
    if (IsCheckBox())
        option.state |= isChecked() ? QStyle::State_On : QStyle::State_Off;
    else
        option.state |= QStyle::State_Raised;
    return option;
}

void CButton::NotifyClicked() {
    // Without a window handle the click is dropped. Otherwise the id goes in the low word and the
    // code in the high word, and SendMessage returns after the parent has handled it.
    if (GetSafeHwnd() == 0) return;
    if (CWnd* parent = GetParent()) {
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                            static_cast<LPARAM>(GetSafeHwnd()));
    }
}
