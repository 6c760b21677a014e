// Streams against the test platform's media server over UDP and over TCP media: the offer,
// the acknowledgement, the statuses, frames, time-outs, closes and logout.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <regex>

#include "Channels/Tessel/tests/TesselFixture.h"
#include "Testing/Platform/SdpText.h"

namespace kvtesseltest {
namespace stream_test {

// Bounds only failing waits; a wait returns as soon as its condition holds.
constexpr auto kDeadline = std::chrono::seconds(20);

bool IsInvite(const kvtest::ReceivedRequest& r) { return r.method == "INVITE"; }
bool IsAck(const kvtest::ReceivedRequest& r) { return r.method == "ACK"; }
bool IsBye(const kvtest::ReceivedRequest& r) { return r.method == "BYE"; }

// Takes the port from the first video line of the offer. Without such a line it gives -1, so a
// check for a positive port fails plainly instead of throwing.
int OfferedPort(const std::string& sdp) {
    std::smatch match;
    return std::regex_search(sdp, match, std::regex("m=video (\\d+)")) ? std::stoi(match[1]) : -1;
}

// True when this process holds the port: another socket of the media's kind cannot take it.
bool PortIsBound(int port, bool tcp) {
    const int fd = socket(AF_INET, tcp ? SOCK_STREAM : SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    // Only EADDRINUSE counts as taken; a bind that fails for another reason says nothing about the
    // port. The socket type has to match the media, since UDP and TCP ports are separate: a probe
    // of the wrong kind would bind although the port is in use.
    const bool taken =
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno == EADDRINUSE;
    close(fd);
    return taken;
}

// A recording of the test camera from 8:00 to 9:00 on one day, the range that the playback and
// download tests ask for.
HLV_DATA_TYPE::RECORD_INFO Record() {
    HLV_DATA_TYPE::RECORD_INFO info;
    std::strcpy(info.DeviceID, kCamera);
    info.StartTime = {2024, 1, 1, 8, 0, 0, 0};
    info.EndTime = {2024, 1, 1, 9, 0, 0, 0};
    return info;
}

// Runs each test once per media transport, 1 for UDP and 2 for TCP, with a client that is already
// logged in.
class StreamTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        // Built here and not in the constructor, where the virtual Pace() would not yet reach the
        // override of a derived fixture.
        fixture_ = std::make_unique<TesselFixture>(GetParam(), Pace());
        std::string error;
        ASSERT_TRUE(fixture_->Start(&error)) << error;
        ASSERT_GE(fixture_->Login(), 0);
    }
    CTessel& Tessel() { return fixture_->Tessel(); }
    kvtest::TestPlatform& Platform() { return fixture_->Platform(); }
    NotifierProbe& Probe() { return fixture_->Probe(); }

    std::unique_ptr<TesselFixture> fixture_;
    // The pace handed to the test platform. FastStreamTest overrides it with 0 to have the media
    // sent flat out.
    virtual double Pace() const { return 1.0; }
};

TEST_P(StreamTest, ARealTimeStreamOffersTheBoundPortConnectsAndDeliversFrames) {
    const long handle = Tessel().OpenRealStream(kCamera, false);
    ASSERT_GT(handle, 0);
    kvtest::ReceivedRequest invite;
    ASSERT_TRUE(Platform().WaitForRequest(IsInvite, kDeadline, &invite));
    EXPECT_NE(invite.body.find("s=Play"), std::string::npos) << invite.body;
    // The port the transport bound for port 0, read from it rather than guessed beforehand.
    EXPECT_GT(OfferedPort(invite.body), 0) << invite.body;
    // Has to be checked while the stream is open, since the close below may give the port back.
    EXPECT_TRUE(PortIsBound(OfferedPort(invite.body), GetParam() == 2)) << invite.body;
    EXPECT_TRUE(Platform().WaitForRequest(IsAck, kDeadline));

    ASSERT_TRUE(Probe().WaitForStatus(handle, 0, kDeadline));
    // The status 0 for a connected stream carries the RTP payload type as its value, the same 96
    // that the frames bring.
    EXPECT_EQ(Probe().Statuses(handle).front().value, 96);
    ASSERT_TRUE(Probe().WaitForFrames(handle, 5, kDeadline));
    EXPECT_EQ(Probe().LastPayloadType(handle), 96);

    EXPECT_EQ(Tessel().CloseRealStream(handle), 0);
    EXPECT_TRUE(Platform().WaitForRequest(IsBye, kDeadline));
    // The first close removed the stream, so its handle is unknown now.
    EXPECT_EQ(Tessel().CloseRealStream(handle), kTesselErrNoStream);
}

TEST_P(StreamTest, MediaThatStopPostTheDataTimeOutAndTheirReturnPostsNothingNew) {
    const long handle = Tessel().OpenRealStream(kCamera, false);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(Probe().WaitForFrames(handle, 3, kDeadline));
    const auto streams = Platform().Streams();
    ASSERT_EQ(streams.size(), 1u);
    // Holds back only the media; the call itself stays up, so the client can notice it only by the
    // missing data.
    ASSERT_TRUE(Platform().DropMedia(streams[0].callId, true));
    ASSERT_TRUE(Probe().WaitForStatus(handle, -4, kDeadline));
    // Read after the time-out, so that the wait for 3 more below needs frames sent after the media
    // returned; a plain 3 was already met before the drop.
    const int frames = Probe().Frames(handle);
    ASSERT_TRUE(Platform().DropMedia(streams[0].callId, false));
    ASSERT_TRUE(Probe().WaitForFrames(handle, frames + 3, kDeadline));
    std::vector<long> statuses;
    for (const auto& s : Probe().Statuses(handle)) statuses.push_back(s.status);
    // Compares the whole list: the time-out is posted once, and the returning frames bring no
    // second 0.
    EXPECT_EQ(statuses, (std::vector<long>{0, -4}));
    EXPECT_EQ(Tessel().CloseRealStream(handle), 0);
}

TEST_P(StreamTest, ACallThePlatformHangsUpEndsInTheDataTimeOutAndClosesAsUsual) {
    const long handle = Tessel().OpenRealStream(kCamera, false);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(Probe().WaitForFrames(handle, 3, kDeadline));
    const std::string callId = Platform().Streams().at(0).callId;
    ASSERT_TRUE(Platform().HangUp(callId));
    // The first hang-up ended the call, so the platform no longer knows its id.
    EXPECT_FALSE(Platform().HangUp(callId));
    EXPECT_TRUE(Platform().Streams().empty());
    // The bye reaches no stream: it learns of the end from the missing data.
    EXPECT_TRUE(Probe().WaitForStatus(handle, -4, kDeadline));
    // The stream stays in the client's list until the caller closes it, even though the platform
    // ended the call long before.
    EXPECT_EQ(Tessel().CloseRealStream(handle), 0);
}

// Both streams get media from the same server address, so the address alone cannot tell them
// apart. The probe counts by handle, so frames that all went to one stream would leave the other
// wait unmet.
TEST_P(StreamTest, TwoLiveStreamsFromOneMediaServerEachGetTheirFrames) {
    const long first = Tessel().OpenRealStream(kCamera, false);
    const long second = Tessel().OpenRealStream("34020000001310000002", false);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_TRUE(Probe().WaitForFrames(first, 5, kDeadline));
    EXPECT_TRUE(Probe().WaitForFrames(second, 5, kDeadline));
    EXPECT_EQ(Tessel().CloseRealStream(first), 0);
    EXPECT_EQ(Tessel().CloseRealStream(second), 0);
}

TEST_P(StreamTest, ACloseOfAnotherKindLeavesTheStreamOpen) {
    HLV_DATA_TYPE::RECORD_INFO info = Record();
    const long handle = Tessel().OpenPlaybackStream(&info, 0, false);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(Tessel().CloseRealStream(handle), kTesselErrNoStream);
    EXPECT_EQ(Tessel().StopTalkBack(handle), kTesselErrNoStream);
    // This success is the proof that the two refused closes above did not remove the stream.
    EXPECT_EQ(Tessel().ClosePlaybackStream(handle), 0);
}

TEST_P(StreamTest, ARefusedAnswerPostsItsStatusThenTheAnswerTimeOut) {
    struct Case {
        int returnValue;
        long status;
    };
    // The refusal code -1312 reaches the caller unchanged, while -7 is reported as the general
    // status -3.
    for (const Case& c : {Case{-1312, -1312}, Case{-7, -3}}) {
        Platform().RefuseInvites(400, c.returnValue);
        const long handle = Tessel().OpenRealStream(kCamera, false);
        ASSERT_GT(handle, 0);
        EXPECT_TRUE(Probe().WaitForStatus(handle, c.status, kDeadline)) << c.returnValue;
        // No media: the answer time-out (5000 ms at the test's scale) follows.
        EXPECT_TRUE(Probe().WaitForStatus(handle, -2, kDeadline)) << c.returnValue;
        EXPECT_EQ(Tessel().CloseRealStream(handle), 0);
    }
}

// The time-out a stream waits for its answer is never below 5000 ms (at the test's scale).
TEST_P(StreamTest, AnInviteNeverAnsweredPostsTheAnswerTimeOutAfterItsTimeOutOr5000Ms) {
    // The platform takes the invite but stays silent, so no answer and no media can end the wait
    // early.
    Platform().AnswerInvites(false);
    struct Case {
        unsigned timeOut;
        uint32_t waited;
    };
    // A setting of 1000 is raised to 5000 and 8000 is used as it is; the expected waits are scaled
    // like the client's own.
    for (const Case& c : {Case{1000, 5000}, Case{8000, 8000}}) {
        ASSERT_EQ(Tessel().SetStreamTimeOut(c.timeOut, true), 0);
        // Taken before the open, so the measured time includes the whole wait and cannot come out
        // shorter than it.
        const auto opened = std::chrono::steady_clock::now();
        const long handle = Tessel().OpenRealStream(kCamera, false);
        ASSERT_GT(handle, 0);
        ASSERT_TRUE(Probe().WaitForStatus(handle, -2, kDeadline)) << c.timeOut;
        const auto elapsed = std::chrono::steady_clock::now() - opened;
        // Checked only from below, because a busy machine may deliver the status late.
        EXPECT_GE(elapsed, std::chrono::milliseconds(SokelTime::ScaledMs(c.waited))) << c.timeOut;
        // No other status comes before the time-out when the invite has no answer at all.
        EXPECT_EQ(Probe().Statuses(handle).front().status, -2) << c.timeOut;
        EXPECT_EQ(Tessel().CloseRealStream(handle), 0);
    }
    // One invite for each of the two opens: the time-out does not make the client ask again.
    EXPECT_EQ(Platform().CountRequests(IsInvite), 2u);
}

TEST_P(StreamTest, WithTimeOutsOffAnUnansweredStreamPostsNothingMore) {
    Platform().RefuseInvites(400, -7);
    ASSERT_EQ(Tessel().SetStreamTimeOut(5000, false), 0);
    const long handle = Tessel().OpenRealStream(kCamera, false);
    ASSERT_GT(handle, 0);
    // Switching the time-outs off does not hold back the status of the refusal itself.
    ASSERT_TRUE(Probe().WaitForStatus(handle, -3, kDeadline));
    // Many answer time-outs at the test's scale.
    EXPECT_FALSE(Probe().WaitForStatus(handle, -2, std::chrono::milliseconds(600)));
}

// A recording past 2 GiB is opened at its position whole: neither cut to 32 bits nor negative.
TEST_P(StreamTest, PlaybackAndDownloadOfferTheirStartPositionWhole) {
    // The last two do not fit a signed 32-bit number. Cut to 32 bits, 2147483665 would become
    // -2147483631 and 5368709123 would become 1073741827, so either mistake changes the offer.
    constexpr int64_t kPositions[] = {0, 1000, (int64_t{1} << 31) + 17, (int64_t{5} << 30) + 3};
    HLV_DATA_TYPE::RECORD_INFO info = Record();
    std::size_t invites = 0;
    for (const int64_t position : kPositions) {
        for (const bool download : {false, true}) {
            const long handle = download ? Tessel().OpenDownloadStream(&info, position, false)
                                         : Tessel().OpenPlaybackStream(&info, position, false);
            ASSERT_GT(handle, 0);
            kvtest::ReceivedRequest invite;
            // The platform keeps all requests, so the growing count asks for the invite of this
            // round; without it the first round's invite would match again. The eight rounds end
            // at 8.
            ASSERT_TRUE(Platform().WaitForRequest(&IsInvite, kDeadline, &invite, ++invites));
            kvtest::SdpOffer offer;
            ASSERT_TRUE(kvtest::SdpText::ParseOffer(invite.body, &offer)) << invite.body;
            EXPECT_EQ(offer.sessionName, download ? "Download" : "Playback");
            // The start position travels in the length field of the offer.
            EXPECT_EQ(offer.length, position) << invite.body;
            EXPECT_EQ(download ? Tessel().CloseDownloadStream(handle)
                               : Tessel().ClosePlaybackStream(handle),
                      0);
        }
    }
}

TEST_P(StreamTest, LogoutSendsTheByesOfEveryStreamBeforeTheUnregister) {
    HLV_DATA_TYPE::RECORD_INFO info = Record();
    const long real = Tessel().OpenRealStream(kCamera, false);
    const long playback = Tessel().OpenPlaybackStream(&info, 0, false);
    const long download = Tessel().OpenDownloadStream(&info, 0, false);
    ASSERT_GT(real, 0);
    ASSERT_GT(playback, 0);
    ASSERT_GT(download, 0);
    // Each stream must be connected before the logout, so that each has a call for which a bye is
    // due.
    for (long handle : {real, playback, download}) {
        ASSERT_TRUE(Probe().WaitForStatus(handle, 0, kDeadline)) << handle;
    }
    EXPECT_EQ(Tessel().Logout(), 0);
    ASSERT_TRUE(Platform().WaitForRequest(
        [](const kvtest::ReceivedRequest& r) { return r.method == "REGISTER" && r.expires == 0; },
        kDeadline));
    // Every bye before the first un-REGISTER (the platform challenges that one too).
    const auto requests = Platform().Requests();
    size_t byesBefore = 0;
    size_t byesAfter = 0;
    bool unregistered = false;
    for (const auto& r : requests) {
        // Set before the method is compared with BYE, and never reset, so every bye logged later
        // than the first un-REGISTER counts as too late.
        if (r.method == "REGISTER" && r.expires == 0) unregistered = true;
        if (r.method == "BYE") ++(unregistered ? byesAfter : byesBefore);
    }
    // One bye for each of the three kinds of stream.
    EXPECT_EQ(byesBefore, 3u);
    EXPECT_EQ(byesAfter, 0u);
    // The logout already closed the streams and emptied the list, so the old handles find nothing.
    EXPECT_EQ(Tessel().CloseRealStream(real), kTesselErrNoStream);
    EXPECT_EQ(Tessel().ClosePlaybackStream(playback), kTesselErrNoStream);
    EXPECT_EQ(Tessel().CloseDownloadStream(download), kTesselErrNoStream);
}

TEST_P(StreamTest, PlaybackControlChangesThePlatformsPacing) {
    HLV_DATA_TYPE::RECORD_INFO info = Record();
    const long handle = Tessel().OpenPlaybackStream(&info, 0, false);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(Probe().WaitForFrames(handle, 2, kDeadline));
    // Waits until the platform's only stream meets the match. The controls take effect at the
    // platform some time after the call returns, so a single look could come too early.
    auto stream = [&](const std::function<bool(const kvtest::StreamInfo&)>& match) {
        return Platform().WaitForStreams(
            [&](const std::vector<kvtest::StreamInfo>& streams) {
                // The size is checked first, which also makes the access to the first element
                // valid.
                return streams.size() == 1 && match(streams[0]);
            },
            kDeadline);
    };
    HLV_DATA_TYPE::MediaControl pause{2, 0.0f};
    EXPECT_GE(Tessel().RecordPlaybackControl(handle, pause), 0);
    EXPECT_TRUE(stream([](const kvtest::StreamInfo& s) { return s.paused; }));
    // Sent only after the pause was seen at the platform; otherwise the check for a stream that is
    // not paused would hold from the start and prove nothing.
    HLV_DATA_TYPE::MediaControl resume{3, 0.0f};
    EXPECT_GE(Tessel().RecordPlaybackControl(handle, resume), 0);
    EXPECT_TRUE(stream([](const kvtest::StreamInfo& s) { return !s.paused; }));
    HLV_DATA_TYPE::MediaControl speed{5, 2.0f};
    EXPECT_GE(Tessel().RecordPlaybackControl(handle, speed), 0);
    // An exact comparison is fine, since 2.0 has the same value as float and as double.
    EXPECT_TRUE(stream([](const kvtest::StreamInfo& s) { return s.scale == 2.0; }));
    EXPECT_EQ(Tessel().ClosePlaybackStream(handle), 0);
}

// The generator turns the parameter into the end of the test name, so a failure shows the
// transport as Udp or Tcp instead of an index.
INSTANTIATE_TEST_SUITE_P(Media, StreamTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? std::string("Tcp") : std::string("Udp");
                         });

// Takes over the set-up and helpers of StreamTest but not its tests, because gtest ties each
// TEST_P to the suite it names. For the same reason it needs an instantiation of its own below.
class FastStreamTest : public StreamTest {
protected:
    double Pace() const override { return 0.0; }
};

TEST_P(FastStreamTest, ADownloadRunsToThePlatformsEndNoticeAndThenTimesOutOnData) {
    HLV_DATA_TYPE::RECORD_INFO info = Record();
    const long handle = Tessel().OpenDownloadStream(&info, 0, false);
    ASSERT_GT(handle, 0);
    ASSERT_TRUE(Probe().WaitFor([&] { return !Probe().DownloadEnds().empty(); }, kDeadline));
    // The end notice names the download by the handle that the open call returned.
    EXPECT_EQ(Probe().DownloadEnds().front(), handle);
    // The media stopped with the file: the data time-out follows.
    EXPECT_TRUE(Probe().WaitForStatus(handle, -4, kDeadline));
    // Sent flat out, the whole file may still wait in the socket when the scaled time-out
    // (200 ms) passes on a busy machine: the frames are waited for, not counted at the status.
    EXPECT_TRUE(Probe().WaitForFrames(handle, 51, kDeadline));
    // Neither the end notice nor the time-out closes the stream; the caller still has to, and the
    // close succeeds.
    EXPECT_EQ(Tessel().CloseDownloadStream(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(Media, FastStreamTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 2 ? std::string("Tcp") : std::string("Udp");
                         });

}  // namespace stream_test

}  // namespace kvtesseltest
