// The playback channel through the net interface's manager against the test platform: the
// cached playback, the direct one, the move to the next record, the caller's controls and
// the throttle's requests on the wire.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Channels/Quillo/Playback/PlaybackChannel.h"
#include "Channels/Quillo/Playback/tests/PlaybackFixture.h"
#include "Common/Technic/TimeText.h"
#include "Testing/Platform/PsFile.h"
#include "Testing/Support/FileSizeLimit.h"

namespace playback_channel_test {

using namespace playback_fixture;
namespace fs = std::filesystem;

constexpr int64_t kMiB = 1024 * 1024;

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (!fs::is_directory(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().string());
    return names;
}

// ffprobe's word on a file: "<format name>,<frames of its first video stream>".
std::string Probe(const std::string& path) {
    const std::string command =
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "format=format_name:stream=nb_read_frames -of csv=p=0 '" +
        path + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> line;
        while (fgets(line.data(), line.size(), pipe)) out += line.data();
        pclose(pipe);
    }
    // Two lines, the stream's first: join them format first.
    const size_t newline = out.find('\n');
    if (newline == std::string::npos) return out;
    std::string frames = out.substr(0, newline);
    std::string format = out.substr(newline + 1);
    while (!format.empty() && (format.back() == '\n' || format.back() == ',')) format.pop_back();
    return format + "," + frames;
}

bool Before(const std::vector<long>& statuses, long first, long second) {
    const auto a = std::find(statuses.begin(), statuses.end(), first);
    const auto b = std::find(statuses.begin(), statuses.end(), second);
    return a != statuses.end() && b != statuses.end() && a < b;
}

class CachedPlaybackTest : public PlaybackFixture {};

TEST_F(CachedPlaybackTest, PlaysThroughTheCacheFilesAndPostsEachStatusOnce) {
    HLV_DATA_TYPE::RECORD_INFO record = Record(8, 9);
    const long handle = manager_->StartPlayback(&record, 0, Window(), nullptr, nullptr, nullptr);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(probe_.WaitForStatus(handle, 112, kDeadline));
    ASSERT_TRUE(probe_.WaitForStatus(handle, 0, kDeadline));
    const auto playing = std::chrono::steady_clock::now();
    // The throttle finds the cache almost empty and asks the platform for all it can give.
    kvtest::ReceivedRequest speed;
    ASSERT_TRUE(platform_->WaitForRequest(
        [](const kvtest::ReceivedRequest& r) {
            return r.method == "INFO" && r.body.rfind("SPEED RTSP/1.0", 0) == 0;
        },
        kDeadline, &speed));
    EXPECT_NE(speed.body.find("Scale: 16.000000"), std::string::npos) << speed.body;
    ASSERT_TRUE(probe_.WaitForStatus(handle, 105, kDeadline));
    // The platform sent the 4 s recording at 16 times its pace, in a quarter of a second; the
    // player took its time over the pictures it held before 105 came.
    EXPECT_GE(std::chrono::steady_clock::now() - playing, std::chrono::milliseconds(1500));
    // Taken at the first asking: the throttle does not ask again while the mode holds.
    EXPECT_EQ(Requests("INFO").size(), 1u);

    const std::vector<long> statuses = probe_.StatusesOf(handle);
    EXPECT_EQ(statuses.front(), 100);
    EXPECT_TRUE(Before(statuses, 113, 112));
    EXPECT_TRUE(Before(statuses, 112, 0));
    EXPECT_EQ(statuses.back(), 105);
    for (long status : {100L, 113L, 112L, 0L, 105L})
        EXPECT_EQ(std::count(statuses.begin(), statuses.end(), status), 1) << status;
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 106L), 0);
    for (const quillotest::Status& s : probe_.All()) EXPECT_EQ(s.kind, 2);

    // The recording as received, in the camera's cache folder until the channel goes.
    const std::vector<std::string> files = FilesIn(CacheFolder());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::file_size(files[0]),
              fs::file_size(kvtest::TestPlatform::DefaultDataFolder() + "/pattern.ps"))
        << ::testing::PrintToString(statuses) << " recv " << Channel(handle)->BytesReceived();
    EXPECT_EQ(Probe(files[0]), "mpeg,100");
    std::shared_ptr<CPlaybackChannel> channel = Channel(handle);
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->Cache().Backlog(), 0);
    channel.reset();

    EXPECT_EQ(manager_->StopPlayback(handle), 0);
    EXPECT_FALSE(fs::exists(CacheFolder()));
    EXPECT_TRUE(fs::is_directory(cacheHome_.File("tavrin/RecordCache")));
}

TEST_F(CachedPlaybackTest, TheNextRecordReopensAtPositionZero) {
    HLV_DATA_TYPE::RECORD_INFO first = Record(8, 9);
    // The record before the current end is skipped; the next one plays.
    const std::list<HLV_DATA_TYPE::RECORD_INFO> following = {Record(7, 8), Record(9, 10)};
    const long handle = manager_->StartPlayback(&first, 0, Window(), &following, nullptr, nullptr);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(probe_.WaitForStatus(handle, 110, kDeadline));
    ASSERT_TRUE(probe_.WaitForStatus(handle, 105, kDeadline));
    const std::vector<long> statuses = probe_.StatusesOf(handle);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 110L), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 113L), 2);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 0L), 1);  // one player throughout

    const std::vector<kvtest::ReceivedRequest> invites = Requests("INVITE");
    ASSERT_EQ(invites.size(), 2u);
    const auto utc = [](const HLV_DATA_TYPE::RECORD_INFO& r) {
        return "t=" + std::to_string(HlvTimeToUtc(r.StartTime)) + " " +
               std::to_string(HlvTimeToUtc(r.EndTime));
    };
    EXPECT_NE(invites[0].body.find(utc(first)), std::string::npos) << invites[0].body;
    EXPECT_NE(invites[1].body.find(utc(following.back())), std::string::npos) << invites[1].body;
    EXPECT_EQ(invites[1].body.find("l=") == std::string::npos ||
                  invites[1].body.find("l=0") != std::string::npos,
              true)
        << invites[1].body;
    // Both recordings went through the one cache file.
    const std::vector<std::string> files = FilesIn(CacheFolder());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::file_size(files[0]),
              2 * fs::file_size(kvtest::TestPlatform::DefaultDataFolder() + "/pattern.ps"));
    EXPECT_EQ(manager_->StopPlayback(handle), 0);
    EXPECT_FALSE(fs::exists(CacheFolder()));
}

TEST_F(CachedPlaybackTest, ACameraIdOutsideThePlainNamesIsRefusedAndMakesNothing) {
    for (const char* camera : {"../x", "..", "a/b", "cam 1"}) {
        SCOPED_TRACE(camera);
        HLV_DATA_TYPE::RECORD_INFO record = Record(8, 9, camera);
        EXPECT_EQ(manager_->StartPlayback(&record, 0, Window(), nullptr, nullptr, nullptr), -1);
    }
    EXPECT_FALSE(fs::exists(cacheHome_.File("tavrin/RecordCache")));
    EXPECT_FALSE(fs::exists(cacheHome_.File("tavrin/x")));
    EXPECT_TRUE(Requests("INVITE").empty());
}

struct Received {
    std::atomic<int64_t> bytes{0};
    std::atomic<int> packets{0};
};
void CountData(long, int extValue, char, const char*, int len, void* user) {
    auto* received = static_cast<Received*>(user);
    if (extValue != 0) received->bytes += len;
    ++received->packets;
}

TEST_F(CachedPlaybackTest, WithoutAWindowTheDataGoesOnlyToTheCallback) {
    Received received;
    HLV_DATA_TYPE::RECORD_INFO record = Record(8, 9);
    const long handle = manager_->StartPlayback(&record, 0, 0, nullptr, &CountData, &received);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(probe_.WaitForStatus(handle, 106, kDeadline));
    EXPECT_EQ(probe_.StatusesOf(handle), (std::vector<long>{100, 113, 0, 106}));
    EXPECT_EQ(received.bytes.load(),
              static_cast<int64_t>(
                  fs::file_size(kvtest::TestPlatform::DefaultDataFolder() + "/pattern.ps")));
    std::shared_ptr<CPlaybackChannel> channel = Channel(handle);
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->BytesReceived(), received.bytes.load());
    HLV_DATA_TYPE::MediaControl fast{5, 0.0f};
    EXPECT_EQ(channel->ControlPlayback(fast), -5);
    // A packet without the extension value counts for the rate only.
    const char packet[100] = {};
    const int packets = received.packets.load();
    channel->OnStreamData(0, 96, packet, sizeof packet);
    EXPECT_EQ(received.packets.load(), packets);
    EXPECT_EQ(channel->BytesReceived(), received.bytes.load());
    channel->OnStreamData(100, 96, packet, sizeof packet);
    EXPECT_EQ(received.packets.load(), packets + 1);
    EXPECT_EQ(channel->BytesReceived(), received.bytes.load());
    // One empty cache file, as for every playback, until the channel goes.
    const std::vector<std::string> files = FilesIn(CacheFolder());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(fs::file_size(files[0]), 0u);
    channel.reset();
    EXPECT_EQ(manager_->StopPlayback(handle), 0);
    EXPECT_FALSE(fs::exists(CacheFolder()));
}

// With reconnect off the worker runs no throttle of its own: each pass is the test's.
class EmptyRecordingTest : public PlaybackFixture {
protected:
    bool EmptyRecordings() const override { return true; }
};

TEST_F(EmptyRecordingTest, ARecordThatSendsNothingEndsAsPlayedWithoutPlaying) {
    HLV_DATA_TYPE::RECORD_INFO record = Record(8, 9);
    const long handle = manager_->StartPlayback(&record, 0, Window(), nullptr, nullptr, nullptr);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(probe_.WaitForStatus(handle, 105, kDeadline)) << ::testing::PrintToString(
        probe_.StatusesOf(handle));
    const std::vector<long> statuses = probe_.StatusesOf(handle);
    EXPECT_EQ(statuses.back(), 105);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 105L), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 0L), 0) << "nothing was played";
    std::shared_ptr<CPlaybackChannel> channel = Channel(handle);
    ASSERT_TRUE(channel);
    EXPECT_EQ(channel->BytesReceived(), 0);
    channel.reset();
    EXPECT_EQ(manager_->StopPlayback(handle), 0);
}

class ThrottleTest : public PlaybackFixture {
protected:
    void SetUp() override {
        PlaybackFixture::SetUp();
        ASSERT_EQ(manager_->SetReconnectInfo(false, 5000), 0);
    }
    // The INFO that the pass sends, or an empty body when it sends none.
    std::string Pass(CPlaybackChannel& channel, int64_t backlog) {
        const size_t before = Requests("INFO").size();
        channel.ControlRemoteCache(backlog);
        if (channel.RemoteMode() == mode_) return "";
        mode_ = channel.RemoteMode();
        if (!WaitForRequests("INFO", before + 1)) return "no INFO";
        return Requests("INFO")[before].body;
    }
    int mode_ = 1;
};

TEST_F(ThrottleTest, TheBacklogsThresholdsSendTheirBodies) {
    HLV_DATA_TYPE::RECORD_INFO record = Record(8, 9);
    const long handle = manager_->StartPlayback(&record, 0, Window(), nullptr, nullptr, nullptr);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(probe_.WaitForStatus(handle, 112, kDeadline));
    std::shared_ptr<CPlaybackChannel> channel = Channel(handle);
    ASSERT_TRUE(channel);

    const std::string pause = Pass(*channel, 600 * kMiB);
    EXPECT_EQ(pause.rfind("PAUSE RTSP/1.0\r\n", 0), 0u) << pause;
    EXPECT_EQ(pause.find("Scale"), std::string::npos) << pause;
    EXPECT_EQ(channel->RemoteMode(), 2);
    EXPECT_TRUE(WaitForStream([](const kvtest::StreamInfo& s) { return s.paused; }));
    // A paused sender's silence is no time-out.
    channel->OnStreamStatus(-4, 0);
    EXPECT_EQ(channel->State(), 9);

    EXPECT_EQ(Pass(*channel, 450 * kMiB), "");

    const std::string resume = Pass(*channel, 350 * kMiB);
    EXPECT_EQ(resume.rfind("RESUME RTSP/1.0\r\n", 0), 0u) << resume;
    EXPECT_NE(resume.find("Scale: 1.0\r\n"), std::string::npos) << resume;
    EXPECT_EQ(channel->RemoteMode(), 1);
    EXPECT_TRUE(WaitForStream([](const kvtest::StreamInfo& s) { return !s.paused; }));

    const std::string slow = Pass(*channel, 350 * kMiB);
    EXPECT_EQ(slow.rfind("SLOW RTSP/1.0\r\n", 0), 0u) << slow;
    EXPECT_NE(slow.find("Scale: 0.500000\r\n"), std::string::npos) << slow;
    EXPECT_NE(slow.find("Range: npt=now-\r\n"), std::string::npos) << slow;
    EXPECT_EQ(channel->RemoteMode(), 7);
    EXPECT_TRUE(WaitForStream([](const kvtest::StreamInfo& s) { return s.scale == 0.5; }));

    const std::string fast = Pass(*channel, 150 * kMiB);
    EXPECT_EQ(fast.rfind("SPEED RTSP/1.0\r\n", 0), 0u) << fast;
    EXPECT_NE(fast.find("Scale: 4.000000\r\n"), std::string::npos) << fast;
    EXPECT_EQ(channel->RemoteMode(), 4);
    EXPECT_TRUE(WaitForStream([](const kvtest::StreamInfo& s) { return s.scale == 4.0; }));
}

TEST_F(ThrottleTest, TheCallersPauseAndResumeReachThePlatform) {
    HLV_DATA_TYPE::RECORD_INFO record = Record(8, 9);
    const long handle = manager_->StartPlayback(&record, 0, Window(), nullptr, nullptr, nullptr);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(probe_.WaitForStatus(handle, 0, kDeadline));
    std::shared_ptr<CPlaybackChannel> channel = Channel(handle);
    ASSERT_TRUE(channel);

    HLV_DATA_TYPE::MediaControl pause{2, 0.0f};
    EXPECT_EQ(manager_->ControlPlayback(handle, pause), 0);
    EXPECT_EQ(channel->State(), 3);
    ASSERT_TRUE(WaitForRequests("INFO", 1));
    EXPECT_EQ(Requests("INFO")[0].body.rfind("PAUSE RTSP/1.0", 0), 0u);
    EXPECT_TRUE(WaitForStream([](const kvtest::StreamInfo& s) { return s.paused; }));
    // A throttle pass while the caller holds the playback sends nothing, and the silence of
    // the paused sender is no time-out.
    channel->ControlRemoteCache(600 * kMiB);
    EXPECT_EQ(channel->RemoteMode(), 1);
    channel->OnStreamStatus(-4, 0);
    EXPECT_EQ(channel->State(), 3);

    HLV_DATA_TYPE::MediaControl resume{3, 1.0f};
    EXPECT_EQ(manager_->ControlPlayback(handle, resume), 0);
    EXPECT_EQ(channel->State(), 9);
    ASSERT_TRUE(WaitForRequests("INFO", 2));
    EXPECT_EQ(Requests("INFO")[1].body.rfind("RESUME RTSP/1.0", 0), 0u);
    EXPECT_TRUE(WaitForStream([](const kvtest::StreamInfo& s) { return !s.paused; }));

    // Fast and slow play are the local player's.
    HLV_DATA_TYPE::MediaControl fast{5, 0.0f};
    HLV_DATA_TYPE::MediaControl slow{6, 0.0f};
    EXPECT_EQ(manager_->ControlPlayback(handle, fast), 0);
    EXPECT_EQ(manager_->ControlPlayback(handle, slow), 0);
    EXPECT_EQ(Requests("INFO").size(), 2u);
    ASSERT_TRUE(probe_.WaitForStatus(handle, 105, kDeadline));
}

TEST_F(ThrottleTest, ACacheTheDiskRefusesPostsAFailureAndCachesNothingPastTheHole) {
    const int64_t whole = static_cast<int64_t>(
        fs::file_size(kvtest::TestPlatform::DefaultDataFolder() + "/pattern.ps"));
    HLV_DATA_TYPE::RECORD_INFO record = Record(8, 9);
    Received received;
    const long handle =
        manager_->StartPlayback(&record, 0, Window(), nullptr, &CountData, &received);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(probe_.WaitForStatus(handle, 112, kDeadline));
    std::shared_ptr<CPlaybackChannel> channel = Channel(handle);
    ASSERT_TRUE(channel);
    const int64_t limit = channel->Cache().WrittenTotal() + 20000;
    ASSERT_LT(limit, whole);
    {
        kvtest::FileSizeLimit full(static_cast<rlim_t>(limit));
        // Without reconnect the failure is the caller's to hear.
        ASSERT_TRUE(probe_.WaitForStatus(handle, 104, kDeadline));
    }
    // The cache holds whole packets up to the refused one, and a reopen would start there.
    const int64_t cached = channel->Cache().WrittenTotal();
    EXPECT_LE(cached, limit);
    EXPECT_EQ(channel->BytesReceived(), cached);
    const std::vector<std::string> files = FilesIn(CacheFolder());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(static_cast<int64_t>(fs::file_size(files[0])), cached);
    // The rest of the recording comes, with room on the disk again; none of it is cached
    // after the hole.
    const int64_t before = received.bytes.load();
    ASSERT_TRUE(probe_.WaitFor(
        [&] { return received.bytes.load() >= before + (whole - before) / 2; }, kDeadline));
    EXPECT_EQ(channel->Cache().WrittenTotal(), cached);
}

// The platform sends at a tenth of real time (and so, at the throttle's 16 times, at 1.6
// times), so that the stream is still running when the test stops its media.
class ReconnectTest : public PlaybackFixture {
protected:
    double Pace() const override { return 0.1; }
};

TEST_F(ReconnectTest, AReceiveTimeOutReopensAtTheBytesReceived) {
    ASSERT_EQ(manager_->SetReconnectInfo(true, 100), 0);
    HLV_DATA_TYPE::RECORD_INFO record = Record(8, 9);
    const long handle = manager_->StartPlayback(&record, 0, Window(), nullptr, nullptr, nullptr);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(probe_.WaitForStatus(handle, 112, kDeadline));
    std::shared_ptr<CPlaybackChannel> channel = Channel(handle);
    ASSERT_TRUE(channel);
    // The throttle's first request is in: nothing of the channel's sets the sender going again.
    ASSERT_TRUE(WaitForStream([](const kvtest::StreamInfo& s) { return s.scale == 16.0; }));
    ASSERT_TRUE(platform_->DropMedia(Requests("INVITE")[0].callId, true));
    // The sender stops after the frame it is sending; every byte of the frames it sent comes in.
    std::string error;
    const std::shared_ptr<const kvtest::PsFile> media =
        kvtest::PsFile::Load(kvtest::TestPlatform::DefaultDataFolder() + "/pattern.ps", &error);
    ASSERT_TRUE(media) << error;
    // The channel's count changes with no progress of the platform's to wake a wait on the
    // streams (the last frame's bytes can land after its sender went quiet): the probe looks again.
    int64_t received = -1;
    int64_t sent = 0;
    ASSERT_TRUE(probe_.WaitFor(
        [&] {
            for (const kvtest::StreamInfo& s : platform_->Streams()) {
                if (s.ended || !s.paused) continue;
                sent = 0;
                for (uint64_t i = 0; i < s.framesSent && i < media->Frames().size(); ++i)
                    sent += static_cast<int64_t>(media->Frames()[i].data.size());
                received = channel->BytesReceived();
                return received == sent;
            }
            return false;
        },
        kDeadline))
        << received << " bytes received of " << sent << " sent";
    const int64_t whole = static_cast<int64_t>(
        fs::file_size(kvtest::TestPlatform::DefaultDataFolder() + "/pattern.ps"));
    ASSERT_GT(received, 0);
    ASSERT_LT(received, whole);

    // What the net media layer reports when the data stays away.
    channel->OnStreamStatus(-4, 0);
    ASSERT_TRUE(probe_.WaitForStatus(handle, 110, kDeadline));
    ASSERT_TRUE(WaitForRequests("INVITE", 2));
    const std::string offer = Requests("INVITE")[1].body;
    EXPECT_NE(offer.find("l=" + std::to_string(received) + "\r\n"), std::string::npos) << offer;
    // The first call is gone; the new one plays to the end.
    EXPECT_TRUE(WaitForRequests("BYE", 1));
    ASSERT_TRUE(probe_.WaitForStatus(handle, 105, kDeadline));
    const std::vector<long> statuses = probe_.StatusesOf(handle);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 110L), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 113L), 2);
}

TEST_F(ReconnectTest, ThePlatformsHangUpEndsThePlaybackAsPlayedOut) {
    ASSERT_EQ(manager_->SetReconnectInfo(true, 100), 0);
    HLV_DATA_TYPE::RECORD_INFO record = Record(8, 9);
    const long handle = manager_->StartPlayback(&record, 0, Window(), nullptr, nullptr, nullptr);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(probe_.WaitForStatus(handle, 0, kDeadline));
    ASSERT_TRUE(WaitForStream([](const kvtest::StreamInfo& s) { return s.framesSent > 10; }));
    ASSERT_TRUE(platform_->HangUp(Requests("INVITE")[0].callId));
    ASSERT_TRUE(probe_.WaitForStatus(handle, 105, kDeadline));
    const std::vector<long> statuses = probe_.StatusesOf(handle);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 110L), 0) << "not called again";
    for (long status : statuses) EXPECT_GE(status, 0);
    EXPECT_EQ(Requests("INVITE").size(), 1u);
    std::shared_ptr<CPlaybackChannel> channel = Channel(handle);
    ASSERT_TRUE(channel);
    EXPECT_LT(channel->BytesReceived(),
              static_cast<int64_t>(
                  fs::file_size(kvtest::TestPlatform::DefaultDataFolder() + "/pattern.ps")))
        << "ended before the platform's recording did";
    channel.reset();
    EXPECT_EQ(manager_->StopPlayback(handle), 0);
}

TEST_F(ReconnectTest, ACacheTheDiskRefusesReopensWhereTheCacheStopped) {
    ASSERT_EQ(manager_->SetReconnectInfo(true, 100), 0);
    HLV_DATA_TYPE::RECORD_INFO record = Record(8, 9);
    const long handle = manager_->StartPlayback(&record, 0, Window(), nullptr, nullptr, nullptr);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(probe_.WaitForStatus(handle, 112, kDeadline));
    std::shared_ptr<CPlaybackChannel> channel = Channel(handle);
    ASSERT_TRUE(channel);
    const int64_t limit = channel->Cache().WrittenTotal() + 20000;
    kvtest::FileSizeLimit full(static_cast<rlim_t>(limit));
    ASSERT_TRUE(probe_.WaitForStatus(handle, 110, kDeadline));
    ASSERT_TRUE(WaitForRequests("INVITE", 2));
    // The disk still refuses what follows the hole, so the cache stays where it stopped.
    const int64_t cached = channel->Cache().WrittenTotal();
    EXPECT_LE(cached, limit);
    const std::string offer = Requests("INVITE")[1].body;
    EXPECT_NE(offer.find("l=" + std::to_string(cached) + "\r\n"), std::string::npos) << offer;
}

}  // namespace playback_channel_test
