// The log-in helper the window tests share: a step that fails leaves no business manager behind
// to hold a net interface made by the failed test's factory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Business/tests/BusinessManagerTestAccess.h"
#include "Business/tests/FakeNetFactory.h"
#include "Business/tests/support/PlatformSession.h"

namespace platform_session_helper_test {

// Each interface it makes answers Login with LoginResult.
class LoginFactory : public FakeNetFactory {
public:
    std::unique_ptr<INetInterface> CreateInterface(int protocol, int mediaPort, const char* ip,
                                                   int reserved, long* err) override {
        std::unique_ptr<INetInterface> net =
            FakeNetFactory::CreateInterface(protocol, mediaPort, ip, reserved, err);
        if (Last != nullptr) Last->SetResult("Login", LoginResult);
        return net;
    }
    long LoginResult = 0;
};

class PlatformSessionHelperTest : public ::testing::Test {
protected:
    void TearDown() override { BusinessManager::UnInstance(); }
    LoginFactory factory;
};

TEST_F(PlatformSessionHelperTest, AFailedStepLeavesNoManagerAndNoNetInterface) {
    struct Case {
        const char* step;
        long initResult;
        long createError;
        long loginResult;
    };
    for (const Case& c : {Case{"init", -1, 0, 0}, Case{"create", 0, -3, 0},
                          Case{"login", 0, 0, -1201}}) {
        SCOPED_TRACE(c.step);
        factory.InitResult = c.initResult;
        factory.CreateError = c.createError;
        factory.LoginResult = c.loginResult;
        EXPECT_EQ(nullptr, kvplatformsession::LogIn(5060, "user", "password"));
        EXPECT_FALSE(BusinessManagerTestAccess::HasInstance());
        EXPECT_EQ(nullptr, factory.Last);  // null once the interface it made is deleted
        BusinessManager::UnInstance();
    }
}

TEST_F(PlatformSessionHelperTest, ALoginKeepsTheManagerUntilLogOut) {
    BusinessManager* business = kvplatformsession::LogIn(5060, "user", "password");
    ASSERT_NE(nullptr, business);
    EXPECT_TRUE(BusinessManagerTestAccess::HasInstance());
    ASSERT_NE(nullptr, factory.Last);
    EXPECT_EQ("Login", factory.Last->Calls().back().Name);
    kvplatformsession::LogOut(business);
    EXPECT_FALSE(BusinessManagerTestAccess::HasInstance());
    EXPECT_EQ(1, factory.Destroyed);
}

}  // namespace platform_session_helper_test
