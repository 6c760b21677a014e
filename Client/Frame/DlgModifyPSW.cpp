/*
 * Lets the user replace the login password. The form takes the old, new and repeated passwords,
 * checks them in a fixed order on each press and hands the new one to the callback given at
 * construction. The old password is compared here with the one the business manager holds, so the
 * callback receives only the new one. A failed check shows its message and leaves the dialog open;
 * a confirmed change ends it with IDOK.
 */
#include "Client/Frame/DlgModifyPSW.h"

#include <cstdio>

#include "Business/IBusiness.h"
#include "Client/Frame/FrameControls.h"
#include "Client/Frame/FrameTemplates.h"
#include "Client/Frame/SecretCompare.h"
#include "Client/Host/ShellContext.h"

namespace {

void Tell(const char* text) { ShowMessageBox(text, "提示", 2); }

}  // namespace

CDlgModifyPSW::CDlgModifyPSW(CWnd* parent, IBusiness* business, ChangePassword change)
    : CDlgBaseMode(kModifyPswTemplate, parent), business_(business), change_(std::move(change)) {
    RegisterFrameTemplates();
}

BOOL CDlgModifyPSW::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetWindowText("修改密码");
    kvframe::SetModalTitle(*this, "修改密码", 140);
    CRect c;
    GetClientRect(&c);
    const int l = c.left;
    const int t = c.top;
    const int centred = CFontStatic::kCentred;
    kvframe::MakeLabel(userLabel_, this, kUserLabelId, "用户名:", centred,
                       CRect(l + 20, t + 70, l + 110, t + 86));
    kvframe::MakeLabel(oldLabel_, this, kOldLabelId, "旧密码:", centred,
                       CRect(l + 20, t + 101, l + 110, t + 117));
    kvframe::MakeLabel(newLabel_, this, kNewLabelId, "新密码:", centred,
                       CRect(l + 20, t + 133, l + 110, t + 149));
    kvframe::MakeLabel(confirmLabel_, this, kConfirmLabelId, "重复新密码:", centred,
                       CRect(l + 20, t + 165, l + 110, t + 181));
    const DWORD secret = ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP;
    kvframe::MakeEdit(userEdit_, this, kUserEditId, ES_AUTOHSCROLL | WS_TABSTOP | ES_READONLY,
                      CRect(l + 120, t + 65, l + 315, t + 80));
    kvframe::MakeEdit(oldEdit_, this, kOldEditId, secret, CRect(l + 120, t + 98, l + 315, t + 116));
    kvframe::MakeEdit(newEdit_, this, kNewEditId, secret, CRect(l + 120, t + 130, l + 315, t + 148));
    kvframe::MakeEdit(confirmEdit_, this, kConfirmEditId, secret,
                      CRect(l + 120, t + 162, l + 315, t + 180));
    const int top = c.bottom - 60;
    const int cancelRight = c.right - 23;
    // Placed from the right edge inwards: with c.right 400 the cancel button spans 285 to 377, and
    // after a gap of 20 the modify button spans 173 to 265.
    const int modifyRight = cancelRight - 92 - 20;
    kvframe::MakeButton(modifyButton_, this, kModifyButtonId, GetSkinModule(),
                        kvframe::kButtonStrip, "修改",
                        CRect(modifyRight - 92, top, modifyRight, top + 28));
    kvframe::MakeButton(cancelButton_, this, kCancelButtonId, GetSkinModule(),
                        kvframe::kButtonStrip, "取消",
                        CRect(cancelRight - 92, top, cancelRight, top + 28));
    modifyButton_.SetTextRightMargin(5);
    cancelButton_.SetTextRightMargin(5);
    std::string user, password;
    // The call returns name and password together; only the name is shown, in a read-only field.
    if (business_) business_->GetMyUserName(user, password);
    userEdit_.SetWindowText(user.c_str());
    return TRUE;
}

BOOL CDlgModifyPSW::PreTranslateMessage(MSG* msg) {
    // Swallows Esc before the base class sees it, so a stray key press does not discard the
    // entries; the cancel button still calls OnCancel.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
    return CDlgBaseMode::PreTranslateMessage(msg);
}

BOOL CDlgModifyPSW::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kModifyButtonId: OnBtnModify(); return TRUE;
    case kCancelButtonId: OnCancel(); return TRUE;
    default: return CDlgBaseMode::OnCommand(wParam, lParam);
    }
}

void CDlgModifyPSW::ClearNewPasswords() {
    newEdit_.SetWindowText("");
    confirmEdit_.SetWindowText("");
    newEdit_.SetFocus();
}

void CDlgModifyPSW::OnBtnModify() {
    const std::string oldPassword = oldEdit_.GetWindowText();
    const std::string newPassword = newEdit_.GetWindowText();
    const std::string confirm = confirmEdit_.GetWindowText();
    if (oldPassword.empty()) {
        Tell("请输入密码");
        return;
    }
    std::string user, current;
    // Fetched again on each press, so the comparison uses the password held now and not the one
    // from when the dialog opened.
    if (business_) business_->GetMyUserName(user, current);
    if (!kvframe::SamePassword(oldPassword, current)) {
        Tell("旧密码有误");
        oldEdit_.SetWindowText("");
        oldEdit_.SetFocus();
        return;
    }
    if (newPassword.find(' ') != std::string::npos) {
        Tell("密码不可含有空格等非法字符");
        ClearNewPasswords();
        return;
    }
    // The limit counts bytes, not characters, so a multi-byte character uses up more than one; a
    // password of exactly kMaxPasswordBytes passes.
    if (newPassword.size() > kMaxPasswordBytes) {
        char text[64];
        std::snprintf(text, sizeof text, "密码长度超过限定字符长度:%d",
                      static_cast<int>(kMaxPasswordBytes));
        Tell(text);
        ClearNewPasswords();
        return;
    }
    // Unlike the checks above, this one leaves both new entries in place, so the user can correct
    // just one of them.
    if (confirm != newPassword) {
        Tell("两次输入的新密码不一致");
        return;
    }
    bool changed = false;
    // Success needs both a 0 result and changed set to true. Without a callback the result is -1,
    // and a call that returns 0 but leaves changed false also counts as failed.
    const long result = change_ ? change_(newPassword.c_str(), changed) : -1;
    if (result != 0 || !changed) {
        Tell("修改密码失败");
        return;
    }
    Tell("密码修改成功,请重新登录.");
    EndDialog(IDOK);
}
