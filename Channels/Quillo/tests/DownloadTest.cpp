// Download channels against the test platform: statuses, the file the packets make, the end
// notice, reopening at the position reached, and pausing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Channels/Quillo/tests/QuilloFixture.h"
#include "Testing/Platform/SdpText.h"

namespace download_test {

using namespace std::chrono_literals;
using quillotest::kCamera;

HLV_DATA_TYPE::RECORD_INFO Record() {
    HLV_DATA_TYPE::RECORD_INFO info;
    std::strcpy(info.DeviceID, kCamera);
    info.StartTime = {2024, 1, 1, 8, 0, 0, 0};
    info.EndTime = {2024, 1, 1, 9, 0, 0, 0};
    return info;
}

// The packets of one download, written to a file as they come.
struct Sink {
    explicit Sink(const std::string& path) : file(std::fopen(path.c_str(), "wb")) {}
    ~Sink() { Close(); }
    void Close() {
        std::lock_guard<std::mutex> guard(lock);
        if (file) std::fclose(file);
        file = nullptr;
    }
    std::mutex lock;
    FILE* file;
    std::atomic<long long> bytes{0};
    std::atomic<long> channel{0};
};

void Write(long channel, int, char, const char* data, int len, void* user) {
    auto* sink = static_cast<Sink*>(user);
    sink->channel.store(channel);
    std::lock_guard<std::mutex> guard(sink->lock);
    if (sink->file) std::fwrite(data, 1, static_cast<size_t>(len), sink->file);
    sink->bytes.fetch_add(len);
}

// Sinks outlive the interface, whose threads write into them until it is destroyed.
class DownloadTest : public quillotest::QuilloFixture {
protected:
    using QuilloFixture::QuilloFixture;
    Sink& OpenSink(const std::string& path) {
        sinks_.push_back(std::make_unique<Sink>(path));
        return *sinks_.back();
    }
    // Takes the bytes the sink held when the platform took the second INVITE, before it
    // answered: the position the reopen must name, before the reopened stream's data come.
    void WatchReopen(Sink& sink, std::function<void()> alsoThen = {}) {
        Platform().OnRequest([this, &sink, alsoThen](const kvtest::ReceivedRequest& r) {
            if (!quillotest::IsInvite(r) || ++invites_ != 2) return;
            bytesAtReopen_.store(sink.bytes.load());
            if (alsoThen) alsoThen();
        });
    }
    // The platform logs a request before its observer sees it: waits for the observer.
    long long BytesAtReopen() {
        Probe().WaitFor([this] { return bytesAtReopen_.load() >= 0; });
        return bytesAtReopen_.load();
    }

    std::vector<std::unique_ptr<Sink>> sinks_;
    std::atomic<int> invites_{0};
    std::atomic<long long> bytesAtReopen_{-1};
};

class FastDownloadTest : public DownloadTest {
protected:
    FastDownloadTest() : DownloadTest(2, 0.0) {}
};

TEST_F(FastDownloadTest, PostsOpenThenDataAndWritesEveryFrameOfTheRecording) {
    Platform().SetFileEndNotifyType(0);
    const std::string path = Folder() + "/download.ps";
    Sink& sink = OpenSink(path);
    HLV_DATA_TYPE::RECORD_INFO record = Record();
    EXPECT_EQ(Quillo().StartRecordDownload(&record, 0, nullptr, &sink), -1);  // needs a callback
    const long channel = Quillo().StartRecordDownload(&record, 0, &Write, &sink);
    ASSERT_GT(channel, 0);
    ASSERT_TRUE(Probe().WaitFor([&] { return !Probe().DownloadEnds().empty(); }));
    EXPECT_EQ(Probe().DownloadEnds().front(), channel);
    EXPECT_TRUE(Probe().WaitForStatuses(channel, {100, 0}));
    EXPECT_EQ(Quillo().StopRecordDownload(channel), 0);
    sink.Close();
    EXPECT_EQ(sink.channel.load(), channel);
    EXPECT_EQ(quillotest::CountFrames(path), quillotest::CountFrames(quillotest::PatternFile()));
    // The end was no failure: nothing downloads the recording a second time.
    EXPECT_EQ(Invites(), 1u);
    for (const quillotest::Status& s : Probe().All()) EXPECT_EQ(s.kind, 3);
}

TEST_F(FastDownloadTest, AnExceptionEndReopensAtTheEndReachedAndOtherEndsReachNoOne) {
    Quillo().SetReconnectInfo(true, 100);
    Platform().SetFileEndNotifyType(1);
    Sink& sink = OpenSink(Folder() + "/download.ps");
    // The reopened download ends with a reason the channel does not act on.
    WatchReopen(sink, [this] { Platform().SetFileEndNotifyType(2); });
    HLV_DATA_TYPE::RECORD_INFO record = Record();
    const long channel = Quillo().StartRecordDownload(&record, 0, &Write, &sink);
    ASSERT_GT(channel, 0);
    kvtest::ReceivedRequest reopen;
    ASSERT_TRUE(Platform().WaitForRequest(&quillotest::IsInvite, 10s, &reopen, 2));
    // The offer names the bytes reached; when the end notice overtook every packet, none were
    // reached and the offer has no l= line.
    const long long reached = BytesAtReopen();
    ASSERT_GE(reached, 0);
    if (reached > 0) {
        EXPECT_NE(reopen.body.find("\nl=" + std::to_string(reached) + "\r\n"), std::string::npos)
            << reopen.body;
    } else {
        EXPECT_EQ(reopen.body.find("\nl="), std::string::npos) << reopen.body;
    }
    // The reopen posts its own 100 (a download this fast may end before its first 0 is out).
    ASSERT_TRUE(Probe().WaitFor([&] {
        const auto seen = Probe().StatusesOf(channel);
        return std::count(seen.begin(), seen.end(), 100) == 2;
    }));
    ASSERT_TRUE(Platform().WaitForStreams(
        [](const std::vector<kvtest::StreamInfo>& s) { return s.size() == 1 && s[0].ended; }, 10s));
    EXPECT_TRUE(Probe().DownloadEnds().empty());
    EXPECT_EQ(Quillo().StopRecordDownload(channel), 0);
}

TEST_F(DownloadTest, AfterTheMediaStopsTheDownloadReopensAtThePositionReached) {
    Quillo().SetReconnectInfo(true, 100);
    Sink& sink = OpenSink(Folder() + "/download.ps");
    WatchReopen(sink);
    HLV_DATA_TYPE::RECORD_INFO record = Record();
    const long channel = Quillo().StartRecordDownload(&record, 1000, &Write, &sink);
    ASSERT_GT(channel, 0);
    ASSERT_TRUE(Probe().WaitForStatuses(channel, {100, 0}));
    ASSERT_TRUE(Probe().WaitFor([&] { return sink.bytes.load() > 20000; }));
    const auto streams = Platform().Streams();
    ASSERT_EQ(streams.size(), 1u);
    ASSERT_TRUE(Platform().DropMedia(streams[0].callId, true));
    kvtest::ReceivedRequest reopen;
    ASSERT_TRUE(Platform().WaitForRequest(&quillotest::IsInvite, 10s, &reopen, 2));
    const std::string position = "l=" + std::to_string(1000 + BytesAtReopen()) + "\r\n";
    EXPECT_NE(reopen.body.find(position), std::string::npos) << reopen.body;
    EXPECT_TRUE(Probe().WaitForStatuses(channel, {100, 0, 100}));
    EXPECT_EQ(Quillo().StopRecordDownload(channel), 0);
}

// A recording past 2 GiB: the offer and the reopen carry the position whole, never cut or
// negative.
TEST_F(DownloadTest, APositionPastTwoGibibytesReachesTheOfferAndTheReopenWhole) {
    constexpr long long kStart = (1LL << 31) + 1000;
    Quillo().SetReconnectInfo(true, 100);
    Sink& sink = OpenSink(Folder() + "/download.ps");
    WatchReopen(sink);
    HLV_DATA_TYPE::RECORD_INFO record = Record();
    const long channel = Quillo().StartRecordDownload(&record, kStart, &Write, &sink);
    ASSERT_GT(channel, 0);
    kvtest::ReceivedRequest first;
    ASSERT_TRUE(Platform().WaitForRequest(&quillotest::IsInvite, 10s, &first));
    kvtest::SdpOffer offer;
    ASSERT_TRUE(kvtest::SdpText::ParseOffer(first.body, &offer)) << first.body;
    EXPECT_EQ(offer.length, kStart);
    ASSERT_TRUE(Probe().WaitFor([&] { return sink.bytes.load() > 20000; }));
    const auto streams = Platform().Streams();
    ASSERT_EQ(streams.size(), 1u);
    ASSERT_TRUE(Platform().DropMedia(streams[0].callId, true));
    kvtest::ReceivedRequest reopen;
    ASSERT_TRUE(Platform().WaitForRequest(&quillotest::IsInvite, 10s, &reopen, 2));
    ASSERT_TRUE(kvtest::SdpText::ParseOffer(reopen.body, &offer)) << reopen.body;
    EXPECT_EQ(offer.length, kStart + BytesAtReopen()) << reopen.body;
    EXPECT_EQ(Quillo().StopRecordDownload(channel), 0);
}

TEST_F(DownloadTest, APausedDownloadWaitsOutTheSilenceWithoutReopening) {
    Quillo().SetReconnectInfo(true, 100);
    Sink& sink = OpenSink(Folder() + "/download.ps");
    HLV_DATA_TYPE::RECORD_INFO record = Record();
    const long channel = Quillo().StartRecordDownload(&record, 0, &Write, &sink);
    ASSERT_GT(channel, 0);
    ASSERT_TRUE(Probe().WaitForStatuses(channel, {100, 0}));
    HLV_DATA_TYPE::MediaControl pause{2, 0.0f};
    ASSERT_GE(Quillo().RecordDownloadCtrl(channel, pause), 0);
    ASSERT_TRUE(Platform().WaitForStreams(
        [](const std::vector<kvtest::StreamInfo>& s) { return s.size() == 1 && s[0].paused; },
        10s));
    // Several data time-outs pass while it is paused.
    EXPECT_FALSE(Platform().WaitForRequest(&quillotest::IsInvite, 600ms, nullptr, 2));
    EXPECT_EQ(Probe().StatusesOf(channel), (std::vector<long>{100, 0}));
    EXPECT_EQ(Quillo().RecordDownloadCtrl(channel + 1000, pause), -1);
    EXPECT_EQ(Quillo().StopRecordDownload(channel), 0);
}

TEST_F(DownloadTest, AFatalAnswerPostsItsCodeWithTheDownloadKind) {
    Platform().RefuseInvites(400, -1312);
    Sink& sink = OpenSink(Folder() + "/download.ps");
    HLV_DATA_TYPE::RECORD_INFO record = Record();
    const long channel = Quillo().StartRecordDownload(&record, 0, &Write, &sink);
    ASSERT_GT(channel, 0);
    ASSERT_TRUE(Probe().WaitForStatuses(channel, {100, -1312}));
    EXPECT_FALSE(Platform().WaitForRequest(&quillotest::IsInvite, 300ms, nullptr, 2));
    for (const quillotest::Status& s : Probe().All()) EXPECT_EQ(s.kind, 3);
}

}  // namespace download_test
