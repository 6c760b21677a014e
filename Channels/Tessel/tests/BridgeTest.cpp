// The bridge from the signalling library's callbacks, driven with a real signalling session.
#include <gtest/gtest.h>

#include "Channels/Tessel/NetNotifierImpl.h"
#include "Channels/Tessel/tests/NotifierProbe.h"
#include "Signalling/Session/NetServer.h"
#include "Signalling/Session/NetSession.h"
#include "Signalling/Session/SokelDll.h"

namespace kvtesseltest {
namespace bridge_test {

// Filled by Record through the callback's user pointer. The answer is kept as the bare pointer, so
// a test can check that the very object it passed in comes out, not a copy.
struct Dispatched {
    int calls = 0;
    long handle = 0;
    int result = 0;
    KvDOMAIN::MediaInfo* answer = nullptr;
};

// The answer callback of these tests: it counts the calls, so a lost or doubled answer shows, and
// keeps the values of the latest one. The text is not recorded.
void Record(long handle, const char*, KvDOMAIN::MediaInfo* answer, int result, void* user) {
    auto* d = static_cast<Dispatched*>(user);
    ++d->calls;
    d->handle = handle;
    d->result = result;
    d->answer = answer;
}

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SOKEL_LIB::SokelDll::Init(), 0);
        server_ = SOKEL_LIB::SokelDll::CreateServer("", "127.0.0.1", 0, 2, "255.255.255.0");
        ASSERT_NE(server_, nullptr);
        session_ = server_->CreateSession();
        ASSERT_NE(session_, nullptr);
    }
    void TearDown() override {
        // gtest runs TearDown even when an assertion in SetUp failed, so the server may still be
        // null here.
        if (server_ != nullptr) SOKEL_LIB::SokelDll::DestroyServer(server_->GetServerID());
    }
    SOKEL_LIB::NetServer* server_ = nullptr;
    SOKEL_LIB::NetSession* session_ = nullptr;
    CNetNotifierImpl bridge_;
    NotifierProbe probe_;
};

TEST_F(BridgeTest, NoticesBeforeSetNotifierAreDroppedAndAfterItCarryTheSessionId) {
    std::vector<KvDOMAIN::Camera> cameras(3);
    // The bridge returns 0 although nobody receives the list, so the caller cannot tell a dropped
    // notice from a delivered one.
    EXPECT_EQ(bridge_.onQueryCameraR(session_, 1, 3, cameras), 0);
    EXPECT_EQ(probe_.Cameras(), 0u);

    bridge_.SetNotifier(&probe_);
    EXPECT_EQ(bridge_.onQueryCameraR(session_, 1, 3, cameras), 0);
    // Three, not six: the list sent before SetNotifier was dropped, not kept for later delivery.
    EXPECT_EQ(probe_.Cameras(), 3u);
    EXPECT_EQ(bridge_.onException(session_, 2), 0);
    EXPECT_EQ(probe_.Exceptions(),
              (std::vector<std::pair<long, long>>{{session_->GetSessionID(), 2}}));
    // GPS data name no session.
    EXPECT_EQ(bridge_.onSendGPSInfo("gps", "info"), 0);
    // The probe joins id and info with a bar, so one comparison checks both texts and their order.
    EXPECT_EQ(probe_.Gps(), std::vector<std::string>{"gps|info"});
}

TEST_F(BridgeTest, MediaAnswersReachTheStreamsOnlyOnceTheCallbackIsSet) {
    KvDOMAIN::MediaInfo answer;
    Dispatched dispatched;
    // No callback is set yet, so this answer must leave dispatched untouched; the count of 1 after
    // the first case below proves it.
    EXPECT_EQ(bridge_.onRealtimeVodR(session_, 7, "", &answer, -1201), 0);
    bridge_.SetAnswerCallback(&Record, &dispatched);
    HLV_DATA_TYPE::HLV_TIME start;
    HLV_DATA_TYPE::HLV_TIME end;
    struct Case {
        const char* kind;
        std::function<long()> call;
    };
    // The recording calls take their arguments in another order, with the result before the times
    // and the answer last. Handle, result and answer must still arrive in the same places for all
    // four.
    const Case cases[] = {
        {"real time", [&] { return bridge_.onRealtimeVodR(session_, 7, "", &answer, -1201); }},
        {"talkback", [&] { return bridge_.onVoiceTalkbackR(session_, 7, "", &answer, -1201); }},
        {"playback",
         [&] { return bridge_.onRecordPlaybackR(session_, 7, "", -1201, start, end, &answer); }},
        {"download",
         [&] { return bridge_.onRecordDownloadR(session_, 7, "", -1201, start, end, &answer); }},
    };
    int expected = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), 0) << c.kind;
        // The count goes 1, 2, 3, 4 over the cases, so each call must reach the callback exactly
        // once.
        EXPECT_EQ(dispatched.calls, ++expected) << c.kind;
        EXPECT_EQ(dispatched.handle, 7) << c.kind;
        EXPECT_EQ(dispatched.result, -1201) << c.kind;
        EXPECT_EQ(dispatched.answer, &answer) << c.kind;
    }
}

}  // namespace kvtesseltest

}  // namespace bridge_test
