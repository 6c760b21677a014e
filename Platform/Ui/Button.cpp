#include "Platform/Ui/Button.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/GuiText.h"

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
    return CWnd::CreateEx(exStyle, className, windowName, style, rect, parent, id, param);
}

int CButton::GetCheck() const { return isChecked() ? BST_CHECKED : BST_UNCHECKED; }

void CButton::SetCheck(int check) {
    const bool checkable = isCheckable();
    setCheckable(true);
    setChecked(check == BST_CHECKED);
    setCheckable(checkable || (GetStyle() & BS_TYPEMASK) == BS_AUTOCHECKBOX);
    update();
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CButton::OnPaint() {
    CPaintDC dc(this);
    if (!dc.IsActive()) return;
    if ((GetStyle() & BS_TYPEMASK) == BS_OWNERDRAW) {
        DRAWITEMSTRUCT item;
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
    const QStyleOptionButton option = StyleOption();
    style()->drawControl(IsCheckBox() ? QStyle::CE_CheckBox : QStyle::CE_PushButton, &option,
                         dc.GetPainter(), this);
}

QSize CButton::sizeHint() const {
    const QStyleOptionButton option = StyleOption();
    const QSize text = option.fontMetrics.size(Qt::TextShowMnemonic, option.text);
    return style()->sizeFromContents(IsCheckBox() ? QStyle::CT_CheckBox : QStyle::CT_PushButton,
                                     &option, text, this);
}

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
    if (GetSafeHwnd() == 0) return;
    if (CWnd* parent = GetParent()) {
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
                            static_cast<LPARAM>(GetSafeHwnd()));
    }
}
