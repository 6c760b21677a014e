#include <gtest/gtest.h>

#include <cstring>

#include "Business/tests/support/FakeBusiness.h"

namespace fake_business_test {

long OnStatus(long handle, int status, void* user) {
    *static_cast<long*>(user) = handle * 1000 + status;
    return 0;
}

class Listener : public IDataUpdateListener {
public:
    long OnDataUpdate(UpdateDataType*) override { return ++heard, answer; }
    int heard = 0;
    long answer = 0;
};

TEST(FakeBusinessTest, RecordsCallsAndAnswersScriptedResults) {
    FakeBusiness fake;
    IBusiness& business = fake;
    fake.SetResult("StartRealPlay", 12);
    EXPECT_EQ(12, business.StartRealPlay("cam", 1, nullptr, nullptr));
    EXPECT_EQ(0, business.StopRealPlay(12));
    EXPECT_EQ((std::vector<std::string>{"StartRealPlay", "StopRealPlay"}), fake.Calls());
    EXPECT_EQ(0, business.Login("h", 1, "alice", "pw"));
    std::string user, password;
    business.GetMyUserName(user, password);
    EXPECT_EQ("alice", user);
}

TEST(FakeBusinessTest, FiresRegisteredCallbacksAndListenersOnDemand) {
    FakeBusiness fake;
    IBusiness& business = fake;
    long seen = 0;
    EXPECT_EQ(-1, fake.FireRealPlayStatus(3, 7));
    business.SetProcRealPlayStatusCallback(OnStatus, &seen);
    fake.FireRealPlayStatus(3, 7);
    EXPECT_EQ(3007, seen);

    Listener listener;
    listener.Key = 5;
    listener.AddUpdateType(10);
    ASSERT_EQ(0, business.AddDataUpdateListener(&listener));
    UpdateDataType event;
    event.DataType = 11;
    fake.FireDataUpdate(event);
    EXPECT_EQ(0, listener.heard);
    event.DataType = 10;
    listener.answer = 1;
    fake.FireDataUpdate(event);
    EXPECT_EQ(1, listener.heard);
    EXPECT_FALSE(fake.HasDataUpdateListener(5));
}

TEST(FakeBusinessTest, HoldsCachesAndSettingsATestFills) {
    FakeBusiness fake;
    IBusiness& business = fake;
    KvDOMAIN::Camera camera;
    std::strcpy(camera.DeviceID, "c1");
    fake.Cameras["c1"] = camera;
    KvDOMAIN::Camera found;
    EXPECT_TRUE(business.GetCamera("c1", found));
    EXPECT_FALSE(business.GetCamera("c2", found));
    KvDOMAIN::Cavel setting;
    EXPECT_EQ(-1, business.GetCavel(4, setting));
    std::strcpy(setting.PrimaryValue, "1");
    business.SetCavel(4, setting);
    KvDOMAIN::Cavel back;
    EXPECT_EQ(0, business.GetCavel(4, back));
    EXPECT_STREQ("1", back.PrimaryValue);
    char id[21];
    EXPECT_EQ(0, business.GetSpaceNum(1, id, sizeof id));
    EXPECT_EQ(20u, std::strlen(id));
}

}  // namespace fake_business_test
