// The login dialog against the test platform through the real business manager: the
// platform's own refusal reaches the operator as its text, a wrong user name and a wrong
// password told apart.
#include <cstring>
#include <memory>

#include "Business/tests/support/PlatformSession.h"
#include "Client/Login/tests/LoginTestSupport.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/TempFolder.h"

namespace login_platform_test {

constexpr const char* kUser = "admin";
constexpr const char* kPassword = "admin";

// Sets up a real platform with one known user and the real business manager, so a refusal travels
// the whole way to the message box.
class LoginAgainstPlatform : public logintest::LoginTest {
protected:
    void SetUp() override {
        logintest::LoginTest::SetUp();
        // The factory is in place before the manager is initialised, and it is taken out again in
        // TearDown before this fixture's member is destroyed.
        SetNetInterfaceFactory(&factory_);
        kvtest::PlatformOptions options;
        options.users[kUser] = kPassword;
        platform_ = std::make_unique<kvtest::TestPlatform>(options);
        std::string error;
        ASSERT_TRUE(platform_->Start(&error)) << error;
        business_ = BusinessManager::GetInstance();
        ASSERT_EQ(business_->Init(), 0);
    }
    void TearDown() override {
        // A failed assertion in SetUp returns early, and TearDown still runs, so the manager may
        // not have been fetched yet.
        if (business_) {
            business_->DestroyServer();
            business_->UnInit();
            BusinessManager::UnInstance();
        }
        // The platform stops only after the manager has shut down its side.
        platform_.reset();
        SetNetInterfaceFactory(nullptr);
        logintest::LoginTest::TearDown();
    }

    // The operator types the entries and presses the login button; the dialog's result.
    INT_PTR LogIn(const std::string& user, const std::string& password) {
        // The hook holds references to this call's arguments. They are valid while DoModal below
        // runs, and the next call sets a new hook.
        inLogin = [&](CDlgLogin& login) {
            login.ServerIpEdit().SetWindowText("127.0.0.1");
            // The port is asked from the running platform, not fixed.
            login.PortEdit().SetWindowText(std::to_string(platform_->SipPort()).c_str());
            login.UserCombo().SetWindowText(user.c_str());
            login.PasswordEdit().SetWindowText(password.c_str());
            // Sends the command a button click produces, so the dialog's own message routing is
            // covered.
            login.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgLogin::kLoginButton, BN_CLICKED), 0);
            // A refused login leaves the dialog open and would keep DoModal waiting; a successful
            // one has already ended it with OK.
            if (login.IsInModalLoop()) login.EndDialog(IDCANCEL);
        };
        CDlgLogin login(business_);
        KvDOMAIN::LoginInfo record;
        std::strcpy(record.LocalIp, "127.0.0.1");
        // Port 0 is even and passes the media port check.
        record.AVPort = 0;
        login.SetLoginInfo(record);
        login.SetUpdateIniPath(folder_.File("ClientUpdate.ini"));
        return login.DoModal();
    }

    kvplatformsession::ProgramFolderFactory factory_{KV_BIN_DIR};
    std::unique_ptr<kvtest::TestPlatform> platform_;
    BusinessManager* business_ = nullptr;
    kvtest::TempFolder folder_;
};

TEST_F(LoginAgainstPlatform, AWrongPasswordAndAWrongUserAreToldApart) {
    struct Case {
        const char* user;
        const char* password;
        const char* text;
    };
    // Each row has one wrong half: a known user with a wrong password, then an unknown user with a
    // password that exists.
    const Case cases[] = {
        {kUser, "wrong", "登录失败，密码错误！"},
        {"nobody", kPassword, "登录失败，用户名错误！"},
    };
    for (const Case& c : cases) {
        shown.clear();
        EXPECT_EQ(LogIn(c.user, c.password), IDCANCEL) << c.user;
        ASSERT_EQ(shown.size(), 1u) << c.user;
        EXPECT_EQ(shown[0].text, c.text);
    }
}

TEST_F(LoginAgainstPlatform, ARefusalOnDemandIsToldByItsCode) {
    struct Case {
        const char* body;
        const char* text;
    };
    const Case cases[] = {
        {"-1100", "登录失败，本机IP被限制登录！"},
        {"-1108", "登录失败，用户被强制下线！"},
    };
    for (const Case& c : cases) {
        shown.clear();
        // The status is 403 in both rows, so only the code in the body can make the texts differ.
        platform_->RefuseRegister(403, c.body);
        EXPECT_EQ(LogIn(kUser, kPassword), IDCANCEL) << c.body;
        ASSERT_EQ(shown.size(), 1u) << c.body;
        EXPECT_EQ(shown[0].text, c.text);
    }
    // Status 0 lifts the refusal. The login that follows shows that the refused attempts left the
    // manager able to connect.
    platform_->RefuseRegister(0);
    shown.clear();
    EXPECT_EQ(LogIn(kUser, kPassword), IDOK);
    EXPECT_TRUE(shown.empty());
    // The one login that succeeded is ended before TearDown destroys the server.
    business_->Logout();
}

}  // namespace login_platform_test
