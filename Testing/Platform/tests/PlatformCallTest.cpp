/*
 * Plays a client's calls against the test platform from the offer to the media. A test sends an
 * INVITE with SDP, takes the media port out of the answer and opens a MediaReceiver there, whose
 * hello names the SSRC and so ties the connection to the call; the INVITE therefore has to be
 * answered first. Controls then go as INFO inside the call, and notices from the platform arrive
 * as incoming requests. Changes on the platform's side are awaited with WaitForStreams or
 * WaitForRequest, since a 200 alone does not show that they have taken effect.
 */
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "Testing/Platform/ManscdpText.h"
#include "Testing/Platform/PsFile.h"
#include "Testing/Platform/tests/MediaReceiver.h"
#include "Testing/Platform/tests/PlatformFixture.h"
#include "Testing/Support/Program.h"

using namespace kvtest;

namespace {

constexpr const char* kCamera = "34020000001310000001";
// The offers write this as y=0100000001; the answers give it back without the leading zero.
constexpr uint32_t kSsrc = 100000001;
// Limits one wait, not a whole test: ReadFrame applies it anew to each read.
constexpr auto kWait = std::chrono::seconds(10);

// Start and stop are seconds and go into the t= line; 1367884800 to 1367888400 is 3600 s, one
// hour. The text ends with a line break, so a test can append further lines, as the continued
// download does with "l=". Video port 6000 is just text here: the receiver gets its stream on the
// socket that sent the hello.
std::string Offer(const std::string& kind, bool tcp, int64_t start = 0, int64_t stop = 0) {
    return "v=0\r\no=" + std::string(PlatformFixture::kUser) +
           " 0 0 IN IP4 127.0.0.1\r\ns=" + kind + "\r\nu=" + kCamera +
           ":1\r\nc=IN IP4 127.0.0.1\r\nt=" + std::to_string(start) + " " + std::to_string(stop) +
           "\r\na=IsManualPlay:0\r\na=ClinetUserLevel:100\r\na=ClinetUserSessionID:0\r\n"
           "a=ReturnValue:0\r\na=RtspURL:Unknown\r\na=RtmpURL:Unknown\r\nm=video 6000 " +
           (tcp ? "TCP" : "RTP/AVP") +
           " 96 "
           "98\r\na=recvonly\r\na=rtpmap:96:PS/9000\r\na=rtpmap:98:H264/9000\r\ny=0100000001\r\n"
           "f=\r\nd=false\r\n";
}

// Gives the rest of the first line that begins with the prefix: "a=ReturnValue:" on
// "a=ReturnValue:0" gives "0". The prefix goes into the regex as it is, so characters special to a
// regex would act as such, and a group in it would shift match[2]. A missing line and a line with
// nothing after the prefix both give an empty string.
std::string SdpLine(const std::string& sdp, const std::string& prefix) {
    std::smatch match;
    return std::regex_search(sdp, match, std::regex("(^|\n)" + prefix + "([^\r\n]*)"))
               ? match[2].str()
               : std::string();
}

// atoi stops at the space after the port, so "30000 RTP/AVP 96" gives 30000. Without a video line
// the result is 0.
int MediaPortOf(const std::string& sdp) { return std::atoi(SdpLine(sdp, "m=video ").c_str()); }

// Header lines in extra must end with their own line break, because Session follows directly.
std::string Rtsp(const std::string& line, int cseq, const std::string& extra = "") {
    return line + " RTSP/1.0\r\nCSeq: " + std::to_string(cseq) + "\r\n" + extra + "Session: 1\r\n";
}

// The condition is a plain function pointer, so a lambda passed here cannot capture; tests that
// compare with local values write the check out. No stream, or more than one, gives false.
bool IsStream(const std::vector<StreamInfo>& streams, bool (*condition)(const StreamInfo&)) {
    return streams.size() == 1 && condition(streams[0]);
}

}  // namespace

// The parameter names the SIP transport and, through Tcp(), the media transport, so both change
// together in a run.
class PlatformCall : public PlatformFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // Compared as a string, since == on two char pointers would compare addresses.
    bool Tcp() const { return std::string(GetParam()) == "tcp"; }
};

// The acceptance case: the call's RTP carries a program stream that ffprobe reads as the
// pattern's H.264 at its size.
TEST_P(PlatformCall, StreamsTheTestPatternAsRtpAfterTheHello) {
    StartPlatform();
    client_ = Client(GetParam());
    const SofiaTestClient::Answer answer = client_->Invite(kCamera, Offer("Play", Tcp()));
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(SdpLine(answer.body, "s="), "Play");
    EXPECT_EQ(SdpLine(answer.body, "c="), "IN IP4 127.0.0.1");
    EXPECT_EQ(SdpLine(answer.body, "y="), std::to_string(kSsrc));
    EXPECT_EQ(SdpLine(answer.body, "a=ReturnValue:"), "0");
    EXPECT_EQ(MediaPortOf(answer.body), platform_->MediaPort());
    // The ACK completes the INVITE, so the hello below goes to a call that is fully set up.
    ASSERT_TRUE(platform_->WaitForRequest(
        [](const ReceivedRequest& r) { return r.method == "ACK"; }, kWait));

    auto receiver =
        MediaReceiver::Open(Tcp(), MediaPortOf(answer.body), MediaReceiver::Hello(kSsrc));
    ASSERT_NE(receiver, nullptr);
    // The transport is part of the name, so that the udp and tcp runs do not write to the same
    // file.
    const std::string path = ::testing::TempDir() + "received_" + GetParam() + ".ps";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    uint16_t sequence = 0;
    for (int i = 0; i < 50; ++i) {
        ReceivedFrame frame;
        ASSERT_TRUE(receiver->ReadFrame(&frame, kWait)) << "frame " << i;
        // 90000 / 25 = 3600 ticks a frame, so frame 2 has to carry 7200. As the count starts at 0,
        // this also shows that no frame was sent before the hello.
        EXPECT_EQ(frame.timestamp, static_cast<uint32_t>(i) * 3600) << "90 kHz, 25 frames a second";
        for (std::size_t p = 0; p < frame.packets.size(); ++p) {
            const RtpView& packet = frame.packets[p];
            EXPECT_EQ(packet.version, 2);
            EXPECT_EQ(packet.payloadType, 96);
            EXPECT_EQ(packet.ssrc, kSsrc);
            EXPECT_EQ(packet.marker, p + 1 == frame.packets.size());
            // The very first packet may have any sequence number; from then on each is one more
            // than the last. The cast makes 65535 go on to 0, where plain int arithmetic would
            // expect 65536.
            if (i > 0 || p > 0) {
                EXPECT_EQ(packet.sequence, static_cast<uint16_t>(sequence + 1));
            }
            sequence = packet.sequence;
        }
        // Guards the index below. A pack header starts with 00 00 01 BA, so the fourth byte
        // identifies it.
        ASSERT_GE(frame.data.size(), 4u);
        EXPECT_EQ(frame.data[3], 0xBA) << "each frame starts with a pack header";
        out.write(reinterpret_cast<const char*>(frame.data.data()),
                  static_cast<std::streamsize>(frame.data.size()));
    }
    // Writes out what is still buffered before ffprobe opens the file.
    out.close();

    std::string probe;
    ASSERT_EQ(RunProgram({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                          "stream=codec_name,width,height", "-of", "csv=p=0", path},
                         &probe),
              0)
        << probe;
    // Just the first line of the output is compared; if there is no line break, the whole text is.
    EXPECT_EQ(probe.substr(0, probe.find('\n')), "h264,352,288");
    std::remove(path.c_str());

    EXPECT_EQ(client_->Bye().status, 200);
    // The 200 to the BYE may come before the stream is gone, hence the wait.
    EXPECT_TRUE(platform_->WaitForStreams(
        [](const std::vector<StreamInfo>& streams) { return streams.empty(); }, kWait));
}

// Mended: each round of the looped pattern started its clock and stamps again, which a
// demuxer reads as packets out of order.
// Over TCP, where a busy machine loses no frame of a stream sent as fast as it is taken.
TEST_F(PlatformFixture, ALiveStreamsStampsKeepRisingAcrossTheLoopedPattern) {
    StartPlatform();
    client_ = Client("tcp");
    const SofiaTestClient::Answer answer = client_->Invite(kCamera, Offer("Play", true));
    ASSERT_EQ(answer.status, 200);
    auto receiver = MediaReceiver::Open(true, MediaPortOf(answer.body), MediaReceiver::Hello(kSsrc));
    ASSERT_NE(receiver, nullptr);
    const std::string path = ::testing::TempDir() + "looped.ps";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    uint32_t last = 0;
    for (int i = 0; i < 250; ++i) {  // two and a half rounds of the four-second pattern
        ReceivedFrame frame;
        ASSERT_TRUE(receiver->ReadFrame(&frame, kWait)) << "frame " << i;
        // The first stamp is taken as it comes. After that the step must be exactly 3600, also
        // between frames 99 and 100 and between 199 and 200, where the pattern starts over.
        if (i > 0) {
            EXPECT_EQ(frame.timestamp, last + 3600) << "frame " << i;
        }
        last = frame.timestamp;
        out.write(reinterpret_cast<const char*>(frame.data.data()),
                  static_cast<std::streamsize>(frame.data.size()));
    }
    out.close();
    std::string packets;
    ASSERT_EQ(RunProgram({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                          "packet=pts", "-of", "csv=p=0", path},
                         &packets),
              0);
    std::istringstream lines(packets);
    std::string line;
    long previous = -1;
    int count = 0;
    while (std::getline(lines, line)) {
        // Stops the test with ffprobe's own words if a line is no plain number, which std::stol
        // would otherwise throw on.
        ASSERT_FALSE(line.empty() || line.find_first_not_of("0123456789") != std::string::npos)
            << "ffprobe said: " << line;
        const long pts = std::stol(line);
        // The first packet is compared with itself and so passes with any start; later ones must
        // lie 3600 after the one before.
        EXPECT_EQ(previous < 0 ? pts : pts - previous, previous < 0 ? pts : 3600) << "packet " << count;
        previous = pts;
        ++count;
    }
    // Up to five of the 250 frames may be missing from ffprobe's list.
    EXPECT_GE(count, 245);
    std::remove(path.c_str());
    EXPECT_EQ(client_->Bye().status, 200);
}

INSTANTIATE_TEST_SUITE_P(Transports, PlatformCall, ::testing::Values("udp", "tcp"));

class PlatformPlayback : public PlatformFixture {};

TEST_F(PlatformPlayback, FollowsPauseSeekAndSpeed) {
    PlatformOptions options = DefaultOptions();
    options.pace = 1;  // real time, so that controls come while the file plays
    StartPlatform(options);
    client_ = Client("tcp");
    const SofiaTestClient::Answer answer =
        client_->Invite(kCamera, Offer("Playback", true, 1367884800, 1367888400));
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(SdpLine(answer.body, "t="), "1367884800 1367888400");
    auto receiver =
        MediaReceiver::Open(true, MediaPortOf(answer.body), MediaReceiver::Hello(kSsrc));
    ASSERT_NE(receiver, nullptr);
    ReceivedFrame frame;
    // A first frame proves that the stream is running before PAUSE is sent.
    ASSERT_TRUE(receiver->ReadFrame(&frame, kWait));

    const SofiaTestClient::Answer paused = client_->Info(Rtsp("PAUSE", 4));
    EXPECT_EQ(paused.status, 200);
    EXPECT_EQ(paused.body, "RTSP/1.0 200 OK\r\nCSeq: 4\r\nSession: 1\r\n");
    // The pause has to be in force before the next PLAY, so that its end can be put down to that
    // PLAY.
    EXPECT_TRUE(platform_->WaitForStreams(
        [](const std::vector<StreamInfo>& s) {
            return IsStream(s, [](const StreamInfo& i) { return i.paused; });
        },
        kWait));

    // Two seconds into the file, twice as fast.
    EXPECT_EQ(client_->Info(Rtsp("PLAY", 5, "Scale: 2.000000\r\nRange: npt=2-\r\n")).status, 200);
    // Frames sent before the pause may still lie in the connection and are skipped here. The loop
    // ends at 176400, one frame short of the two-second mark of 180000, so a stream that simply
    // played on, or landed a frame early, would stop the loop there and fail the check below.
    do {
        ASSERT_TRUE(receiver->ReadFrame(&frame, kWait));
    } while (frame.timestamp < 2 * 90000 - 3600);
    EXPECT_EQ(frame.timestamp, 2u * 90000) << "the first frame after the seek";
    // No wait is needed: the frame just read comes from after the seek, so the PLAY has already
    // taken effect.
    const auto streams = platform_->Streams();
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_FALSE(streams[0].paused);
    EXPECT_DOUBLE_EQ(streams[0].scale, 2.0);
    EXPECT_EQ(streams[0].kind, "Playback");
    ReceivedRequest info;
    ASSERT_TRUE(platform_->WaitForRequest(
        [](const ReceivedRequest& r) { return r.method == "INFO" && r.cmdType == "PLAY"; }, kWait,
        &info));
    // For these control texts the record holds the verb in cmdType and the CSeq in sn.
    EXPECT_EQ(info.sn, 5);
}

// The verbs the client's playback sends: SPEED and SLOW with the cache's scale, PAUSE, and
// RESUME, which carries "Scale: 1.0"; each is answered with its CSeq and followed.
TEST_F(PlatformPlayback, FollowsTheClientsSpeedSlowPauseAndResume) {
    PlatformOptions options = DefaultOptions();
    options.pace = 1;
    StartPlatform(options);
    client_ = Client("tcp");
    const SofiaTestClient::Answer answer =
        client_->Invite(kCamera, Offer("Playback", true, 1367884800, 1367888400));
    ASSERT_EQ(answer.status, 200);
    auto receiver =
        MediaReceiver::Open(true, MediaPortOf(answer.body), MediaReceiver::Hello(kSsrc));
    ASSERT_NE(receiver, nullptr);
    ReceivedFrame frame;
    // The controls below are to meet a stream that is already playing.
    ASSERT_TRUE(receiver->ReadFrame(&frame, kWait));
    struct Step {
        const char* verb;
        const char* extra;
        bool paused;
        double scale;
    };
    // Each row gives the state expected after its verb, and the steps build on one another: PAUSE
    // names no scale and so keeps the 16.0 of the step before, while RESUME sets it back to 1.0.
    const Step steps[] = {
        {"SPEED", "Scale: 16.000000\r\nRange: npt=now-\r\n", false, 16.0},
        {"PAUSE", "", true, 16.0},
        {"RESUME", "Scale: 1.0\r\n", false, 1.0},
        {"SLOW", "Scale: 0.500000\r\nRange: npt=now-\r\n", false, 0.5},
    };
    // Counted up before each use, so the steps carry 11 to 14 and a recorded request can be
    // matched to its own step.
    int cseq = 10;
    for (const Step& step : steps) {
        const SofiaTestClient::Answer control = client_->Info(Rtsp(step.verb, ++cseq, step.extra));
        EXPECT_EQ(control.status, 200) << step.verb;
        EXPECT_EQ(control.body,
                  "RTSP/1.0 200 OK\r\nCSeq: " + std::to_string(cseq) + "\r\nSession: 1\r\n")
            << step.verb;
        const bool paused = step.paused;
        const double scale = step.scale;
        // Comparing doubles with == is exact here, as 16, 1 and 0.5 have exact binary forms.
        EXPECT_TRUE(platform_->WaitForStreams(
            [paused, scale](const std::vector<StreamInfo>& streams) {
                return streams.size() == 1 && streams[0].paused == paused &&
                       streams[0].scale == scale;
            },
            kWait))
            << step.verb;
        const std::string verb = step.verb;
        EXPECT_TRUE(platform_->WaitForRequest(
            [&verb, cseq](const ReceivedRequest& r) {
                return r.method == "INFO" && r.root == "MANSRTSP" && r.cmdType == verb &&
                       r.sn == cseq && r.status == 200;
            },
            kWait))
            << step.verb;
    }
}

TEST_F(PlatformPlayback, TellsTheEndOfTheFileInsideTheCall) {
    StartPlatform();  // as fast as the receiver takes it
    client_ = Client("udp");
    const SofiaTestClient::Answer answer = client_->Invite(kCamera, Offer("Download", false));
    ASSERT_EQ(answer.status, 200);
    auto receiver =
        MediaReceiver::Open(false, MediaPortOf(answer.body), MediaReceiver::Hello(kSsrc));
    ASSERT_NE(receiver, nullptr);
    // The receiver reads nothing in the meantime. Over UDP that does not hold the sender up: what
    // no longer fits in the receive buffer is dropped, and the platform still gets to its end.
    ASSERT_TRUE(client_->WaitForIncoming(1, kWait));
    const std::string notice = client_->IncomingRequests()[0].body;
    ManscdpHeader header;
    ASSERT_TRUE(ReadManscdpHeader(notice, &header));
    EXPECT_EQ(header.root, "Notify");
    EXPECT_EQ(header.cmdType, "MediaStatus");
    EXPECT_EQ(header.deviceId, kCamera);
    EXPECT_EQ(ManscdpChildText(notice, "NotifyType"), "0");
    const auto streams = platform_->Streams();
    // The stream stays listed after its last frame, marked as ended, because the call itself is
    // still open.
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_TRUE(streams[0].ended);
    // Four seconds at 25 frames a second.
    EXPECT_EQ(streams[0].framesSent, 100u);
}

// Mended: a playback of an hour's recording played its four seconds once and ended.
TEST_F(PlatformPlayback, APlaybackLastsTheSpanItsOfferNamesWithRisingStampsAndSeeksIntoIt) {
    // With this option the length comes from the offer's t= line: 20 s at 25 frames a second is
    // 500 frames, five times the 100 of the pattern.
    PlatformOptions options = DefaultOptions();
    options.playbackSpansOffer = true;
    StartPlatform(options);  // as fast as the receiver takes it
    client_ = Client("tcp");
    const SofiaTestClient::Answer answer =
        client_->Invite(kCamera, Offer("Playback", true, 1367884800, 1367884800 + 20));
    ASSERT_EQ(answer.status, 200);
    auto receiver = MediaReceiver::Open(true, MediaPortOf(answer.body), MediaReceiver::Hello(kSsrc));
    ASSERT_NE(receiver, nullptr);
    ASSERT_TRUE(client_->WaitForIncoming(1, kWait)) << "the end of the twenty seconds";
    EXPECT_EQ(ManscdpChildText(client_->IncomingRequests()[0].body, "CmdType"), "MediaStatus");
    const auto streams = platform_->Streams();
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(streams[0].framesSent, 500u) << "five rounds of the pattern";
    // The stamps start at 0, so the 500th frame carries 499 * 3600 = 1796400. Had the clock
    // started over with each round, it would be 99 * 3600.
    EXPECT_EQ(streams[0].lastTimestamp, 499u * 3600);
    EXPECT_EQ(client_->Bye().status, 200);

    // A seek 13 s into it lands in the fourth round.
    const SofiaTestClient::Answer again =
        client_->Invite(kCamera, Offer("Playback", true, 1367884800, 1367884800 + 20));
    ASSERT_EQ(again.status, 200);
    // Sent before the receiver connects, so that this unpaced stream cannot run past the target
    // before the seek arrives.
    ASSERT_EQ(client_->Info(Rtsp("PAUSE", 2)).status, 200);
    // Read from the answer instead of assumed, as the platform chooses the SSRC of a call.
    const auto ssrc = static_cast<uint32_t>(std::stoul(SdpLine(again.body, "y=")));
    auto second = MediaReceiver::Open(true, MediaPortOf(again.body), MediaReceiver::Hello(ssrc));
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(client_->Info(Rtsp("PLAY", 3, "Scale: 1.000000\r\nRange: npt=13-\r\n")).status, 200);
    ReceivedFrame frame;
    ASSERT_TRUE(second->ReadFrame(&frame, kWait));
    // Thirteen seconds are three rounds of four plus one second, and the stamp counts from the
    // start of the playback: 13 * 90000 = 1170000, not the 90000 of a position within the round.
    // One frame before that and up to a second after it are allowed.
    EXPECT_GE(frame.timestamp, 13u * 90000 - 3600);
    EXPECT_LT(frame.timestamp, 14u * 90000);
}

// A download that names the bytes its partial file holds gets the rest of the program stream
// from that byte on, the frame it falls in cut there.
TEST_F(PlatformPlayback, ContinuesADownloadFromTheByteItsOfferNames) {
    std::string error;
    const auto pattern = PsFile::Load(KV_TEST_PLATFORM_DATA "/pattern.ps", &error);
    ASSERT_NE(pattern, nullptr) << error;
    // The frames joined in order are the bytes a complete download would bring.
    std::vector<uint8_t> whole;
    for (const PsFrame& frame : pattern->Frames())
        whole.insert(whole.end(), frame.data.begin(), frame.data.end());
    // Lies 100 bytes into the second frame, so the first is left out as a whole and the second
    // arrives without its beginning.
    const int64_t start = static_cast<int64_t>(pattern->Frames()[0].data.size()) + 100;
    StartPlatform();
    client_ = Client("tcp");
    const SofiaTestClient::Answer answer = client_->Invite(
        kCamera, Offer("Download", true) + "l=" + std::to_string(start) + "\r\n");
    ASSERT_EQ(answer.status, 200);
    auto receiver =
        MediaReceiver::Open(true, MediaPortOf(answer.body), MediaReceiver::Hello(kSsrc));
    ASSERT_NE(receiver, nullptr);
    std::vector<uint8_t> received;
    ReceivedFrame frame;
    // The size is tested first, so once all bytes are in, no further read has to run into its
    // timeout.
    while (received.size() < whole.size() - static_cast<size_t>(start) &&
           receiver->ReadFrame(&frame, kWait)) {
        received.insert(received.end(), frame.data.begin(), frame.data.end());
    }
    // Compared inside EXPECT_TRUE, so that a mismatch prints the two sizes and not both byte
    // vectors.
    EXPECT_TRUE(received == std::vector<uint8_t>(whole.begin() + start, whole.end()))
        << received.size() << " of " << whole.size() - static_cast<size_t>(start);
    ASSERT_TRUE(platform_->WaitForStreams(
        [](const std::vector<StreamInfo>& s) { return s.size() == 1 && s[0].ended; }, kWait));
    // The frame that was cut counts as sent; just the first one is missing from the number.
    EXPECT_EQ(platform_->Streams()[0].framesSent, pattern->Frames().size() - 1);
}

class PlatformCalls : public PlatformFixture {};

TEST_F(PlatformCalls, RefusesOnDemandWithTheReturnValueInTheSdp) {
    StartPlatform();
    client_ = Client();
    // Has to be set before the INVITE it is to act on. The refusal then shows twice, as the SIP
    // status and as the number in the SDP.
    platform_->RefuseInvites(421, -1312);
    const SofiaTestClient::Answer answer = client_->Invite(kCamera, Offer("Play", true));
    EXPECT_EQ(answer.status, 421);
    EXPECT_EQ(SdpLine(answer.body, "a=ReturnValue:"), "-1312");
    EXPECT_TRUE(platform_->Streams().empty());
}

TEST_F(PlatformCalls, ClosesAConnectionWhoseHelloNamesNoStream) {
    StartPlatform();
    client_ = Client();
    ASSERT_EQ(client_->Invite(kCamera, Offer("Play", true)).status, 200);
    // No call here has SSRC 7. Open still succeeds, because connecting and sending are over before
    // the platform has judged the hello.
    auto stranger = MediaReceiver::Open(true, platform_->MediaPort(), MediaReceiver::Hello(7));
    ASSERT_NE(stranger, nullptr);
    EXPECT_TRUE(stranger->WaitForClose(kWait));
    // The call that was set up stays and is still without a connection: the stranger was not
    // attached to it.
    EXPECT_TRUE(platform_->WaitForStreams(
        [](const std::vector<StreamInfo>& s) {
            return IsStream(s, [](const StreamInfo& i) { return !i.connected; });
        },
        kWait));
}

TEST_F(PlatformCalls, GivesEachRunningCallItsOwnSsrc) {
    StartPlatform();
    client_ = Client();
    auto second = Client("tcp");
    // Both offers ask for the same SSRC, and this call is still running when the second one comes,
    // so the platform has to pick another for that.
    const SofiaTestClient::Answer first = client_->Invite(kCamera, Offer("Play", false));
    const SofiaTestClient::Answer other = second->Invite(kCamera, Offer("Play", true));
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(other.status, 200);
    EXPECT_EQ(SdpLine(first.body, "y="), std::to_string(kSsrc)) << "the offered SSRC when free";
    EXPECT_NE(SdpLine(other.body, "y="), SdpLine(first.body, "y="));
    EXPECT_EQ(platform_->Streams().size(), 2u);
    second.reset();
}

TEST_F(PlatformCalls, RefusesOffersItCannotServe) {
    StartPlatform();
    client_ = Client();
    // The two refusals differ: an offer without an s= line gets 400, while one that names its
    // session but has no m= line gets 488.
    EXPECT_EQ(client_->Invite(kCamera, "v=0\r\nc=IN IP4 127.0.0.1\r\n").status, 400)
        << "no session";
    EXPECT_EQ(client_->Invite(kCamera, "v=0\r\ns=Play\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n").status,
              488)
        << "no media line";
    EXPECT_TRUE(platform_->Streams().empty());
}

TEST_F(PlatformCalls, AnswersATalkbackOfferWithAnAudioLine) {
    StartPlatform();
    client_ = Client();
    // Voice runs both ways in a talkback, so the answer must carry an audio line marked sendrecv.
    const auto answer = client_->Invite(kCamera,
                                        "v=0\r\ns=VoiceTalkback\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
                                        "m=audio 6002 RTP/AVP 8\r\n");
    ASSERT_EQ(answer.status, 200);
    EXPECT_NE(answer.body.find("m=audio "), std::string::npos) << answer.body;
    EXPECT_NE(answer.body.find("a=sendrecv"), std::string::npos) << answer.body;
    EXPECT_EQ(platform_->Streams().size(), 1u);
}

namespace platform_talkback_test {

std::string TalkbackOffer(bool tcp) {
    return std::string("v=0\r\ns=VoiceTalkback\r\nu=") + kCamera +
           ":0\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\nm=audio 6002 " + (tcp ? "TCP" : "RTP/AVP") +
           " 96\r\ny=0100000001\r\n";
}

// A voice packet as the client's transport sends it: version 2 with one extension word.
std::vector<uint8_t> VoicePacket(uint32_t ssrc, uint8_t fill) {
    // The first 20 bytes are the 12 of the fixed RTP header, 4 of the extension header and its
    // single 4-byte word; 80 bytes of voice follow. Sequence number and timestamp are the same in
    // all packets made here, so the tests tell them apart by their fill byte.
    std::vector<uint8_t> packet(20 + 80, fill);
    const uint8_t header[20] = {0x90, 0x80 | 96, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 80};
    std::copy(header, header + 20, packet.begin());
    // Writes the SSRC with its highest byte first, at offsets 8 to 11: 100000001 becomes 05 F5 E1
    // 01.
    for (int i = 0; i < 4; ++i) packet[8 + i] = static_cast<uint8_t>(ssrc >> (24 - 8 * i));
    return packet;
}

// Takes the parameter and Tcp() from PlatformCall but runs as a suite of its own, which is why it
// needs its own INSTANTIATE_TEST_SUITE_P below.
class PlatformTalkback : public PlatformCall {};

// The platform talks back with coded tone frames and keeps what the talker says.
TEST_P(PlatformTalkback, SendsCodedToneFramesAndKeepsTheTalkersVoice) {
    StartPlatform();
    client_ = Client(GetParam());
    const SofiaTestClient::Answer answer = client_->Invite(kCamera, TalkbackOffer(Tcp()));
    ASSERT_EQ(answer.status, 200);
    // MediaPortOf looks for a video line and would give 0 here.
    const int port = std::atoi(SdpLine(answer.body, "m=audio ").c_str());
    auto talker = MediaReceiver::Open(Tcp(), port, MediaReceiver::Hello(kSsrc));
    ASSERT_NE(talker, nullptr);
    // Tone that arrives also proves that the platform has tied this socket to the call before any
    // voice is sent to it.
    for (int i = 0; i < 3; ++i) {
        RtpView packet;
        ASSERT_TRUE(talker->ReadPacket(&packet, kWait)) << "frame " << i;
        EXPECT_EQ(packet.payloadType, 96);
        EXPECT_EQ(packet.ssrc, kSsrc);
        EXPECT_EQ(packet.payload.size(), 80u) << "one coded 40 ms block a packet";
        EXPECT_TRUE(packet.marker);
    }
    // Over UDP the SSRC names the call, so another SSRC's packet is not kept; a TCP connection
    // belongs to its call whatever the packets say.
    const std::vector<uint8_t> fills = Tcp() ? std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44}
                                             : std::vector<uint8_t>{0x11, 0x22, 0x44};
    // The packet with the other SSRC goes out before the last one. By the time the last is
    // counted, the odd one has normally been dealt with too, so a wrongly kept packet would show
    // in the number and the data.
    for (const auto& [ssrc, fill] : {std::pair<uint32_t, uint8_t>{kSsrc, 0x11},
                                     {kSsrc, 0x22},
                                     {kSsrc + 1, 0x33},
                                     {kSsrc, 0x44}}) {
        ASSERT_TRUE(talker->SendPacket(VoicePacket(ssrc, fill)));
    }
    const std::size_t count = fills.size();
    // Waits for at least the count, so that a surplus also ends the wait and is then caught by the
    // exact comparison below.
    ASSERT_TRUE(platform_->WaitForStreams(
        [count](const std::vector<StreamInfo>& streams) {
            return streams.size() == 1 && streams[0].voicePackets >= count;
        },
        kWait));
    const StreamInfo stream = platform_->Streams().front();
    EXPECT_TRUE(stream.talkback);
    EXPECT_EQ(stream.voicePackets, count);
    EXPECT_EQ(stream.voicePayloadType, 96);
    // The kept voice is the payload without the 20 header bytes: 3 * 80 = 240 bytes over UDP and 4
    // * 80 = 320 over TCP.
    std::vector<uint8_t> expected;
    for (uint8_t fill : fills) expected.insert(expected.end(), 80, fill);
    EXPECT_EQ(stream.voiceData, expected);
}

INSTANTIATE_TEST_SUITE_P(Transports, PlatformTalkback, ::testing::Values("udp", "tcp"));

// A talker's first voice may share the hello's segment of the connection.
TEST_F(PlatformCalls, KeepsTcpVoiceThatArrivesTogetherWithTheHello) {
    StartPlatform();
    client_ = Client("tcp");
    const SofiaTestClient::Answer answer = client_->Invite(kCamera, TalkbackOffer(true));
    ASSERT_EQ(answer.status, 200);
    const int port = std::atoi(SdpLine(answer.body, "m=audio ").c_str());
    const std::vector<uint8_t> packet = VoicePacket(kSsrc, 0x55);
    // Builds hello, length and packet as one string and passes it to Open as the hello, so a
    // single send carries it all. The packet has 100 bytes, so its length goes out as 0x00 0x64;
    // the zero bytes do no harm, since the string keeps its own size.
    std::string bytes = MediaReceiver::Hello(kSsrc);
    bytes += static_cast<char>(packet.size() >> 8);
    bytes += static_cast<char>(packet.size() & 0xFF);
    bytes.append(packet.begin(), packet.end());
    auto talker = MediaReceiver::Open(true, port, bytes);
    ASSERT_NE(talker, nullptr);
    ASSERT_TRUE(platform_->WaitForStreams(
        [](const std::vector<StreamInfo>& streams) {
            return streams.size() == 1 && streams[0].voicePackets >= 1;
        },
        kWait));
    EXPECT_EQ(platform_->Streams().front().voiceData, std::vector<uint8_t>(80, 0x55));
}

// The client's hole punch travels as RTP under the SSRC of its shared session, which may be a
// talkback call's: it announces the sender and is no voice of that call.
TEST_F(PlatformCalls, AHolePunchUnderATalkbackCallsSsrcIsNoVoice) {
    StartPlatform();
    client_ = Client("udp");
    const SofiaTestClient::Answer answer = client_->Invite(kCamera, TalkbackOffer(false));
    ASSERT_EQ(answer.status, 200);
    const int port = std::atoi(SdpLine(answer.body, "m=audio ").c_str());
    auto talker = MediaReceiver::Open(false, port, MediaReceiver::Hello(kSsrc));
    ASSERT_NE(talker, nullptr);
    RtpView tone;
    // The tone shows that the hello has been taken in, so the hole punch below meets a call that
    // already knows its talker.
    ASSERT_TRUE(talker->ReadPacket(&tone, kWait));
    std::vector<uint8_t> holePunch = VoicePacket(kSsrc, 0);
    // Leaves a payload of 60 bytes that starts with 1 and is zero after that, where a voice packet
    // has 80.
    holePunch.resize(20 + 60);
    holePunch[20] = 1;
    ASSERT_TRUE(talker->SendPacket(holePunch));
    // Real voice is sent last to give the wait something to end on. A count of 1 and data of 0x66
    // alone then show that the hole punch was passed over.
    ASSERT_TRUE(talker->SendPacket(VoicePacket(kSsrc, 0x66)));
    ASSERT_TRUE(platform_->WaitForStreams(
        [](const std::vector<StreamInfo>& streams) {
            return streams.size() == 1 && streams[0].voicePackets >= 1;
        },
        kWait));
    const StreamInfo stream = platform_->Streams().front();
    EXPECT_EQ(stream.voicePackets, 1u);
    EXPECT_EQ(stream.voiceData, std::vector<uint8_t>(80, 0x66));
}

}  // namespace platform_talkback_test

// A stream lock inside a live call is taken (200) and confirmed by a ResponseStatus of its SN
// in the same call, with the status a test chose.
TEST_F(PlatformCalls, AnswersAStreamLockInsideALiveCall) {
    StartPlatform();
    client_ = Client("udp");
    ASSERT_EQ(client_->Invite(kCamera, Offer("Play", false)).status, 200);
    const std::string lock =
        "<?xml version=\"1.0\"?><Query><CmdType>LockStream</CmdType><SN>17</SN>"
        "<DeviceID>" + std::string(kCamera) + "</DeviceID><Handle>1</Handle><Enable>1</Enable></Query>";
    // Set before the lock is sent. The INFO itself still gets 200, and the chosen status comes
    // later in a request of the platform's own.
    platform_->SetLockStatus(-1354);
    EXPECT_EQ(client_->Info(lock).status, 200);
    ASSERT_TRUE(client_->WaitForIncoming(1, kWait));
    const std::string answer = client_->IncomingRequests()[0].body;
    ManscdpHeader header;
    ASSERT_TRUE(ReadManscdpHeader(answer, &header));
    EXPECT_EQ(header.root, "Response");
    EXPECT_EQ(header.cmdType, "ResponseStatus");
    EXPECT_EQ(header.sn, 17);
    EXPECT_EQ(ManscdpChildText(answer, "Status"), "-1354");
    EXPECT_FALSE(ManscdpChildText(answer, "Info").empty());
    // Matches method, type and SN together, so the platform must have recorded this very lock
    // exactly once.
    EXPECT_EQ(platform_->CountRequests([](const ReceivedRequest& r) {
                  return r.method == "INFO" && r.cmdType == "LockStream" && r.sn == 17;
              }),
              1u);
}

TEST_F(PlatformCalls, AnswersAnEmergencyRequestByItsSn) {
    StartPlatform();
    client_ = Client("udp");
    // No call is set up in this test: the request goes out as a MESSAGE and the answer comes back
    // outside any call, so the SN is what links the two.
    platform_->SetEmergencyStatus(1);
    // The device is not kCamera, so finding its ID in the answer shows that it was taken from the
    // request.
    const std::string request =
        "<?xml version=\"1.0\"?><Query><CmdType>EmergencyRequest</CmdType><SN>23</SN>"
        "<DeviceID>34020000001320000001</DeviceID><Seconds>3600</Seconds><Enable>1</Enable>"
        "</Query>";
    EXPECT_EQ(client_->SendMessage(request).status, 200);
    ASSERT_TRUE(client_->WaitForIncoming(1, kWait));
    const std::string answer = client_->IncomingRequests()[0].body;
    ManscdpHeader header;
    ASSERT_TRUE(ReadManscdpHeader(answer, &header));
    EXPECT_EQ(header.root, "Response");
    EXPECT_EQ(header.cmdType, "EmergencyResponse");
    EXPECT_EQ(header.sn, 23);
    EXPECT_EQ(header.deviceId, "34020000001320000001");
    EXPECT_EQ(ManscdpChildText(answer, "Status"), "1");
}
