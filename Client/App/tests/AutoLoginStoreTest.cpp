// Tavrin --store-auto-login against the business double: the record the arguments and the
// password line make, stored through the business manager's own save, and what it refuses.
#include <gtest/gtest.h>

#include <sstream>

#include "Client/App/AutoLoginStore.h"
#include "Client/App/tests/AppTestSupport.h"

namespace auto_login_store_test {

// Runs StoreAutoLogin on in-memory streams. Store clears errors_ each time, so it holds the last
// call's text only, while business_ and life_ keep their state and call counts through a whole
// test.
class AutoLoginStore : public testing::Test {
protected:
    int Store(const std::vector<std::string>& args, const std::string& input) {
        std::istringstream in(input);
        errors_.str("");
        return kvapp::StoreAutoLogin(life_, "/opt/tavrin/", args, in, errors_);
    }

    // Declared before life_, which keeps a reference to it.
    FakeBusiness business_;
    apptest::FakeLife life_{business_};
    std::ostringstream errors_;
};

TEST_F(AutoLoginStore, StoresTheRecordWithThePasswordOfTheFirstInputLine) {
    ASSERT_EQ(Store({"127.0.0.1", "15060", "admin"}, "s3cret\nnot this\n"), 0) << errors_.str();
    EXPECT_EQ(life_.Paths(), std::vector<std::string>{"/opt/tavrin/cms_client.db"});
    EXPECT_EQ(business_.CallCount("SaveAutoLoginInfo"), 1);
    const KvDOMAIN::LoginInfo& record = business_.AutoLogin;
    EXPECT_STREQ(record.ServerIp, "127.0.0.1");
    EXPECT_EQ(record.PortNum, 15060);
    EXPECT_STREQ(record.UserName, "admin");
    EXPECT_STREQ(record.Password, "s3cret");
    // Only three arguments were given, so the local address, AV port and protocol are filled in by
    // the store.
    EXPECT_STREQ(record.LocalIp, "127.0.0.1");
    EXPECT_EQ(record.AVPort, 0);
    EXPECT_EQ(record.Protocol, 3);
    EXPECT_TRUE(record.IsAutoLogin);
    // Nothing may be called on the life after UnInstance.
    EXPECT_EQ(life_.Calls().back(), "UnInstance");

    // Six arguments replace those defaults, and the carriage return of a CRLF line must not become
    // part of the password.
    ASSERT_EQ(Store({"10.0.0.5", "5060", "op", "10.0.0.9", "6000", "2"}, "pw\r\n"), 0);
    EXPECT_STREQ(business_.AutoLogin.LocalIp, "10.0.0.9");
    EXPECT_EQ(business_.AutoLogin.AVPort, 6000);
    EXPECT_EQ(business_.AutoLogin.Protocol, 2);
    EXPECT_STREQ(business_.AutoLogin.Password, "pw");
}

TEST_F(AutoLoginStore, RefusesWhatDoesNotMakeARecordAndStoresNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
    };
    // In order: no user name, a port below 1, one above 65535, no password line, a password of 21
    // characters, a user name of 41, and an AV port that is not a number.
    const Case cases[] = {
        {{"127.0.0.1", "5060"}, "pw\n"},
        {{"127.0.0.1", "0", "admin"}, "pw\n"},
        {{"127.0.0.1", "65536", "admin"}, "pw\n"},
        {{"127.0.0.1", "5060", "admin"}, ""},
        {{"127.0.0.1", "5060", "admin"}, std::string(21, 'p') + "\n"},
        {{"127.0.0.1", "5060", std::string(41, 'u')}, "pw\n"},
        {{"127.0.0.1", "5060", "admin", "127.0.0.1", "port"}, "pw\n"},
    };
    for (const Case& c : cases) {
        // 2 means refused input; a database failure gives 1.
        EXPECT_EQ(Store(c.args, c.input), 2) << c.args.size() << " " << c.input;
        EXPECT_FALSE(errors_.str().empty());
        EXPECT_EQ(errors_.str().find("pw"), std::string::npos) << "no password in the reason";
    }
    // The double is shared by the cases, so one count after the loop covers them all.
    EXPECT_EQ(business_.CallCount("SaveAutoLoginInfo"), 0);
}

TEST_F(AutoLoginStore, ADatabaseThatCannotTakeTheRecordFails) {
    life_.SetResults({{"OpenLocalDB", -201}});
    EXPECT_EQ(Store({"127.0.0.1", "5060", "admin"}, "pw\n"), 1);
    // With the results emptied the open answers 0 again, so this second failure comes from the
    // save.
    life_.SetResults({});
    business_.SetResult("SaveAutoLoginInfo", -203);
    EXPECT_EQ(Store({"127.0.0.1", "5060", "admin"}, "pw\n"), 1);
    // Holds the failed save's message alone, which must name the database file.
    EXPECT_NE(errors_.str().find("cms_client.db"), std::string::npos);
}

}  // namespace auto_login_store_test
