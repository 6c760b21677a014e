// The password change dialog.
#include <gtest/gtest.h>

#include "Client/Frame/DlgModifyPSW.h"
#include "Client/Frame/tests/FrameTestSupport.h"

namespace dlg_modify_psw_test {

// The dialog checks the fields itself and calls the function from Change() only when they pass.
// The tests therefore watch two records: boxes_ for what the user was told and requested_ for what
// got as far as the platform.
class DlgModifyPSWTest : public kvframetest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        business_.UserName = "admin";
        business_.Password = "old pw";
    }
    // The cast gives null for a control of another type, so the id must belong to a CCustomEdit.
    CCustomEdit* Edit(CDialog& d, UINT id) { return dynamic_cast<CCustomEdit*>(d.GetDlgItem(id)); }
    void Fill(CDialog& d, const std::string& old, const std::string& fresh,
              const std::string& confirm) {
        Edit(d, CDlgModifyPSW::kOldEditId)->SetWindowText(old.c_str());
        Edit(d, CDlgModifyPSW::kNewEditId)->SetWindowText(fresh.c_str());
        Edit(d, CDlgModifyPSW::kConfirmEditId)->SetWindowText(confirm.c_str());
    }
    // The platform's change: accepts unless told otherwise; records the new passwords.
    CDlgModifyPSW::ChangePassword Change() {
        // Models two kinds of refusal: an error code for an empty password, with changed left
        // alone, and a return of 0 with changed false. accept_ is read at the time of the call, so
        // a test can flip it while the dialog is open.
        return [this](const char* password, bool& changed) -> long {
            requested_.push_back(password);
            if (*password == '\0') return -5;
            changed = accept_;
            return 0;
        };
    }
    std::vector<std::string> requested_;
    bool accept_ = true;
};

TEST_F(DlgModifyPSWTest, RefusalsInOrderThenSuccess) {
    CDlgModifyPSW dialog(nullptr, &business_, Change());
    dialog.SetSkinModule(skin_);
    const std::string twenty(20, 'a');
    // Ten characters, though 30 bytes in UTF-8. They pass the limit of 20, so the limit does not
    // count UTF-8 bytes.
    const std::string tenChinese = "一二三四五六七八九十";
    HandleModals([&](CDialog& d) -> INT_PTR {
        EXPECT_EQ(Edit(d, CDlgModifyPSW::kUserEditId)->GetWindowText(), "admin");
        Fill(d, "", "n", "n");
        Click(d, CDlgModifyPSW::kModifyButtonId);
        // Differs from the stored password in letter case only. This refusal empties the old field
        // and keeps the new one.
        Fill(d, "OLD PW", "n", "n");
        Click(d, CDlgModifyPSW::kModifyButtonId);
        EXPECT_EQ(Edit(d, CDlgModifyPSW::kOldEditId)->GetWindowText(), "");
        EXPECT_EQ(Edit(d, CDlgModifyPSW::kNewEditId)->GetWindowText(), "n");
        // The leading space is refused, and this time both new fields are emptied.
        Fill(d, "old pw", " lead", " lead");
        Click(d, CDlgModifyPSW::kModifyButtonId);
        EXPECT_EQ(Edit(d, CDlgModifyPSW::kNewEditId)->GetWindowText(), "");
        EXPECT_EQ(Edit(d, CDlgModifyPSW::kConfirmEditId)->GetWindowText(), "");
        // 21 characters, one over the limit.
        Fill(d, "old pw", twenty + "b", twenty + "b");
        Click(d, CDlgModifyPSW::kModifyButtonId);
        // Exactly 20 characters pass the length check, so it is the comparison with the
        // 21-character confirmation that refuses. The fields keep their text.
        Fill(d, "old pw", twenty, twenty + "x");
        Click(d, CDlgModifyPSW::kModifyButtonId);
        EXPECT_EQ(Edit(d, CDlgModifyPSW::kConfirmEditId)->GetWindowText(), twenty + "x");
        accept_ = false;
        Fill(d, "old pw", tenChinese, tenChinese);
        Click(d, CDlgModifyPSW::kModifyButtonId);
        EXPECT_TRUE(d.IsInModalLoop());
        accept_ = true;
        // Nothing is filled in again: the refused change must have left the fields intact for this
        // second try to succeed.
        Click(d, CDlgModifyPSW::kModifyButtonId);
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(boxes_, (std::vector<std::string>{
                          "请输入密码", "旧密码有误", "密码不可含有空格等非法字符",
                          "密码长度超过限定字符长度:20", "两次输入的新密码不一致", "修改密码失败",
                          "密码修改成功,请重新登录."}));
    // Of the seven clicks only the last two got past the dialog's own checks.
    EXPECT_EQ(requested_.size(), 2u);
}

TEST_F(DlgModifyPSWTest, EmptyNewPasswordIsRefusedByThePlatform) {
    CDlgModifyPSW dialog(nullptr, &business_, Change());
    HandleModals([&](CDialog& d) -> INT_PTR {
        // An empty new password passes the dialog's checks; the -5 of the change function is what
        // stops it, and the dialog stays open.
        Fill(d, "old pw", "", "");
        d.OnOK();  // Enter works like the button
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(boxes_, std::vector<std::string>{"修改密码失败"});
}

TEST_F(DlgModifyPSWTest, EscapeDoesNothingAndCancelLeavesAllAsItWas) {
    CDlgModifyPSW dialog(nullptr, &business_, Change());
    HandleModals([&](CDialog& d) -> INT_PTR {
        EXPECT_TRUE(Key(d, VK_ESCAPE));
        EXPECT_TRUE(d.IsInModalLoop());
        Click(d, CDlgModifyPSW::kCancelButtonId);
        // The handler's value differs from the expected IDCANCEL, so the result is that of the
        // cancel button.
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(requested_.empty());
}

}  // namespace dlg_modify_psw_test
