/*
 * Compares the typed password with the one that GetMyUserName returns and ends the dialog with OK
 * when they match. The button and OnOK both lead to Unlock, which hands a wrong password to
 * Refuse. Refuse sets waiting_, disables the button and starts a timer; OnTimer undoes all three.
 * delayMs_ is kept between tries, so the waits do not get shorter while this dialog object lives.
 */
#include "Client/Frame/DlgUnlock.h"

#include <algorithm>

#include "Business/IBusiness.h"
#include "Client/Frame/FrameControls.h"
#include "Client/Frame/FrameTemplates.h"
#include "Client/Frame/SecretCompare.h"
#include "Client/Host/ShellContext.h"

CDlgUnlock::CDlgUnlock(CWnd* parent, IBusiness* business)
    : CDlgBaseMode(kUnlockTemplate, parent), business_(business) {
    RegisterFrameTemplates();
}

BOOL CDlgUnlock::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetWindowText("解锁");
    kvframe::SetModalTitle(*this, "解锁", 160);
    CRect client;
    GetClientRect(&client);
    kvframe::MakeLabel(userLabel_, this, kUserLabelId, "用户名:", 0, CRect(20, 70, 110, 86));
    kvframe::MakeLabel(passwordLabel_, this, kPasswordLabelId, "密码:", 0,
                       CRect(20, 101, 110, 117));
    kvframe::MakeEdit(userEdit_, this, kUserEditId, ES_AUTOHSCROLL | WS_TABSTOP | ES_READONLY,
                      CRect(120, 65, 315, 80));
    kvframe::MakeEdit(passwordEdit_, this, kPasswordEditId,
                      ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP, CRect(120, 98, 315, 116));
    const int left = client.right - 115;
    const int top = client.bottom - 60;
    kvframe::MakeButton(unlockButton_, this, kUnlockButtonId, GetSkinModule(),
                        kvframe::kButtonStrip, "登录", CRect(left, top, left + 92, top + 28));
    std::string user, password;
    // The call returns both values, but only the name is shown. The edit is read-only, so the name
    // stays the logged-in user's.
    if (business_) business_->GetMyUserName(user, password);
    userEdit_.SetWindowText(user.c_str());
    return TRUE;
}

BOOL CDlgUnlock::PreTranslateMessage(MSG* msg) {
    // Escape stops here, before the dialog's own key handling; the empty OnCancel covers a cancel
    // that comes by another way.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
    return CDlgBaseMode::PreTranslateMessage(msg);
}

BOOL CDlgUnlock::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kUnlockButtonId) {
        Unlock();
        return TRUE;
    }
    return CDlgBaseMode::OnCommand(wParam, lParam);
}

void CDlgUnlock::Unlock() {
    // OnOK gets here without the button, so disabling the button alone would not hold back a try
    // during the wait.
    if (waiting_) return;
    if (userEdit_.GetWindowText().empty()) {
        ShowMessageBox("请输入用户名", "提示", 2);
        return;
    }
    const std::string typed = passwordEdit_.GetWindowText();
    if (typed.empty()) {
        ShowMessageBox("请输入密码", "提示", 2);
        return;
    }
    std::string user, password;
    // The password is read anew for each try and not kept in the dialog. Without a business
    // manager it stays empty, while typed is known to hold something by now.
    if (business_) business_->GetMyUserName(user, password);
    if (!kvframe::SamePassword(typed, password)) {
        Refuse();
        return;
    }
    EndDialog(IDOK);
}

void CDlgUnlock::Refuse() {
    ShowMessageBox("登录失败,密码错误!", "提示", 2);
    passwordEdit_.SetWindowText("");
    passwordEdit_.SetFocus();
    // A guess costs more time with every wrong one.
    delayMs_ = delayMs_ == 0 ? kFirstDelayMs : std::min(delayMs_ * 2, kMaxDelayMs);
    waiting_ = true;
    unlockButton_.EnableWindow(FALSE);
    // Successive wrong passwords wait 1000, 2000, 4000, 8000 and 16000 ms; the next doubling,
    // 32000, is cut to 30000, and the wait stays there.
    SetTimer(kRetryTimer, delayMs_);
}

void CDlgUnlock::OnTimer(UINT_PTR id) {
    if (id != kRetryTimer) {
        CDlgBaseMode::OnTimer(id);
        return;
    }
    // A window timer repeats until it is killed, and one tick is enough to end the wait.
    KillTimer(kRetryTimer);
    waiting_ = false;
    unlockButton_.EnableWindow(TRUE);
}
