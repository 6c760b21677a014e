/*
 * Checks the business manager through its public calls, with a fake factory supplying the net
 * interface. CreateServer makes the factory's newest fake available as Last, where a test sets
 * results by method name, reads the recorded calls or fires the notifier. The manager is a single
 * shared object, so the fixture discards it after each test to keep identity and interface from
 * leaking into the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <regex>

#include "Business/BusinessManager.h"
#include "Business/ITalkbackControl.h"
#include "Business/tests/FakeNetFactory.h"

namespace business_manager_test {

class BusinessManagerTest : public ::testing::Test {
protected:
    void SetUp() override { business = BusinessManager::GetInstance(); }
    void TearDown() override { BusinessManager::UnInstance(); }

    // A fixture member, so it still exists when TearDown discards the manager and the interfaces
    // it made.
    FakeNetFactory factory;
    BusinessManager* business = nullptr;
};

TEST_F(BusinessManagerTest, GivesOneObjectUntilUnInstanceThenAFreshOneWithEmptyIdentity) {
    EXPECT_EQ(business, BusinessManager::GetInstance());
    EXPECT_EQ(static_cast<IBusiness*>(business), business->GetBusinessHandle());
    ASSERT_EQ(0, business->CreateServer(1, 0, "127.0.0.1", 0));
    // The comma operator runs SetResult first, so Login already answers 7, and that answer is what
    // gets compared.
    ASSERT_EQ(7, (factory.Last->SetResult("Login", 7), business->Login("h", 1, "u", "p")));

    BusinessManager::UnInstance();
    // Discarding the manager must also destroy the net interface it held.
    EXPECT_EQ(1, factory.Destroyed);
    business = BusinessManager::GetInstance();
    std::string user = "x", password = "x";
    business->GetMyUserName(user, password);
    EXPECT_EQ("", user);
    EXPECT_EQ("", password);
    EXPECT_EQ(-1, business->QueryCamera());  // no net interface in the fresh object
}

TEST_F(BusinessManagerTest, LoginKeepsTheIdentityOnlyForResultsOfZeroOrMore) {
    ASSERT_EQ(0, business->CreateServer(1, 0, "127.0.0.1", 0));
    factory.Last->SetResult("Login", 0);
    EXPECT_EQ(0, business->Login("h", 1, "alice", "secret"));
    factory.Last->SetResult("Login", -1102);
    // Bob's failed login must leave Alice's name and password in place; the earlier result 0
    // counts as success.
    EXPECT_EQ(-1102, business->Login("h", 1, "bob", "wrong"));
    std::string user, password;
    business->GetMyUserName(user, password);
    EXPECT_EQ("alice", user);
    EXPECT_EQ("secret", password);
}

TEST_F(BusinessManagerTest, CreateServerReplacesTheEarlierInterfaceAndInstallsTheNotifier) {
    ASSERT_EQ(0, business->CreateServer(1, 0, "127.0.0.1", 0));
    FakeNetInterface* first = factory.Last;
    ASSERT_NE(nullptr, first->Notifier());
    ASSERT_EQ(0, business->CreateServer(2, 0, "127.0.0.1", 0));
    // The second CreateServer destroys the first interface, so first must not be used from here
    // on.
    EXPECT_EQ(1, factory.Destroyed);
    EXPECT_NE(nullptr, factory.Last->Notifier());
    EXPECT_EQ(0, business->DestroyServer());
    EXPECT_EQ(2, factory.Destroyed);
    // Destroying again with no interface left still answers 0.
    EXPECT_EQ(0, business->DestroyServer());
}

TEST_F(BusinessManagerTest, CreateServerFailureGivesTheInterfaceCode) {
    factory.CreateError = -1401;
    EXPECT_EQ(-1401, business->CreateServer(1, 0, "127.0.0.1", 0));
    // The failed create left no net interface, so later queries answer -1.
    EXPECT_EQ(-1, business->QueryDepartment());
}

TEST_F(BusinessManagerTest, SpaceIdsHaveTheirFormAndNeedRoomForTheirTerminator) {
    char buffer[40];
    // Kind 4 gives 4 digits and 32 hex characters, 36 in all, so 37 bytes are the least that fit
    // with the NUL. Kind 1 has 16 hex characters and needs 21.
    ASSERT_EQ(0, business->GetSpaceNum(4, buffer, 37));
    EXPECT_TRUE(std::regex_match(buffer, std::regex("^0004[0-9a-f]{32}$"))) << buffer;
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(-9, business->GetSpaceNum(4, buffer, 36));
    // A refusal for lack of room must not write a single byte.
    EXPECT_EQ(std::string(40, 'x'), std::string(buffer, 40));
    ASSERT_EQ(0, business->GetSpaceNum(1, buffer, 21));
    EXPECT_TRUE(std::regex_match(buffer, std::regex("^0001[0-9a-f]{16}$"))) << buffer;
    // Kind 12 yields an empty id, for which one byte, the NUL, is enough.
    ASSERT_EQ(0, business->GetSpaceNum(12, buffer, 1));
    EXPECT_STREQ("", buffer);
    char second[40];
    business->GetSpaceNum(4, buffer, 37);
    business->GetSpaceNum(4, second, 37);
    EXPECT_STRNE(buffer, second);
}

TEST_F(BusinessManagerTest, IdsAreCopiedOnlyWhenTheyAndTheirTerminatorFit) {
    char buffer[21] = "unchanged";
    EXPECT_EQ(-5, business->GetPlatformId(nullptr, 21));
    long before = business->GetPlatformId(buffer, 21);
    // Before any id is known the code must differ from success, from the null buffer's -5 and from
    // the short buffer's -9.
    EXPECT_NE(0, before);
    EXPECT_NE(-5, before);
    EXPECT_NE(-9, before);
    EXPECT_STREQ("unchanged", buffer);

    ASSERT_EQ(0, business->CreateServer(1, 0, "127.0.0.1", 0));
    KvDOMAIN::UserIDInfo info;
    std::strcpy(info.UserID, "12345678901234567890");
    std::strcpy(info.PlatformID, "09876543210987654321");
    // Plays the net interface's answer through the installed notifier, which is how the manager
    // learns both ids.
    factory.Last->Notifier()->onQueryUserIDInfoR(0, 1, 0, info);
    // The id has 20 characters, so a size of 20 leaves no room for the NUL and 21 just fits.
    EXPECT_EQ(-9, business->GetUserId(buffer, 20));
    EXPECT_STREQ("unchanged", buffer);
    EXPECT_EQ(0, business->GetUserId(buffer, 21));
    EXPECT_STREQ("12345678901234567890", buffer);
    EXPECT_EQ(0, business->GetPlatformId(buffer, 21));
    EXPECT_STREQ("09876543210987654321", buffer);
}

TEST_F(BusinessManagerTest, ConfirmedPasswordChangeIsKeptAndAnEmptyOneNeverSent) {
    bool changed = false;
    // There is no net interface yet, but the answer is -5 and not -1: the empty password is
    // refused first.
    EXPECT_EQ(-5, business->RequestChangePW("", changed));
    ASSERT_EQ(0, business->CreateServer(1, 0, "127.0.0.1", 0));
    ASSERT_EQ(0, business->Login("h", 1, "alice", "old"));
    EXPECT_EQ(-5, business->RequestChangePW(nullptr, changed));
    // A count of two shows that the refused null password never reached the net interface.
    EXPECT_TRUE(factory.Last->Calls().size() == 2);  // SetIFNotifier, Login
    changed = true;                                  // the stand-in leaves the flag as it finds it
    EXPECT_EQ(0, business->RequestChangePW("new", changed));
    std::string user, password;
    business->GetMyUserName(user, password);
    EXPECT_EQ("new", password);
}

TEST_F(BusinessManagerTest, TalkbackWithoutItsAreaAnswersRefusal) {
    // With the control removed, the two long calls answer -1 and the query answers false, instead
    // of using a null pointer.
    business->SetTalkbackControl(nullptr);
    char device[32] = {};
    EXPECT_EQ(-1, business->StartTalkBack("1"));
    EXPECT_EQ(-1, business->StopTalkBack());
    EXPECT_FALSE(business->IsStartTalkBack(device, sizeof device));
}

}  // namespace business_manager_test
