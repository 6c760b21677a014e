// The library against the test platform on loopback: the whole catalogue loaded through
// the real SIP layer, a record search, and live and playback calls opened, steered and closed.
#include <gtest/gtest.h>

#if KV_HAVE_TEST_PLATFORM

#include <string>

#include "Common/Domain/CopyText.h"
#include "Signalling/Session/NetServer.h"
#include "Signalling/Session/NetSessionImpl.h"
#include "Signalling/Session/SokelDll.h"
#include "Signalling/Session/SokelTime.h"
#include "Signalling/Session/tests/ResourceProbe.h"
#include "Testing/Platform/TestPlatform.h"
#include "Testing/Support/TempFolder.h"

namespace kvsokeltest {
namespace platform_resource_test {

using SOKEL_LIB::NetSessionImpl;
using SOKEL_LIB::SokelDll;

constexpr const char* kUser = "34020000002220000001";
constexpr const char* kPassword = "secret";
constexpr const char* kOwnId = "34020000002020000001";
constexpr const char* kCamera = "34020000001310000001";
// Real seconds, not scaled by SokelTime. It caps each wait for a callback or a request, so only a
// failing test should come near it.
constexpr auto kDeadline = std::chrono::seconds(20);

// The media description that the live and playback tests pass as the caller's side of the call.
// VideoPayloadCount must match the number of entries filled in VideoPayloads, here one, so a
// second payload needs both changed.
KvDOMAIN::MediaInfo Receiver() {
    KvDOMAIN::MediaInfo media;
    CopyText(media.ConnectionAddress, "127.0.0.1");
    media.VideoPresent = true;
    media.VideoTransport = 3;
    media.VideoPort = 16000;
    media.VideoPayloadCount = 1;
    media.VideoPayloads[0] = 96;
    CopyText(media.Ssrc, "0100000001");
    return media;
}

// Sets the date and hour only; minutes and seconds stay as HLV_TIME constructs them. Time(7, 8) to
// Time(7, 9) is the span from 8 to 9 o'clock on 7 May 2013.
HLV_DATA_TYPE::HLV_TIME Time(int day, int hour) {
    HLV_DATA_TYPE::HLV_TIME t;
    t.year = 2013;
    t.month = 5;
    t.day = day;
    t.hour = hour;
    return t;
}

// Gives each test its own platform, a started server and a session that is already online. A fatal
// failure in SetUp skips the test body but still runs TearDown, so the pointers start as null.
class PlatformResourceTest : public ::testing::Test {
protected:
    // The platform starts first because Login needs its SipPort(). The user entered in its options
    // must be the one Login presents, or the login is refused.
    void SetUp() override {
        kvtest::PlatformOptions options;
        options.users[kUser] = kPassword;
        options.pace = 0;
        platform_ = std::make_unique<kvtest::TestPlatform>(options);
        std::string error;
        ASSERT_TRUE(platform_->Start(&error)) << error;
        ASSERT_EQ(SokelDll::Init(), 0);
        server_ = SokelDll::CreateServer("", "127.0.0.1", 0, 2, "255.255.255.0");
        ASSERT_NE(server_, nullptr);
        // Set before Start and Login, so that no callback can come while there is no probe to
        // record it.
        server_->SetNotifier(&probe_);
        ASSERT_EQ(server_->Start(), 0);
        session_ = static_cast<NetSessionImpl*>(server_->CreateSession());
        ASSERT_GE(session_->Login("127.0.0.1", platform_->SipPort(), kOwnId, kUser, kPassword, 2),
                  0);
        ASSERT_EQ(session_->GetState(), SOKEL_LIB::kOnline);
    }
    // The server goes while the platform is still up and while probe_, to which it holds a
    // pointer, still exists. server_ and session_ must not be used after this.
    void TearDown() override {
        if (server_ != nullptr) {
            EXPECT_EQ(SokelDll::DestroyServer(server_->GetServerID()), 0);
        }
        platform_.reset();
    }

    // The callback of the query of this SN; fails the test when it does not come.
    ResourceEvent Reported(const std::string& name, long sn) {
        ResourceEvent e;
        // The match is on r.a, which holds the SN of a query or the handle of a call, so callbacks
        // may arrive in any order. ASSERT cannot be used in a function that returns a value: after
        // a timeout the test goes on with an empty event.
        EXPECT_TRUE(probe_.WaitForMatch(
            name, [sn](const ResourceEvent& r) { return r.a == sn; }, &e, kDeadline))
            << name;
        return e;
    }

    // The SIP stack's own limits at their real lengths, which a busy peer does not overrun;
    // no test here waits one out.
    kvtest::ScopedEnv timers_{"KV_SIP_TIMER_PERCENT", "100"};
    // The limits at a fifth: parts come at once, and a lost one would end a collection in
    // about 6 s instead of 32.
    SokelTime::ScopedScale scale_{0.2};
    // Declared before platform_ and so destroyed after it, since members go in reverse order.
    ResourceProbe probe_;
    std::unique_ptr<kvtest::TestPlatform> platform_;
    // Not owned here: DestroyServer in TearDown ends the server, and the tests leave the session
    // to it.
    SOKEL_LIB::NetServer* server_ = nullptr;
    NetSessionImpl* session_ = nullptr;
};

TEST_F(PlatformResourceTest, TheWholeCatalogueLoadsWithEveryPart) {
    // All nine queries are sent before the first result is read, so their answers may overlap. The
    // SN that each call returns is what ties a callback to its query.
    long cameras = session_->QueryCamera();
    long departments = session_->QueryDepartment();
    long privileges = session_->QueryPurview(0);
    long groups = session_->QueryCustomGroupDir();
    long scenes = session_->QuerySceneDir();
    long assets = session_->QueryAssetDir();
    long walls = session_->QueryMonitorWall();
    long templates = session_->QueryCustomGroupTemplateDir();
    long identity = session_->QueryUserIDInfo();
    // A negative return would be an error code in place of an SN, and no callback could be matched
    // to it.
    for (long sn :
         {cameras, departments, privileges, groups, scenes, assets, walls, templates, identity}) {
        EXPECT_GE(sn, 0);
    }
    // In these events b is the result, with 0 for success, and ids holds the entries gathered from
    // all parts of the answer. The expected sizes are those of the test platform's own catalogue.
    ResourceEvent e = Reported("onQueryCameraR", cameras);
    EXPECT_EQ(e.b, 0);
    EXPECT_EQ(e.ids.size(), 5u);
    e = Reported("onQueryDepartmentR", departments);
    EXPECT_EQ(e.b, 0);
    EXPECT_EQ(e.ids.size(), 3u);
    // The comparison is byte by byte, so the literal must reach the compiler in the same encoding
    // as the platform's text.
    EXPECT_EQ(e.ids2[0], "总部");  // GBK, as the platform sends it
    e = Reported("onQueryPurviewR", privileges);
    EXPECT_EQ(e.b, 0);
    EXPECT_EQ(e.ids.size(), 7u);
    e = Reported("onQueryCustomGroupDirR", groups);
    EXPECT_EQ(e.b, 0);
    EXPECT_EQ(e.ids.size(), 2u);
    EXPECT_EQ(e.ids2.size(), 3u);
    e = Reported("onQuerySceneDirR", scenes);
    EXPECT_EQ(e.b, 0);
    EXPECT_EQ(e.ids.size(), 1u);
    EXPECT_EQ(e.ids2.size(), 2u);
    e = Reported("onQueryAssetDirR", assets);
    EXPECT_EQ(e.b, 0);
    EXPECT_EQ(e.ids, std::vector<std::string>{"34020000002230000001"});
    e = Reported("onQueryMonitorWallR", walls);
    EXPECT_EQ(e.ids, std::vector<std::string>{"34020000002190000001"});
    e = Reported("onQueryCustomGroupTemplateDirR", templates);
    EXPECT_EQ(e.b, 0);
    EXPECT_EQ(e.ids.size(), 1u);
    e = Reported("onQueryUserIDInfoR", identity);
    EXPECT_EQ(e.b, 0);
    // The order matters: the user's ID comes first, then the platform's.
    EXPECT_EQ(e.ids, (std::vector<std::string>{kUser, "34020000002000000001"}));

    // The content of one template is asked for by its ID and reported through a callback of its
    // own, apart from the template directory above.
    long content = session_->QueryCustomGroupTemp("34020000002170000001");
    e = Reported("onQueryTemplateContentR", content);
    EXPECT_EQ(e.b, 0);
    EXPECT_EQ(e.ids.size(), 1u);
    EXPECT_EQ(e.ids2.size(), 2u);
}

TEST_F(PlatformResourceTest, ARecordSearchGetsTheFilesOfItsSpan) {
    long sn = session_->SearchRecordFileByTime(kCamera, 0, Time(7, 0), Time(8, 0), 0);
    ASSERT_GE(sn, 0);
    ResourceEvent e = Reported("onSearchRecordFileByTimeR", sn);
    EXPECT_EQ(e.b, 0);
    // c is the number of files reported and must agree with the two entries in ids.
    EXPECT_EQ(e.c, 2);
    EXPECT_EQ(e.ids.size(), 2u);
    EXPECT_EQ(e.text, kCamera);
}

TEST_F(PlatformResourceTest, ALiveCallOpensWithThePlatformsMediaAndCloses) {
    KvDOMAIN::MediaInfo receiver = Receiver();
    long handle = session_->RealtimeVod(kCamera, &receiver);
    ASSERT_GE(handle, 0);
    ResourceEvent e = Reported("onRealtimeVodR", handle);
    EXPECT_EQ(e.b, 0);
    EXPECT_EQ(e.text, kCamera);
    // Fatal, because the media fields below mean nothing if the event brought none.
    ASSERT_TRUE(e.hasMedia);
    EXPECT_EQ(std::string(e.media.ConnectionAddress), "127.0.0.1");
    EXPECT_EQ(e.media.VideoPort, platform_->MediaPort());
    EXPECT_EQ(session_->RealtimeVodAck(handle, nullptr), 0);
    // The platform's record shows that the ACK arrived, which the return value alone does not. The
    // call is closed only after that.
    ASSERT_TRUE(platform_->WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.method == "ACK"; }, kDeadline));
    EXPECT_EQ(session_->RealtimeVodBye(handle), 0);
    Reported("onRealtimeVodByeR", handle);
    // Once the close is reported the handle no longer names a dialog, so asking for its kind
    // fails.
    EXPECT_EQ(session_->GetMediaDialogKind(handle), SOKEL_LIB::kErrNotDone);
}

TEST_F(PlatformResourceTest, APlaybackIsSteeredWithMansRtspAndClosed) {
    KvDOMAIN::MediaInfo receiver = Receiver();
    long handle = session_->RecordPlayback(1, kCamera, Time(7, 8), Time(7, 9), 0, &receiver);
    ASSERT_GE(handle, 0);
    ResourceEvent e = Reported("onRecordPlaybackR", handle);
    EXPECT_EQ(e.b, 0);
    EXPECT_EQ(session_->RecordPlaybackAck(handle, nullptr), 0);
    HLV_DATA_TYPE::MediaControl pause;
    pause.Command = 2;
    // Success here is a positive number, not 0 as for the ACK and the BYE. The callback is still
    // matched by the call's handle and not by this value.
    EXPECT_GT(session_->RecordPlaybackControl(handle, pause), 0);
    kvtest::ReceivedRequest info;
    ASSERT_TRUE(platform_->WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.method == "INFO"; }, kDeadline, &info));
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    // Command 2 must come out as a PAUSE line with its line ending.
    EXPECT_EQ(info.body.rfind("PAUSE RTSP/1.0\r\n", 0), 0u);
    Reported("onRecordPlaybackControlR", handle);
    EXPECT_EQ(session_->RecordPlaybackBye(handle), 0);
    Reported("onRecordPlaybackByeR", handle);
}

}  // namespace platform_resource_test
}  // namespace kvsokeltest

#endif  // KV_HAVE_TEST_PLATFORM
