/*
 * Shows the outcome of an upload in a modal box with one button. OnInitDialog makes the label with
 * a fixed text and then replaces it with m_message, so the message has to be set before the box
 * runs.
 */
#include "plugins/Panox/Strategy/DlgDecStrategyAddSuccess.h"

#include "DeviceTree/Tree/SkinLook.h"
#include "Platform/Ui/WinStyles.h"
#include "plugins/Panox/PanoxTemplates.h"

CDlgDecStrategyAddSuccess::CDlgDecStrategyAddSuccess(CWnd* parent)
    : CDlgBaseMode(panox::RegisteredTemplate(panox::kDecStrategyAddSuccessTemplate), parent) {}

BOOL CDlgDecStrategyAddSuccess::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetDialogCaption(*this, m_title);
    CreateSkinLabel(m_label, this, kMessageId, "上传方案成功。", CFontStatic::kRight);
    CreateSkinButton(m_ok, this, kOkId, "确定", GetSkinModule());
    Layout();
    m_label.SetText(m_message.c_str());
    m_label.Invalidate();
    return TRUE;
}

void CDlgDecStrategyAddSuccess::OnSize(UINT type, int cx, int cy) {
    CDlgBaseMode::OnSize(type, cx, cy);
    // The button is made after the label, so once it has a window both can be placed.
    if (m_ok.GetSafeHwnd() != 0) Layout();
}

void CDlgDecStrategyAddSuccess::Layout() {
    CRect c;
    GetClientRect(&c);
    m_ok.MoveWindow(c.left + 30, c.bottom - 45, 92, 28);
    m_label.MoveWindow(c.left + 16, c.top + 55, 95, 16);
}

BOOL CDlgDecStrategyAddSuccess::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kOkId) {
        EndDialog(IDOK);
        return TRUE;
    }
    return CDlgBaseMode::OnCommand(wParam, lParam);
}
