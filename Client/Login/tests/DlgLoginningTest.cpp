// The login progress window against the business double: the outcome of each Login result,
// the failure told with the window hidden, the dots.
#include "Client/Login/tests/LoginTestSupport.h"

namespace dlg_loginning_test {

class DlgLoginning : public logintest::LoginTest {};

// One dialog per Login result; the worker, the posted outcome and the message box are all passed
// through.
TEST_F(DlgLoginning, ZeroOrMoreIsOkAndFailuresAreToldOnceThenCancel) {
    struct Case {
        long login;
        INT_PTR result;
        const char* text;  // null: nothing shown
    };
    // A result of 1 ends like 0, since only negative codes are failures. -5 has no sentence of its
    // own and is told by number.
    const Case cases[] = {
        {0, IDOK, nullptr},
        {1, IDOK, nullptr},
        {-1103, IDCANCEL, "登录失败，密码错误！"},
        {-5, IDCANCEL, "登录失败,请检查服务IP、端口...(错误码=-5)!"},
    };
    for (const Case& c : cases) {
        shown.clear();
        business.SetResult("Login", c.login);
        CDlgLoginning progress(&business);
        progress.SetLoginParam("127.0.0.1", 5060, "admin", "secret");
        EXPECT_EQ(progress.DoModal(), c.result) << c.login;
        if (c.text == nullptr) {
            EXPECT_TRUE(shown.empty()) << c.login;
            EXPECT_EQ(progress.GetResult(), 0);
        } else {
            // The window is checked after DoModal, so the hiding done before the message has to
            // last until the end.
            ASSERT_EQ(shown.size(), 1u) << c.login;
            EXPECT_EQ(shown[0].text, c.text);
            EXPECT_EQ(shown[0].kind, 2);
            EXPECT_FALSE(progress.IsWindowVisible()) << "hidden before the message";
            EXPECT_EQ(progress.GetResult(), -1);
        }
    }
    EXPECT_TRUE(progressSeenVisible);
    // The log belongs to the double and is read under its lock. Its last entry comes from the last
    // row, -5, and must not contain the password.
    std::lock_guard<std::mutex> guard(business.Lock());
    ASSERT_FALSE(business.DebugLog.empty());
    EXPECT_EQ(business.DebugLog.back().second, "登录失败:-5");
    EXPECT_EQ(business.DebugLog.back().second.find("secret"), std::string::npos);
}

TEST_F(DlgLoginning, TheDotsCycleThroughFourStatesEvery200Ms) {
    business.SetResult("Login", 0);
    // This handler stands in for the modal loop, so the test itself decides when time passes.
    kvui::test::SetModalHandler([](CDialog& dialog) -> INT_PTR {
        auto& progress = dynamic_cast<CDlgLoginning&>(dialog);
        std::vector<std::string> texts;
        // The first text is read before any time has passed; the fifth, 800 ms later, is back to
        // no dots.
        for (int i = 0; i < 5; ++i) {
            texts.push_back(progress.GetLabelText());
            kvui::test::AdvanceTimers(200);
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"正在登录,请稍后", "正在登录,请稍后.",
                                                    "正在登录,请稍后..", "正在登录,请稍后...",
                                                    "正在登录,请稍后"}));
        // Enter and Esc change nothing.
        progress.OnOK();
        progress.OnCancel();
        // The worker may already have finished, so either an open window or a success is accepted.
        EXPECT_TRUE(progress.IsInModalLoop() || progress.GetResult() == 0);
        // The posted success ends the loop with OK, which DoModal returns in place of the Cancel
        // given below.
        uitest::WaitFor([&] { return !progress.IsInModalLoop(); });
        return IDCANCEL;
    });
    CDlgLoginning progress(&business);
    EXPECT_EQ(progress.DoModal(), IDOK);
}

}  // namespace dlg_loginning_test
