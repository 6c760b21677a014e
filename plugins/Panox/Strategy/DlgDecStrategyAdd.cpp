#include "plugins/Panox/Strategy/DlgDecStrategyAdd.h"

#include "DeviceTree/Tree/SkinLook.h"
#include "Platform/Ui/WinStyles.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/SkinXml.h"
#include "plugins/Panox/Dialogs/TypedText.h"
#include "plugins/Panox/PanoxTemplates.h"

CDlgDecStrategyAdd::CDlgDecStrategyAdd(CWnd* parent)
    : CDlgBaseMode(panox::RegisteredTemplate(panox::kDecStrategyAddTemplate), parent) {}

BOOL CDlgDecStrategyAdd::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetDialogCaption(*this, m_title);
    TextStyle labelStyle;
    SkinXml::GetInstance()->GetBaseStaticStyle(labelStyle);
    m_label.Create("方案名称:", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this, kLabelId);
    m_label.SetTextFont(labelStyle.fontFace.c_str(), labelStyle.fontSize,
                        labelStyle.textColor.ToColorRef(), 0);
    m_label.SetAlignment(CFontStatic::kRight);
    m_label.SetBkColor(labelStyle.bkColor.ToColorRef());
    m_label.SetText("方案名称:");
    TextStyle editStyle;
    SkinXml::GetInstance()->GetBaseEditStyle(editStyle);
    m_nameBox.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, CRect(0, 0, 10, 10),
                     this, kNameId);
    m_nameBox.SetEditFont(editStyle.fontSize, editStyle.fontFace.c_str());
    m_nameBox.SetTextColor(editStyle.textColor.ToColorRef());
    m_nameBox.SetBorderColor(editStyle.bkColor.ToColorRef());
    m_nameBox.SetLimitText(kMaxName);
    m_nameBox.SetWindowText(m_name.c_str());
    CreateSkinButton(m_ok, this, kOkId, "确定", GetSkinModule());
    CreateSkinButton(m_cancel, this, kCancelId, "取消", GetSkinModule());
    Layout();
    m_nameBox.SetFocus();
    return TRUE;
}

void CDlgDecStrategyAdd::OnSize(UINT type, int cx, int cy) {
    CDlgBaseMode::OnSize(type, cx, cy);
    if (m_nameBox.GetSafeHwnd() != 0) Layout();
}

void CDlgDecStrategyAdd::Layout() {
    CRect c;
    GetClientRect(&c);
    m_ok.MoveWindow(c.right - 222, c.bottom - 45, 92, 28);
    m_cancel.MoveWindow(c.right - 127, c.bottom - 45, 92, 28);
    m_label.MoveWindow(c.left + 18, c.top + 55, 65, 16);
    m_nameBox.MoveWindow(c.left + 86, c.top + 53, 140, 17);
}

BOOL CDlgDecStrategyAdd::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kOkId:
            OnOk();
            return TRUE;
        case kCancelId:
            EndDialog(IDCANCEL);
            return TRUE;
        default:
            return CDlgBaseMode::OnCommand(wParam, lParam);
    }
}

// A blank name is refused and stays as typed; any other is kept as typed, blanks and all.
void CDlgDecStrategyAdd::OnOk() {
    const std::string typed = m_nameBox.GetWindowText();
    if (panox::IsBlankText(typed)) {
        CDlgMessage box(GetSkinModule(), this);
        box.SetMessageType(CDlgMessage::kNotice);
        box.SetTitle("提示");
        box.SetMessageText("请输入有效值！");
        box.DoModal();
        return;
    }
    m_name = typed;
    EndDialog(IDOK);
}
