// Real-play channels against the test platform with the real players: statuses, the picture in
// a window, frame callbacks, refusals and reconnection, snapshot and record.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <mutex>
#include <vector>

#include "Channels/Quillo/tests/QuilloFixture.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Program.h"

namespace real_play_test {

using quillotest::kCamera;
using namespace std::chrono_literals;

constexpr int kWidth = 352;
constexpr int kHeight = 288;

// What the callbacks of one channel saw.
struct Seen {
    std::atomic<int> packets{0};
    std::atomic<long> packetChannel{0};
    std::atomic<int> frames{0};
    std::atomic<long> frameChannel{0};
    std::atomic<long> frameWidth{0};
    std::atomic<long> frameHeight{0};
    std::atomic<unsigned> frameSize{0};
};

void OnData(long channel, int, char, const char*, int, void* user) {
    auto* seen = static_cast<Seen*>(user);
    seen->packetChannel.store(channel);
    seen->packets.fetch_add(1);
}

void OnFrame(long channel, const char*, unsigned size, long width, long height, void* user) {
    auto* seen = static_cast<Seen*>(user);
    seen->frameChannel.store(channel);
    seen->frameWidth.store(width);
    seen->frameHeight.store(height);
    seen->frameSize.store(size);
    seen->frames.fetch_add(1);
}

// Every frame of the pattern as ffmpeg decodes it, in RGB, at the window's size.
std::vector<std::vector<uint8_t>> DecodePattern(const std::string& folder) {
    const std::string out = folder + "/pattern.rgb";
    // One decoding thread, which ffmpeg starts sooner than one per core.
    kvtest::RunProgram({"ffmpeg", "-v", "error", "-y", "-threads", "1", "-i",
                        quillotest::PatternFile(), "-pix_fmt", "rgb24", "-f", "rawvideo", out},
                       nullptr);
    // Read a frame at a time: 30 MB through a stream iterator took seconds.
    std::ifstream in(out, std::ios::binary);
    std::vector<uint8_t> frame(static_cast<size_t>(kWidth) * kHeight * 3);
    const auto frameBytes = static_cast<std::streamsize>(frame.size());
    std::vector<std::vector<uint8_t>> frames;
    while (in.read(reinterpret_cast<char*>(frame.data()), frameBytes)) frames.push_back(frame);
    return frames;
}

// Mean absolute difference per channel between the grabbed window and one decoded frame.
double MeanDifference(const QImage& shot, const std::vector<uint8_t>& frame) {
    double sum = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const QRgb p = shot.pixel(x, y);
            const uint8_t* f = &frame[(static_cast<size_t>(y) * kWidth + x) * 3];
            sum +=
                std::abs(qRed(p) - f[0]) + std::abs(qGreen(p) - f[1]) + std::abs(qBlue(p) - f[2]);
        }
    }
    return sum / (3.0 * kWidth * kHeight);
}

class RealPlayTest : public quillotest::QuilloFixture {
protected:
    // The player opens its stream on a whole buffer block (64 KB), which this pattern takes
    // 2.4 s to fill at its own rate: four times that brings each player's first picture sooner.
    RealPlayTest() : QuilloFixture(2, 4.0) {}

    // Outlives the interface, whose threads call back into it until it is destroyed.
    Seen seen_;

    // The window shows something else than its own background.
    bool ShowsVideo() {
        const QImage shot = uitest::Grab(VideoWindow());
        return uitest::PixelAt(shot, kWidth / 2, kHeight / 2) != RGB(255, 84, 94) ||
               uitest::PixelAt(shot, 10, 10) != RGB(255, 84, 94);
    }
    bool WaitStatuses(long channel, const std::vector<long>& expected) {
        return uitest::WaitFor(
            [&] {
                const auto seen = Probe().StatusesOf(channel);
                return seen.size() >= expected.size() &&
                       std::equal(expected.begin(), expected.end(), seen.begin());
            },
            20000);
    }
};

TEST_F(RealPlayTest, WithAWindowPostsEachStageAndDrawsTheStreamsPicture) {
    // Decoded before the stream starts, so that ffmpeg does not compete with the player.
    const std::vector<std::vector<uint8_t>> frames = DecodePattern(Folder());
    ASSERT_FALSE(frames.empty());
    const long channel =
        Quillo().StartRealPlay(kCamera, VideoWindow().GetSafeHwnd(), nullptr, nullptr);
    ASSERT_GT(channel, 0);
    ASSERT_TRUE(WaitStatuses(channel, {100, 113, 112, 0}));
    for (const quillotest::Status& s : Probe().All()) EXPECT_EQ(s.kind, 1);

    ASSERT_TRUE(uitest::WaitFor([&] { return ShowsVideo(); }, 20000));
    const QImage shot = uitest::Grab(VideoWindow());
    QDir().mkpath(KV_SCREENSHOT_DIR);
    shot.save(QString(KV_SCREENSHOT_DIR) + "/quillo-real-play.png");
    ASSERT_GE(shot.width(), kWidth);
    ASSERT_GE(shot.height(), kHeight);
    double best = 1e9;
    for (const auto& frame : frames) best = std::min(best, MeanDifference(shot, frame));
    // The drawn picture is one of the stream's frames, up to the colour conversion's rounding.
    EXPECT_LT(best, 6.0);
    EXPECT_EQ(Quillo().StopRealPlay(channel), 0);
}

TEST_F(RealPlayTest, WithoutWindowOrFrameCallbacksNoPlayerIsMadeAndPacketsReachTheCaller) {
    Seen& seen = seen_;
    const long channel = Quillo().StartRealPlay(kCamera, 0, &OnData, &seen);
    ASSERT_GT(channel, 0);
    ASSERT_TRUE(Probe().WaitForStatuses(channel, {100, 113, 0}));
    ASSERT_TRUE(Probe().WaitFor([&] { return seen.packets.load() > 10; }));
    EXPECT_EQ(seen.packetChannel.load(), channel);
    Kv_VIDEO_RESOLUSTION resolution;
    EXPECT_EQ(Quillo().GetVideoResolution(channel, resolution), -6);  // no player
    float kbps = 0;
    EXPECT_EQ(Quillo().GetVideoKBPS(channel, kbps), 0);
    EXPECT_GT(kbps, 0.0f);
    EXPECT_EQ(Probe().StatusesOf(channel), (std::vector<long>{100, 113, 0}));
}

TEST_F(RealPlayTest, AFrameCallbackMakesAPlayerThatHandsOverDecodedPictures) {
    Seen& seen = seen_;
    const long channel = Quillo().StartRealPlay(kCamera, 0, nullptr, nullptr);
    ASSERT_GT(channel, 0);
    ASSERT_EQ(Quillo().SetYUVCallback(channel, &OnFrame, &seen), 0);
    ASSERT_TRUE(Probe().WaitForStatuses(channel, {100, 113, 112, 0}));
    ASSERT_TRUE(Probe().WaitFor([&] { return seen.frames.load() > 3; }));
    EXPECT_EQ(seen.frameChannel.load(), channel);
    EXPECT_EQ(seen.frameWidth.load(), kWidth);
    EXPECT_EQ(seen.frameHeight.load(), kHeight);
    EXPECT_EQ(seen.frameSize.load(), static_cast<unsigned>(kWidth * kHeight * 3 / 2));
    Kv_VIDEO_RESOLUSTION resolution;
    EXPECT_EQ(Quillo().GetVideoResolution(channel, resolution), 0);
    EXPECT_EQ(resolution.Width, kWidth);
    EXPECT_EQ(resolution.Height, kHeight);
}

TEST_F(RealPlayTest, AFatalAnswerPostsItsCodeAndEndsTheChannelsWorker) {
    Quillo().SetReconnectInfo(true, 50);
    Platform().RefuseInvites(400, -1201);
    const long channel = Quillo().StartRealPlay(kCamera, 0, nullptr, nullptr);
    ASSERT_GT(channel, 0);
    ASSERT_TRUE(Probe().WaitForStatuses(channel, {100, -1201}));
    // Nothing opens the stream again, however short the reconnect interval.
    EXPECT_FALSE(Platform().WaitForRequest(&quillotest::IsInvite, 500ms, nullptr, 2));
    EXPECT_EQ(Probe().StatusesOf(channel), (std::vector<long>{100, -1201}));
}

TEST_F(RealPlayTest, AnOfflineDeviceWithReconnectReopensAfterTheIntervalFromTheLastOpen) {
    constexpr unsigned kIntervalMs = 400;
    std::mutex lock;
    std::vector<std::chrono::steady_clock::time_point> invites;
    Platform().OnRequest([&](const kvtest::ReceivedRequest& r) {
        if (!quillotest::IsInvite(r)) return;
        std::lock_guard<std::mutex> guard(lock);
        invites.push_back(std::chrono::steady_clock::now());
    });
    // The stream's answer limit (scaled to 100 ms here) would reopen at once when a busy
    // platform answers late; held still, only the refusal and the interval decide.
    SokelTime::ScopedFrozenTicks answerLimit(SokelTime::Now());
    Quillo().SetReconnectInfo(true, kIntervalMs);
    Platform().RefuseInvites(400, -1312);
    const long channel = Quillo().StartRealPlay(kCamera, 0, nullptr, nullptr);
    ASSERT_GT(channel, 0);
    ASSERT_TRUE(Platform().WaitForRequest(&quillotest::IsInvite, 10s));
    Platform().RefuseInvites(0, 0);
    ASSERT_TRUE(Probe().WaitForStatuses(channel, {100, 110, 113, 0}));
    Platform().OnRequest(nullptr);
    std::lock_guard<std::mutex> guard(lock);
    ASSERT_GE(invites.size(), 2u);
    EXPECT_GE(invites[1] - invites[0], std::chrono::milliseconds(kIntervalMs - 20));
}

TEST_F(RealPlayTest, AStreamThatFallsSilentIsClosedAndOpenedAgainAfterTheInterval) {
    Quillo().SetReconnectInfo(true, 200);
    const long channel = Quillo().StartRealPlay(kCamera, 0, &OnData, &seen_);
    ASSERT_GT(channel, 0);
    ASSERT_TRUE(Probe().WaitForStatuses(channel, {100, 113, 0}));
    const auto streams = Platform().Streams();
    ASSERT_EQ(streams.size(), 1u);
    ASSERT_TRUE(Platform().DropMedia(streams[0].callId, true));
    ASSERT_TRUE(Probe().WaitForStatuses(channel, {100, 113, 0, 110, 113, 0}));
    EXPECT_TRUE(Platform().WaitForRequest(&quillotest::IsBye, 10s));
    EXPECT_EQ(Invites(), 2u);
}

TEST_F(RealPlayTest, WithoutReconnectAStreamWhoseMediaStopsOrWhoseConnectionIsResetEnds) {
    struct Case {
        const char* name;
        std::function<bool(kvtest::TestPlatform&, const std::string&)> kill;
    };
    const Case cases[] = {
        {"media stopped",
         [](kvtest::TestPlatform& p, const std::string& call) { return p.DropMedia(call, true); }},
        {"connection reset",
         [](kvtest::TestPlatform& p, const std::string& call) { return p.ResetMedia(call); }},
    };
    Quillo().SetReconnectInfo(false, 50);
    std::string previous;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long channel = Quillo().StartRealPlay(kCamera, 0, &OnData, &seen_);
        ASSERT_GT(channel, 0);
        ASSERT_TRUE(Probe().WaitForStatuses(channel, {100, 113, 0}));
        std::string call;
        ASSERT_TRUE(Platform().WaitForStreams(
            [&](const std::vector<kvtest::StreamInfo>& streams) {
                for (const auto& s : streams) {
                    if (s.connected && s.callId != previous) call = s.callId;
                }
                return !call.empty();
            },
            10s));
        ASSERT_TRUE(c.kill(Platform(), call));
        previous = call;
        ASSERT_TRUE(Probe().WaitForStatuses(channel, {100, 113, 0, 104}));
        EXPECT_EQ(Quillo().StopRealPlay(channel), 0);
    }
}

TEST_F(RealPlayTest, AnOfflineDeviceWithoutReconnectPostsItsCodeAndStaysRegistered) {
    // Held still, so that a late refusal is not taken for no answer (which reopens at once).
    SokelTime::ScopedFrozenTicks answerLimit(SokelTime::Now());
    Quillo().SetReconnectInfo(false, 50);
    Platform().RefuseInvites(400, -1312);
    const long channel = Quillo().StartRealPlay(kCamera, 0, nullptr, nullptr);
    ASSERT_GT(channel, 0);
    ASSERT_TRUE(Probe().WaitForStatuses(channel, {100, -1312}));
    EXPECT_FALSE(Platform().WaitForRequest(&quillotest::IsInvite, 300ms, nullptr, 2));
    float kbps = -1;
    EXPECT_EQ(Quillo().GetVideoKBPS(channel, kbps), 0);  // still registered
}

TEST_F(RealPlayTest, SnapshotAndRecordWriteAPictureAndTheStreamAsReceived) {
    const long channel =
        Quillo().StartRealPlay(kCamera, VideoWindow().GetSafeHwnd(), nullptr, nullptr);
    ASSERT_GT(channel, 0);
    const std::string record = Folder() + "/record";
    EXPECT_EQ(Quillo().StartRecord(channel, record.c_str(), 0), -1);  // not playing yet
    ASSERT_TRUE(WaitStatuses(channel, {100, 113, 112, 0}));
    ASSERT_TRUE(uitest::WaitFor([&] { return ShowsVideo(); }, 20000));

    const std::string shot = Folder() + "/shot";
    ASSERT_EQ(Quillo().CapturePic(channel, shot.c_str(), 0), 0);
    std::string probed;
    ASSERT_EQ(
        kvtest::RunProgram({"ffprobe", "-v", "error", "-show_entries",
                            "stream=codec_name,width,height", "-of", "csv=p=0", shot + ".bmp"},
                           &probed),
        0);
    EXPECT_EQ(probed.substr(0, probed.find_last_not_of("\r\n") + 1), "bmp,352,288");

    ASSERT_EQ(Quillo().StartRecord(channel, record.c_str(), 0), 0);
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            std::ifstream in(record + ".mp4", std::ios::binary | std::ios::ate);
            return in && in.tellg() > 60000;
        },
        20000));
    EXPECT_EQ(Quillo().StopRecord(channel), 0);
    std::string format;
    ASSERT_EQ(kvtest::RunProgram(
                  {"ffprobe", "-v", "error", "-show_entries",
                   "format=format_name:stream=codec_name", "-of", "csv=p=0", record + ".mp4"},
                  &format),
              0);
    // Program stream bytes as the platform sent them, under the caller's name.
    EXPECT_NE(format.find("h264"), std::string::npos) << format;
    EXPECT_NE(format.find("mpeg"), std::string::npos) << format;
}

}  // namespace real_play_test

namespace real_play_test {

class UdpRealPlayTest : public quillotest::QuilloFixture {
protected:
    UdpRealPlayTest() : QuilloFixture(1) {}
    Seen seen_;
};

TEST_F(UdpRealPlayTest, OverUdpMediaTheStagesAndPacketsAreTheSame) {
    const long channel = Quillo().StartRealPlay(kCamera, 0, &OnData, &seen_);
    ASSERT_GT(channel, 0);
    ASSERT_TRUE(Probe().WaitForStatuses(channel, {100, 113, 0}));
    ASSERT_TRUE(Probe().WaitFor([&] { return seen_.packets.load() > 10; }));
    EXPECT_EQ(seen_.packetChannel.load(), channel);
    EXPECT_EQ(Quillo().StopRealPlay(channel), 0);
}

}  // namespace real_play_test
