/*
 * Checks the three text formats of a media session: the hello a receiver sends to the media
 * server, the SDP offer with its answer, and the RTSP-like playback controls. Each test feeds
 * literal text to a parser and compares the fields, including input that must be refused. The SDP
 * test goes both ways, building the answer from the offer it has just parsed.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Testing/Platform/MansRtspRequest.h"
#include "Testing/Platform/MediaServer.h"
#include "Testing/Platform/SdpText.h"

using namespace kvtest;

TEST(MediaServerHello, ReadsTheSsrcTheReceiverNamesAndWhereTheBytesBehindItStart) {
    struct Case {
        std::string bytes;
        int ssrc;
        std::size_t helloEnd;  // left as it was when no hello is read
    };
    // The end is counted from the start of the buffer: 11 bytes of tag, 3 slashes, 5 digits and 3
    // slashes give 22, and two leading bytes shift the second case in the same way. A number
    // without closing slashes, no number or too few slashes before it gives 0. So does a NUL ahead
    // of the tag; that case passes its length because a plain literal would end at the NUL.
    const Case cases[] = {
        {"{SSRC:NOVU}///12345///", 12345, 22},
        {"xx{SSRC:NOVU}///42///yy", 42, 21},
        {"{SSRC:NOVU}///-7///", -7, 19},
        {"{SSRC:NOVU}///7///a///b", 7, 18},
        {"{SSRC:NOVU}///42", 0, 99},
        {"{SSRC:NOVU}///", 0, 99},
        {"{SSRC:NOVU}//42///", 0, 99},
        {std::string("ab\0{SSRC:NOVU}///42///", 23), 0, 99},
        {"", 0, 99},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(MediaServer::ParseHello(test.bytes.data(), test.bytes.size()), test.ssrc)
            << test.bytes;
        // 99 matches none of the real ends, so finding it afterwards shows that the parser did not
        // write.
        std::size_t helloEnd = 99;
        MediaServer::ParseHello(test.bytes.data(), test.bytes.size(), &helloEnd);
        EXPECT_EQ(helloEnd, test.helloEnd) << test.bytes;
    }
}

TEST(SdpText, ReadsTheClientsOfferAndAnswersWithTheMediaServer) {
    const std::string offer =
        "v=0\r\no=novu 0 0 IN IP4 192.168.1.20\r\ns=Playback\r\nu=34020000001310000001:3\r\n"
        "c=IN IP4 192.168.1.20\r\nt=1367884800 1367888400\r\na=IsManualPlay:0\r\n"
        "a=ClinetUserLevel:100\r\na=ClinetUserSessionID:0\r\na=ReturnValue:0\r\n"
        "a=RtspURL:Unknown\r\na=RtmpURL:Unknown\r\nm=video 6000 TCP 96 98\r\na=recvonly\r\n"
        "a=rtpmap:96:PS/9000\r\na=rtpmap:98:H264/"
        "9000\r\ny=0100000001\r\nf=\r\nd=false\r\nl=1000\r\n";
    SdpOffer read;
    ASSERT_TRUE(SdpText::ParseOffer(offer, &read));
    EXPECT_EQ(read.sessionName, "Playback");
    EXPECT_EQ(read.deviceId, "34020000001310000001");
    EXPECT_EQ(read.uriParameter, 3);
    EXPECT_EQ(read.connectionIp, "192.168.1.20");
    EXPECT_EQ(read.start, 1367884800);
    EXPECT_EQ(read.stop, 1367888400);
    EXPECT_EQ(read.videoPort, 6000);
    EXPECT_TRUE(read.IsTcp());
    EXPECT_EQ(read.payloadTypes, (std::vector<int>{96, 98}));
    // The offer's ssrc stays text and keeps its leading zero, while the answer below takes a
    // number.
    EXPECT_EQ(read.ssrc, "0100000001");
    EXPECT_EQ(read.length, 1000);

    SdpAnswer answer;
    answer.platformId = "34020000002000000001";
    answer.mediaIp = "127.0.0.1";
    answer.mediaPort = 40000;
    answer.ssrc = 100000001;
    answer.returnValue = -1312;
    std::istringstream lines(SdpText::BuildAnswer(read, answer));
    std::vector<std::string> attributes;
    std::string line;
    std::string media;
    while (std::getline(lines, line)) {
        ASSERT_FALSE(line.empty());
        // getline splits at the line feed, so the carriage return must still be there; this checks
        // that each line ends in CRLF.
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        if (line.compare(0, 2, "m=") == 0) {
            media = line;
        } else if (line.compare(0, 2, "a=") == 0 && media.empty()) {
            attributes.push_back(line);
        }
    }
    // The client reads the session attributes by position: ReturnValue is the fourth.
    ASSERT_EQ(attributes.size(), 6u);
    EXPECT_EQ(attributes[3], "a=ReturnValue:-1312");
    // The offer listed 96 and 98; the answer names 96 alone.
    EXPECT_EQ(media, "m=video 40000 TCP 96");
    SdpOffer empty;
    EXPECT_FALSE(SdpText::ParseOffer("v=0\r\n", &empty)) << "no session name";
}

TEST(MansRtspRequest, ReadsTheControlsOfAPlayback) {
    struct Case {
        std::string text;
        std::string method;
        bool hasScale;
        double scale;
        bool hasPosition;
        double position;
    };
    // "npt=now-" gives no position, whereas "npt=10-" gives 10. Without a Scale header the scale
    // reads 1.0, the same as an explicit 1.0, so hasScale alone tells the two apart.
    const Case cases[] = {
        {"PLAY RTSP/1.0\r\nCSeq: 5\r\nScale: 2.000000\r\nSession: 9\r\nRange: npt=now-\r\n", "PLAY",
         true, 2.0, false, 0},
        {"PLAY RTSP/1.0\r\nCSeq: 6\r\nSession: 9\r\nRange: npt=10-\r\n", "PLAY", false, 1.0, true,
         10},
        {"PAUSE RTSP/1.0\r\nCSeq: 7\r\nSession: 9\r\n", "PAUSE", false, 1.0, false, 0},
        {"RESUME RTSP/1.0\r\nCSeq: 8\r\nScale: 1.0\r\nSession: 9\r\n", "RESUME", true, 1.0, false,
         0},
    };
    for (const Case& test : cases) {
        MansRtspRequest request;
        ASSERT_TRUE(MansRtspRequest::Parse(test.text, &request)) << test.text;
        EXPECT_EQ(request.method, test.method);
        EXPECT_EQ(request.session, "9");
        EXPECT_EQ(request.hasScale, test.hasScale) << test.text;
        EXPECT_DOUBLE_EQ(request.scale, test.scale) << test.text;
        EXPECT_EQ(request.hasPosition, test.hasPosition) << test.text;
        EXPECT_DOUBLE_EQ(request.position, test.position) << test.text;
    }
    MansRtspRequest request;
    ASSERT_TRUE(MansRtspRequest::Parse(cases[2].text, &request));
    // The answer repeats the CSeq and Session of the request, here those of the PAUSE case.
    EXPECT_EQ(request.AnswerText(), "RTSP/1.0 200 OK\r\nCSeq: 7\r\nSession: 9\r\n");
    EXPECT_FALSE(MansRtspRequest::Parse("", &request));
    EXPECT_FALSE(MansRtspRequest::Parse("<?xml version=\"1.0\"?><Notify/>", &request));
}
