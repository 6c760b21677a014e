/*
 * Asks for a name in a modal box. The caller sets the title and any starting name first;
 * OnInitDialog fills them into the controls, and OnOk stores the typed text and ends with IDOK.
 * Cancel ends with IDCANCEL and leaves m_name as it was.
 */
#include "plugins/Panox/Strategy/DlgDecStrategyAdd.h"

#include "DeviceTree/Tree/SkinLook.h"
#include "Platform/Ui/WinStyles.h"
#include "UiKit/DlgMessage.h"
#include "plugins/Common/TypedText.h"
#include "plugins/Panox/PanoxTemplates.h"

CDlgDecStrategyAdd::CDlgDecStrategyAdd(CWnd* parent)
    : CDlgBaseMode(panox::RegisteredTemplate(panox::kDecStrategyAddTemplate), parent) {}

BOOL CDlgDecStrategyAdd::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetDialogCaption(*this, m_title);
    CreateSkinLabel(m_label, this, kLabelId, "方案名称:", CFontStatic::kRight);
    CreateSkinEdit(m_nameBox, this, kNameId, 0, m_name);
    m_nameBox.SetLimitText(kMaxName);
    CreateSkinButton(m_ok, this, kOkId, "确定", GetSkinModule());
    CreateSkinButton(m_cancel, this, kCancelId, "取消", GetSkinModule());
    Layout();
    m_nameBox.SetFocus();
    return TRUE;
}

void CDlgDecStrategyAdd::OnSize(UINT type, int cx, int cy) {
    CDlgBaseMode::OnSize(type, cx, cy);
    // A size message can come before OnInitDialog has made the controls; OnInitDialog then calls
    // Layout itself.
    if (m_nameBox.GetSafeHwnd() != 0) Layout();
}

// The buttons keep to the bottom right corner, the label and the box to the top left. In a client
// 300 wide, OK runs from 78 to 170 and Cancel starts at 173.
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
    if (IsBlankText(typed)) {
        CDlgMessage box(GetSkinModule(), this);
        box.SetMessageType(CDlgMessage::kNotice);
        box.SetTitle("提示");
        box.SetMessageText("请输入有效值！");
        box.DoModal();
        // Without EndDialog the box stays open for another try, and m_name is unchanged.
        return;
    }
    m_name = typed;
    EndDialog(IDOK);
}
