// The screen lock.
#include <gtest/gtest.h>

#include "Client/Frame/DlgUnlock.h"
#include "Client/Frame/SecretCompare.h"
#include "Client/Frame/tests/FrameTestSupport.h"

namespace dlg_unlock_test {

// The stored password mixes letter case and ends in a digit so that near misses can be tried
// against it. The handler acts as the user in front of the lock, and the waits after failures run
// on the manual clock moved by Advance.
class DlgUnlockTest : public kvframetest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        business_.UserName = "admin";
        business_.Password = "Secret1";
    }
    // Null if the control is not a CCustomEdit, so only the ids of edit fields may be passed.
    CCustomEdit* Edit(CDialog& d, UINT id) { return dynamic_cast<CCustomEdit*>(d.GetDlgItem(id)); }
};

TEST(SecretCompare, ExactBytesOnly) {
    EXPECT_TRUE(kvframe::SamePassword("Secret1", "Secret1"));
    // Letter case counts, a shorter prefix does not match, and a trailing space is not trimmed;
    // two empty strings are equal.
    EXPECT_FALSE(kvframe::SamePassword("secret1", "Secret1"));
    EXPECT_FALSE(kvframe::SamePassword("Secret", "Secret1"));
    EXPECT_FALSE(kvframe::SamePassword("Secret1 ", "Secret1"));
    EXPECT_TRUE(kvframe::SamePassword("", ""));
}

TEST_F(DlgUnlockTest, ShowsTheUserAndUnlocksWithTheRightPassword) {
    CDlgUnlock dialog(nullptr, &business_);
    dialog.SetSkinModule(skin_);
    dialog.HideCloseButton();
    HandleModals([&](CDialog& d) -> INT_PTR {
        EXPECT_EQ(d.GetWindowText(), "解锁");
        EXPECT_EQ(Edit(d, CDlgUnlock::kUserEditId)->GetWindowText(), "admin");
        EXPECT_EQ(d.GetDlgItem(CDlgBaseMode::kCloseButtonId), nullptr);
        Edit(d, CDlgUnlock::kPasswordEditId)->SetWindowText("Secret1");
        d.OnOK();  // Enter
        // Differs from the IDOK expected below, which proves that OnOK did the unlocking.
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(DlgUnlockTest, EmptyPasswordIsAskedFor) {
    CDlgUnlock dialog(nullptr, &business_);
    HandleModals([&](CDialog& d) -> INT_PTR {
        // No password is set here, so the click brings the request for one, and the lock stays.
        Click(d, CDlgUnlock::kUnlockButtonId);
        EXPECT_TRUE(d.IsInModalLoop());
        return IDCANCEL;
    });
    dialog.DoModal();
    EXPECT_EQ(boxes_, std::vector<std::string>{"请输入密码"});
}

TEST_F(DlgUnlockTest, WrongPasswordEmptiesTheFieldAndEachFailureWaitsLonger) {
    CDlgUnlock dialog(nullptr, &business_);
    HandleModals([&](CDialog& d) -> INT_PTR {
        CCustomEdit* password = Edit(d, CDlgUnlock::kPasswordEditId);
        password->SetWindowText("secret1");  // other letter case
        Click(d, CDlgUnlock::kUnlockButtonId);
        // A failure has three effects at once: the field is emptied, the dialog stops being ready,
        // and a delay begins.
        EXPECT_EQ(password->GetWindowText(), "");
        EXPECT_FALSE(dialog.IsReady());
        EXPECT_EQ(dialog.CurrentDelayMs(), CDlgUnlock::kFirstDelayMs);
        // While the wait runs even the right password is not looked at.
        password->SetWindowText("Secret1");
        // This click is ignored without a message, which is why boxes_ holds two entries at the
        // end although three clicks did not unlock.
        Click(d, CDlgUnlock::kUnlockButtonId);
        EXPECT_TRUE(d.IsInModalLoop());
        Advance(CDlgUnlock::kFirstDelayMs);
        EXPECT_TRUE(dialog.IsReady());
        password->SetWindowText("wrong");
        Click(d, CDlgUnlock::kUnlockButtonId);
        // The second failure doubles the delay. It therefore takes two advances of kFirstDelayMs:
        // after the first the dialog is still not ready, after the second it is.
        EXPECT_EQ(dialog.CurrentDelayMs(), 2 * CDlgUnlock::kFirstDelayMs);
        Advance(CDlgUnlock::kFirstDelayMs);
        EXPECT_FALSE(dialog.IsReady());
        Advance(CDlgUnlock::kFirstDelayMs);
        EXPECT_TRUE(dialog.IsReady());
        password->SetWindowText("Secret1");
        Click(d, CDlgUnlock::kUnlockButtonId);
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(boxes_, (std::vector<std::string>{"登录失败,密码错误!", "登录失败,密码错误!"}));
}

TEST_F(DlgUnlockTest, EscapeAndCancelDoNothing) {
    CDlgUnlock dialog(nullptr, &business_);
    HandleModals([&](CDialog& d) -> INT_PTR {
        // Key reports the Escape as handled, yet the dialog stays open; OnCancel has no effect
        // either.
        EXPECT_TRUE(Key(d, VK_ESCAPE));
        d.OnCancel();
        EXPECT_TRUE(d.IsInModalLoop());
        // Shows that the ignored keys cost nothing: the right password unlocks at once, without
        // any wait.
        Edit(d, CDlgUnlock::kPasswordEditId)->SetWindowText("Secret1");
        d.OnOK();
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(DlgUnlockTest, DelayIsCapped) {
    CDlgUnlock dialog(nullptr, &business_);
    HandleModals([&](CDialog& d) -> INT_PTR {
        for (int i = 0; i < 10; ++i) {
            Edit(d, CDlgUnlock::kPasswordEditId)->SetWindowText("x");
            Click(d, CDlgUnlock::kUnlockButtonId);
            // No delay exceeds kMaxDelayMs, so this step ends whichever wait is running and lets
            // the next click count as a new failure.
            Advance(CDlgUnlock::kMaxDelayMs);
        }
        // After ten failures the delay equals the cap, and the right password still unlocks once
        // the wait is over.
        EXPECT_EQ(dialog.CurrentDelayMs(), CDlgUnlock::kMaxDelayMs);
        Edit(d, CDlgUnlock::kPasswordEditId)->SetWindowText("Secret1");
        d.OnOK();
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

}  // namespace dlg_unlock_test
