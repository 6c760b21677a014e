/*
 * Runs the small dialog that asks for a label's name. OnInitDialog creates the controls and Layout
 * places them, again on each later resize. Confirming goes through OnOK, which stores the text for
 * GetMarkName and closes with IDOK; cancelling closes without touching the stored name.
 */
#include "plugins/Rewa/Records/DlgMarkAdd.h"

#include "DeviceTree/Tree/SkinLook.h"
#include "Platform/Ui/MessageBox.h"
#include "plugins/Common/TypedText.h"

CDlgMarkAdd::CDlgMarkAdd(CWnd* parent) : CDlgBaseMode(kTemplateId, parent) {
    RegisterEmptyTemplate(kTemplateId, WS_POPUP | WS_VISIBLE | WS_SYSMENU, 172, 84);
}

BOOL CDlgMarkAdd::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetDialogCaption(*this, "添加标签");
    CreateSkinLabel(label_, this, kLabelId, "标签名称:", CFontStatic::kRight);
    CreateSkinEdit(field_, this, kNameId, 0, "");
    field_.SetLimitText(kMaxNameLength);

    CreateSkinButton(confirm_, this, kConfirmId, "确定", GetSkinModule());
    CreateSkinButton(cancel_, this, kCancelId, "取消", GetSkinModule());
    Layout();
    field_.SetFocus();
    // FALSE tells the dialog manager that the focus has been set here; TRUE would let it choose a
    // control itself.
    return FALSE;
}

void CDlgMarkAdd::OnSize(UINT type, int cx, int cy) {
    CDlgBaseMode::OnSize(type, cx, cy);
    // A resize may arrive before the edit exists; OnInitDialog does its own layout once the
    // controls are created.
    if (field_.GetSafeHwnd() != 0) Layout();
}

void CDlgMarkAdd::Layout() {
    CRect c;
    GetClientRect(&c);
    label_.MoveWindow(c.left + 22, c.top + 55, 78, 16);
    field_.MoveWindow(c.left + 103, c.top + 53, 120, 17);
    confirm_.MoveWindow(c.right - 217, c.bottom - 45, 92, 28);
    cancel_.MoveWindow(c.right - 122, c.bottom - 45, 92, 28);
}

BOOL CDlgMarkAdd::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kConfirmId: OnOK(); return TRUE;
    case kCancelId: EndDialog(IDCANCEL); return TRUE;
    default: return CDlgBaseMode::OnCommand(wParam, lParam);
    }
}

void CDlgMarkAdd::OnOK() {
    if (field_.GetSafeHwnd() == 0) return;
    const std::string text = field_.GetWindowText();
    if (IsBlankText(text)) {
        MessageBox(0, "请输入有效值", "提示", MB_OK);
        return;
    }
    // Copied before the dialog closes, so the caller can read the name without the edit control.
    name_ = text;
    EndDialog(IDOK);
}
