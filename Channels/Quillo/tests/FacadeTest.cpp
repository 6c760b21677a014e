// The facade's own rules over live channels: paths and formats, handles, the notifier, and
// what Logout and DestroyInterface end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <string>

#include "Channels/Quillo/KvNetIFManager.h"
#include "Channels/Quillo/tests/QuilloFixture.h"

namespace facade_test {

using namespace std::chrono_literals;
using quillotest::kCamera;

void OnFrame(long, const char*, unsigned, long, long, void* user) {
    static_cast<std::atomic<int>*>(user)->fetch_add(1);
}

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

class FacadeTest : public quillotest::QuilloFixture {
protected:
    // A live channel in a window, with a frame callback, that has decoded a picture and holds
    // it for a snapshot (the callback runs before the picture is queued for display).
    // A capture needs a decoded picture; at the test pattern's loop the decoder has none for a
    // moment, so an expected capture is waited for as the first one is.
    bool Captures(long channel, const std::string& path, int format) {
        return Probe().WaitFor(
            [&] { return Quillo().CapturePic(channel, path.c_str(), format) == 0; });
    }
    long PlayingChannel() {
        const long channel =
            Quillo().StartRealPlay(kCamera, VideoWindow().GetSafeHwnd(), nullptr, nullptr);
        EXPECT_GT(channel, 0);
        EXPECT_EQ(Quillo().SetYUVCallback(channel, &OnFrame, &frames_), 0);
        EXPECT_TRUE(Probe().WaitForStatuses(channel, {100, 113, 112, 0}));
        EXPECT_TRUE(Probe().WaitFor([&] { return frames_.load() > 0; }));
        const std::string first = Folder() + "/first";
        EXPECT_TRUE(Captures(channel, first, 0));
        return channel;
    }
    std::atomic<int> frames_{0};
};

TEST_F(FacadeTest, PathsAreTakenWholeOrRefused) {
    const long channel = PlayingChannel();
    // 259 characters with the extension fit; one more does not, and is not cut to fit.
    const std::string base = Folder() + "/";
    const std::string fits = base + std::string(259 - base.size() - 4, 'a');
    const std::string over = base + std::string(260 - base.size() - 4, 'b');
    EXPECT_TRUE(Captures(channel, fits, 0));
    EXPECT_TRUE(Exists(fits + ".bmp"));
    EXPECT_EQ(Quillo().CapturePic(channel, over.c_str(), 0), -1);
    EXPECT_FALSE(Exists(over + ".bmp"));
    EXPECT_FALSE(Exists(over.substr(0, over.size() - 1) + ".bmp"));
    struct Case {
        std::string path;
        int format;
    };
    for (const Case& c : {Case{base + "../escape", 0}, Case{base + "bad\nname", 0},
                          Case{base + "shot", 2}, Case{base + "shot", -1}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Quillo().CapturePic(channel, c.path.c_str(), c.format), -1);
    }
    EXPECT_FALSE(Exists(Folder() + "/../escape.bmp"));
    EXPECT_TRUE(Captures(channel, base + "shot", 1));
    EXPECT_TRUE(Exists(base + "shot.jpg"));
    EXPECT_EQ(Quillo().CapturePic(channel, nullptr, 0), -1);
    EXPECT_EQ(Quillo().CapturePic(channel + 1000, (base + "none").c_str(), 0), -1);

    EXPECT_EQ(Quillo().StartRecord(channel, (base + "r").c_str(), 1), -1);
    EXPECT_EQ(Quillo().StartRecord(channel, over.c_str(), 0), -1);
    EXPECT_EQ(Quillo().StartRecord(channel, (base + "r").c_str(), 0), 0);
    EXPECT_EQ(Quillo().StopRecord(channel), 0);
    EXPECT_TRUE(Exists(base + "r.mp4"));
}

TEST_F(FacadeTest, UnknownHandlesFindNothing) {
    constexpr long kNone = 999999;
    EXPECT_EQ(Quillo().StopRecord(kNone), 0);
    EXPECT_EQ(Quillo().StopRealPlay(kNone), 0);
    EXPECT_EQ(Quillo().AudioOpen(kNone), -1);
    EXPECT_EQ(Quillo().AudioClose(kNone), -1);
    float value = 0;
    EXPECT_EQ(Quillo().GetVideoKBPS(kNone, value), -1);
    EXPECT_EQ(Quillo().GetPlayFPS(kNone, value), -1);
    EXPECT_EQ(Quillo().SetYUVCallback(kNone, &OnFrame, &frames_), -1);
    std::string text;
    EXPECT_EQ(Quillo().LockVideoChannel(kNone, true, text), 0);
    EXPECT_EQ(Quillo().SetIFNotifier(nullptr), -1);
    HLV_DATA_TYPE::MediaControl control;
    EXPECT_EQ(Quillo().RecordDownloadCtrl(kNone, control), -1);
    EXPECT_EQ(Quillo().StartRealPlay(nullptr, 0, nullptr, nullptr), -1);
    EXPECT_EQ(Quillo().RecordFileQuery(nullptr), -1);
}

// A failed open spends the handle it drew: a status still queued under that handle would
// otherwise reach the business layer as the next channel's.
TEST_F(FacadeTest, AFailedOpenSpendsItsHandle) {
    const long first = Quillo().StartRealPlay(kCamera, 0, nullptr, nullptr);
    ASSERT_GT(first, 0);
    ASSERT_TRUE(Probe().WaitForStatuses(first, {100, 113, 0}));
    EXPECT_EQ(Quillo().StopRealPlay(first), 0);
    // A camera id longer than its field is refused, not cut to another camera's id, after a
    // handle was drawn for it.
    const std::string tooLong(32, '3');
    const long before = CKvNetIFManager::NewHandle();
    EXPECT_EQ(Quillo().StartRealPlay(tooLong.c_str(), 0, nullptr, nullptr), -1);
    const long failed = before + 1;
    EXPECT_EQ(Quillo().StartTalkBack(tooLong.c_str(), nullptr, nullptr), -1);
    const long second = Quillo().StartRealPlay(kCamera, 0, nullptr, nullptr);
    ASSERT_GT(second, failed);
    ASSERT_TRUE(Probe().WaitForStatuses(second, {100, 113, 0}));
    EXPECT_TRUE(Probe().StatusesOf(failed).empty());
    EXPECT_EQ(Quillo().StopRealPlay(second), 0);
}

TEST_F(FacadeTest, LogoutEndsEveryLiveChannelBeforeItUnregisters) {
    const long a = Quillo().StartRealPlay(kCamera, 0, nullptr, nullptr);
    const long b = Quillo().StartRealPlay(kCamera, 0, nullptr, nullptr);
    ASSERT_TRUE(Probe().WaitForStatuses(a, {100, 113, 0}));
    ASSERT_TRUE(Probe().WaitForStatuses(b, {100, 113, 0}));
    EXPECT_GE(Quillo().Logout(), 0);
    // The platform logs a request on its own thread, after the client may have had its answer.
    ASSERT_TRUE(Platform().WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.method == "REGISTER" && r.expires == 0; },
        10s));
    size_t byes = 0;
    bool unregistered = false;
    for (const kvtest::ReceivedRequest& r : Platform().Requests()) {
        if (r.method == "REGISTER" && r.expires == 0) unregistered = true;
        if (quillotest::IsBye(r) && !unregistered) ++byes;
    }
    EXPECT_EQ(byes, 2u);
    EXPECT_TRUE(unregistered);
    float kbps = 0;
    EXPECT_EQ(Quillo().GetVideoKBPS(a, kbps), -1);  // no longer registered
    EXPECT_EQ(Quillo().StopRealPlay(a), 0);
}

TEST_F(FacadeTest, DestroyingTheInterfaceEndsEveryChannelAndNothingCallsBackAfterwards) {
    const long live = PlayingChannel();
    const long talk = Quillo().StartTalkBack(kCamera, nullptr, nullptr);
    ASSERT_GT(talk, 0);
    DestroyQuillo();
    EXPECT_TRUE(Platform().WaitForRequest(&quillotest::IsBye, 10s, nullptr, 2));
    const size_t statuses = Probe().All().size();
    EXPECT_FALSE(Platform().WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.method == "INVITE"; }, 300ms, nullptr, 3));
    EXPECT_EQ(Probe().All().size(), statuses);
    EXPECT_GT(live, 0);
}

TEST_F(FacadeTest, StopOfAnotherKindRemovesTheChannelAndEndsIt) {
    const long channel = Quillo().StartRealPlay(kCamera, 0, nullptr, nullptr);
    ASSERT_TRUE(Probe().WaitForStatuses(channel, {100, 113, 0}));
    EXPECT_EQ(Quillo().StopRecordDownload(channel), 0);
    EXPECT_TRUE(Platform().WaitForRequest(&quillotest::IsBye, 10s));
    float kbps = 0;
    EXPECT_EQ(Quillo().GetVideoKBPS(channel, kbps), -1);
}

TEST_F(FacadeTest, ThePlatformsCommonMessagesArriveOnTheirOwnTask) {
    ASSERT_EQ(Platform().SendNotice("CommonMsgNotify"), 200);
    ASSERT_TRUE(Probe().WaitFor([&] { return Probe().CommonMessages().size() == 1; }));
}

}  // namespace facade_test
