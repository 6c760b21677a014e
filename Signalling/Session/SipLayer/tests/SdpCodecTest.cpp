/*
 * Checks the codec between media records and the platform's own flavour of SDP, with its extra y=,
 * f=, d= and l= lines. Writing is compared with full texts, and is also given to sofia-sip as an
 * independent reader. Reading goes through Parse, which starts from a record full of marker values
 * so that untouched fields stand out. Further tests send a written text back through the reader,
 * vary line ends and limits, and make sure a refused write leaves its output as it was.
 */
#include <gtest/gtest.h>
#include <sofia-sip/sdp.h>
#include <sofia-sip/su_alloc.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Common/Domain/CopyText.h"
#include "Signalling/Session/SipLayer/SdpCodec.h"

namespace {

// The base record that most writing tests start from and then alter. The payloads are deliberately
// not in ascending order, so the expected 96 98 97 shows that the record's order is kept.
KvDOMAIN::MediaInfo LiveVideo() {
    KvDOMAIN::MediaInfo info;
    CopyText(info.ConnectionAddress, "192.168.1.10");
    info.VideoPresent = true;
    info.VideoTransport = 3;
    info.VideoPort = 6000;
    // Says how many entries of VideoPayloads are valid and has to match the entries set below.
    info.VideoPayloadCount = 3;
    info.VideoPayloads[0] = 96;
    info.VideoPayloads[1] = 98;
    info.VideoPayloads[2] = 97;
    CopyText(info.Ssrc, "0100000001");
    return info;
}

const char kHead[] =
    "v=0\r\n"
    "o=novu 0 0 IN IP4 192.168.1.10\r\n";
// What a record with untouched fields gives: level 100 and "Unknown" for both URLs. These lines
// stand between t= and the first m=, and their order matters because the reader takes them by
// place.
const char kAttributes[] =
    "c=IN IP4 192.168.1.10\r\n"
    "t=0 0\r\n"
    "a=IsManualPlay:0\r\n"
    "a=ClinetUserLevel:100\r\n"
    "a=ClinetUserSessionID:0\r\n"
    "a=ReturnValue:0\r\n"
    "a=RtspURL:Unknown\r\n"
    "a=RtmpURL:Unknown\r\n";

// The address from the record appears twice, in o= and in c=. Transport 3 becomes RTP/AVP, each
// payload gets its rtpmap line in list order, and y= carries the SSRC.
TEST(SdpCodecTest, WritesTheLiveCallOfThePlatform) {
    std::string out;
    ASSERT_EQ(BuildSdp("34020000001320000001", LiveVideo(), kSdpPlay, kSdpRecvOnly, 0, 0, &out), 0);
    EXPECT_EQ(out, std::string(kHead) + "s=Play\r\nu=34020000001320000001:1\r\n" + kAttributes +
                       "m=video 6000 RTP/AVP 96 98 97\r\n"
                       "a=recvonly\r\n"
                       "a=rtpmap:96:PS/9000\r\n"
                       "a=rtpmap:98:H264/9000\r\n"
                       "a=rtpmap:97:MPEG4/9000\r\n"
                       "y=0100000001\r\n"
                       "f=\r\n"
                       "d=false\r\n");
}

// A null resource leaves out the whole u= line. Transport 2 becomes "TCP", and payload 3, for
// which no encoding is known here, is written as "Unknown" without a clock rate.
TEST(SdpCodecTest, WritesAnswersAndTalkbackWithoutResourceAndWithTheirMedia) {
    KvDOMAIN::MediaInfo info;
    CopyText(info.ConnectionAddress, "10.0.0.2");
    info.AudioPresent = true;
    info.AudioTransport = 2;
    info.AudioPort = 7000;
    info.AudioPayloadCount = 2;
    info.AudioPayloads[0] = 8;
    info.AudioPayloads[1] = 3;
    info.PicturePresent = true;  // port -1: no picture line
    info.FlagD = true;
    info.IsManualPlay = true;
    info.ClinetUserSessionID = 7;
    info.ReturnValue = -3;
    CopyText(info.RtspURL, "rtsp://10.0.0.2/live");
    CopyText(info.MediaFormat, "v/2/4///a///");
    std::string out;
    ASSERT_EQ(BuildSdp(nullptr, info, kSdpVoiceTalkback, kSdpSendOnly, 0, 0, &out), 0);
    EXPECT_EQ(out,
              "v=0\r\no=novu 0 0 IN IP4 10.0.0.2\r\ns=VoiceTalkback\r\nc=IN IP4 10.0.0.2\r\n"
              "t=0 0\r\na=IsManualPlay:1\r\na=ClinetUserLevel:100\r\na=ClinetUserSessionID:7\r\n"
              "a=ReturnValue:-3\r\na=RtspURL:rtsp://10.0.0.2/live\r\na=RtmpURL:Unknown\r\n"
              "m=audio 7000 TCP 8 3\r\na=sendonly\r\na=rtpmap:8:PCMA/8000\r\n"
              "a=rtpmap:3:Unknown\r\ny=\r\nf=v/2/4///a///\r\nd=true\r\n");
}

// The first argument is the number behind the colon in u=, here 3, and the times go into t=.
TEST(SdpCodecTest, WritesPlaybackWithTimesResourceNumberAndLength) {
    KvDOMAIN::MediaInfo info = LiveVideo();
    info.PicturePresent = true;
    info.PicturePort = 9000;  // never written with times
    std::string out;
    // The length follows the output pointer as the last argument. The value of twelve digits does
    // not fit 32 bits, so it would come out altered if it were narrowed on the way to l=.
    ASSERT_EQ(BuildSdpWithTime(3, "34020000001320000001", info, kSdpDownload, 9, 1546300800,
                               1546304400, &out, 123456789012LL),
              0);
    EXPECT_NE(out.find("s=Download\r\nu=34020000001320000001:3\r\n"), std::string::npos);
    EXPECT_NE(out.find("t=1546300800 1546304400\r\n"), std::string::npos);
    EXPECT_EQ(out.find("a=recvonly"), std::string::npos);  // direction 9 writes none
    EXPECT_EQ(out.find("picture"), std::string::npos);
    const std::string tail = "d=false\r\nl=123456789012\r\n";
    ASSERT_GT(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
    // A length of 0 means there is none, and the l= line is left out.
    ASSERT_EQ(BuildSdpWithTime(3, "x", info, kSdpPlayback, 0, 1, 2, &out, 0), 0);
    EXPECT_EQ(out.find("l="), std::string::npos);
}

// Numbers on both sides of the valid range are refused. kSdpPicSubscribe is refused by the form
// with times.
TEST(SdpCodecTest, RefusesUnknownKinds) {
    std::string out = "unchanged";
    EXPECT_EQ(BuildSdp("x", LiveVideo(), 5, 0, 0, 0, &out), -1);
    EXPECT_EQ(BuildSdp("x", LiveVideo(), -1, 0, 0, 0, &out), -1);
    EXPECT_EQ(BuildSdpWithTime(1, "x", LiveVideo(), kSdpPicSubscribe, 0, 0, 0, &out, 0), -1);
    EXPECT_EQ(out, "unchanged");
}

// sofia-sip reads what we write. The one line sofia's grammar refuses is the platform's own
// rtpmap form on RTP media ("a=rtpmap:96:PS/9000", a colon where RFC 4566 has a blank, and
// no clock rate for some encodings), which the platform's peers expect as it is; sofia skips
// rtpmap on TCP media, so such a text is read whole.
class SofiaSdp {
public:
    // The parser is built from home_, which works because members are initialised in the order
    // they are declared; home_ must stay declared before parser_.
    explicit SofiaSdp(const std::string& text)
        : home_(static_cast<su_home_t*>(su_home_new(sizeof(su_home_t)))),
          parser_(
              sdp_parse(home_, text.c_str(), static_cast<issize_t>(text.size()), sdp_f_strict)) {}
    // The parser was allocated from the home, so it is freed before the home is given up.
    ~SofiaSdp() {
        sdp_parser_free(parser_);
        su_home_unref(home_);
    }
    // Null when the text was accepted, otherwise sofia's message.
    const char* Error() const { return sdp_parsing_error(parser_); }
    // Points into the parser's memory, so it must not be used after this object is gone.
    sdp_session_t* Session() const { return sdp_session(parser_); }

private:
    su_home_t* home_;
    sdp_parser_t* parser_;
};

// Copies a text line by line without its rtpmap lines. Every line, the last one included, has to
// end in CR LF: the search result is advanced by two without being checked.
std::string WithoutRtpmaps(const std::string& text) {
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find("\r\n", pos) + 2;
        // Nine is the length of "a=rtpmap:", so this compares the start of the line only.
        if (text.compare(pos, 9, "a=rtpmap:") != 0) out.append(text, pos, end - pos);
        pos = end;
    }
    return out;
}

TEST(SdpCodecTest, IndependentReaderAcceptsWhatWeWrite) {
    KvDOMAIN::MediaInfo tcp = LiveVideo();
    // Both media use TCP, so sofia skips the rtpmap lines and the whole text can be read in one
    // piece.
    tcp.VideoTransport = 2;
    tcp.AudioPresent = true;
    tcp.AudioTransport = 2;
    tcp.AudioPort = 6002;
    tcp.AudioPayloadCount = 1;
    tcp.AudioPayloads[0] = 9;
    std::string out;
    ASSERT_EQ(BuildSdpWithTime(1, "34020000001320000001", tcp, kSdpPlayback, 0, 10, 20, &out, 99),
              0);
    SofiaSdp whole(out);
    ASSERT_EQ(whole.Error(), nullptr) << whole.Error() << "\n" << out;
    sdp_session_t* s = whole.Session();
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->sdp_subject, "Playback");
    ASSERT_NE(s->sdp_media, nullptr);
    EXPECT_EQ(s->sdp_media->m_type, sdp_media_video);
    EXPECT_EQ(s->sdp_media->m_port, 6000u);
    EXPECT_STREQ(s->sdp_media->m_proto_name, "TCP");
    ASSERT_NE(s->sdp_media->m_next, nullptr);
    EXPECT_EQ(s->sdp_media->m_next->m_port, 6002u);

    ASSERT_EQ(BuildSdp("34020000001320000001", LiveVideo(), kSdpPlay, kSdpRecvOnly, 0, 0, &out), 0);
    SofiaSdp rtp(out);
    // On RTP media the strict reader must stumble, and over nothing but the rtpmap line: its
    // message has to start with that line. The same text without these lines is then read in full
    // below.
    ASSERT_NE(rtp.Error(), nullptr);
    EXPECT_EQ(std::string(rtp.Error()).rfind("a=rtpmap:", 0), 0u) << rtp.Error();
    SofiaSdp rest(WithoutRtpmaps(out));
    ASSERT_EQ(rest.Error(), nullptr) << rest.Error();
    ASSERT_NE(rest.Session(), nullptr);
    sdp_media_t* m = rest.Session()->sdp_media;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_proto, sdp_proto_rtp);
    EXPECT_EQ(m->m_mode, sdp_recvonly);
    EXPECT_STREQ(rest.Session()->sdp_connection->c_address, "192.168.1.10");
}

// What ParseSdp returns, one field per output argument. The value -9 occurs in no test text, so a
// field still holding it was not written by the reader.
struct Parsed {
    int resource = -9;
    int kind = -9;
    int start = -9;
    int stop = -9;
    int64_t length = -9;
    KvDOMAIN::MediaInfo info;
    int result = 0;
};

// Starts from a new record on each call, so nothing from an earlier text can pass for a value that
// was read.
Parsed Parse(const std::string& text) {
    Parsed p;
    p.result = ParseSdp(text, &p.resource, &p.kind, &p.start, &p.stop, &p.info, &p.length);
    return p;
}

// A round trip through text. Transports come back by the word written for them: RTP/AVP reads as 3
// and TCP as 2, so a record with transport 1 does not return unchanged.
TEST(SdpCodecTest, ReadsBackWhatItWritesWithTransportsMappedByWord) {
    KvDOMAIN::MediaInfo info = LiveVideo();
    info.VideoTransport = 1;  // written RTP/AVP, read back as 3
    info.AudioPresent = true;
    info.AudioTransport = 2;
    info.AudioPort = 6002;
    info.AudioPayloadCount = 1;
    info.AudioPayloads[0] = 8;
    info.FlagD = true;
    // Differs from the 100 seen elsewhere, so reading it back cannot be mistaken for a default.
    info.ClinetUserLevel = 42;
    CopyText(info.MediaFormat, "v/2/4///a///");
    std::string out;
    ASSERT_EQ(
        BuildSdpWithTime(5, "34020000001320000001", info, kSdpDownload, 0, 100, 200, &out, 7777),
        0);
    Parsed p = Parse(out);
    ASSERT_EQ(p.result, 0) << out;
    EXPECT_EQ(p.resource, 5);
    EXPECT_EQ(p.kind, kSdpDownload);
    EXPECT_EQ(p.start, 100);
    EXPECT_EQ(p.stop, 200);
    EXPECT_EQ(p.length, 7777);
    EXPECT_STREQ(p.info.ConnectionAddress, "192.168.1.10");
    EXPECT_TRUE(p.info.VideoPresent);
    EXPECT_EQ(p.info.VideoTransport, 3);
    EXPECT_EQ(p.info.VideoPort, 6000);
    ASSERT_EQ(p.info.VideoPayloadCount, 3);
    EXPECT_EQ(p.info.VideoPayloads[2], 97);
    EXPECT_EQ(p.info.AudioTransport, 2);
    EXPECT_EQ(p.info.AudioPayloads[0], 8);
    EXPECT_FALSE(p.info.PicturePresent);
    EXPECT_EQ(p.info.ClinetUserLevel, 42);
    EXPECT_STREQ(p.info.RtspURL, "Unknown");
    EXPECT_STREQ(p.info.Ssrc, "0100000001");
    EXPECT_STREQ(p.info.MediaFormat, "v/2/4///a///");
    EXPECT_TRUE(p.info.FlagD);
}

// A minimal text the reader accepts, with UDP video, which reads as transport 1, and no u= line,
// which leaves resource at 0. It ends after its m= line, so whatever a test appends falls into the
// video section.
const std::string kBody =
    "v=0\r\no=plat 0 0 IN IP4 10.1.1.1\r\ns=Play\r\nc=IN IP4 10.1.1.1\r\nt=0 0\r\n"
    "m=video 5000 UDP 96\r\n";

// The flag is preset to true so that three outcomes can be told apart: "d=TRUE" writes false,
// while an empty or missing d= writes nothing and leaves true.
TEST(SdpCodecTest, ReaderTakesTheExtraLinesTheStandardReaderRefuses) {
    struct Case {
        std::string extra;
        bool flagD;
        const char* ssrc;
        int64_t length;
    } cases[] = {
        {"y=0200000002\r\nf=\r\nd=true\r\nl=12\r\n", true, "0200000002", 12},
        {"d=TRUE\r\n", false, "", -9},  // only "true" sets the flag
        {"d=\r\n", true, "", -9},       // an empty value is no line: left as it was
        {"", true, "", -9},
    };
    for (const Case& c : cases) {
        Parsed p;
        // Set before reading, which is why this test calls ParseSdp itself instead of going
        // through Parse.
        p.info.FlagD = true;
        p.result =
            ParseSdp(kBody + c.extra, &p.resource, &p.kind, &p.start, &p.stop, &p.info, &p.length);
        ASSERT_EQ(p.result, 0) << c.extra;
        EXPECT_EQ(p.info.FlagD, c.flagD) << c.extra;
        EXPECT_STREQ(p.info.Ssrc, c.ssrc);
        EXPECT_EQ(p.length, c.length);
        EXPECT_EQ(p.info.VideoTransport, 1);
        EXPECT_EQ(p.resource, 0);  // no u= line
    }
}

// A letter and '=' inside another line is that line's text: an fmtp parameter "key=77" is no
// SSRC, "vol=5" no resume length, "d=true" inside an attribute no d flag.
TEST(SdpCodecTest, ExtraLinesAreReadOnlyFromTheStartOfALine) {
    // Each text hides a letter with '=' inside an attribute. The last one also mixes LF, CR and CR
    // LF as line ends and stops without any: f= must come from its own line as v/9, and l=8 still
    // counts.
    struct Case {
        std::string extra;
        const char* ssrc;
        const char* format;
        int64_t length;
        bool flagD;
    } cases[] = {
        {"a=fmtp:98 profile-level-id=42e01f;key=77;pref=H264\r\ny=0100000001\r\n", "0100000001", "",
         -9, false},
        {"a=fmtp:98 profile-level-id=42e01f;key=77;pref=H264\r\n", "", "", -9, false},
        {"a=x-label:vol=5;mode=true\r\ny=\r\nl=700\r\n", "", "", 700, false},
        {"a=x-label:vol=5;d=true\r\n", "", "", -9, false},
        {"a=x-label:f=v/2\nf=v/9\ny=12\rd=true\r\nl=8", "12", "v/9", 8, true},
    };
    for (const Case& c : cases) {
        // The flag starts from the record's default here, so the false expected in four cases is
        // what a text without a d= line leaves behind.
        Parsed p = Parse(kBody + c.extra);
        ASSERT_EQ(p.result, 0) << c.extra;
        EXPECT_STREQ(p.info.Ssrc, c.ssrc) << c.extra;
        EXPECT_STREQ(p.info.MediaFormat, c.format) << c.extra;
        EXPECT_EQ(p.length, c.length) << c.extra;
        EXPECT_EQ(p.info.FlagD, c.flagD) << c.extra;
    }
}

TEST(SdpCodecTest, RefusesWhatIsNoSdpOrDoesNotFitTheRecord) {
    // Eleven payloads, one more than the record takes; the last check of this test shows that ten
    // are accepted.
    std::string manyPayloads = "m=audio 5002 RTP/AVP 0 1 2 3 4 5 6 7 8 9 10\r\n";
    // Besides a text that is no SDP and the unknown session name "Live", these exceed one field
    // each: payloads, address, SSRC, format, number in u=, and URL. The four short attributes
    // before RtspURL are needed to bring it to the fifth place, where the reader expects that URL.
    const std::string cases[] = {
        "not an sdp",
        "v=0\r\no=plat 0 0 IN IP4 10.1.1.1\r\ns=Live\r\nc=IN IP4 10.1.1.1\r\nt=0 0\r\n",
        kBody + manyPayloads,
        "v=0\r\no=p 0 0 IN IP4 1.1.1.1\r\ns=Play\r\nc=IN IP4 " + std::string(48, '1') +
            "\r\nt=0 0\r\n",
        kBody + "y=" + std::string(20, '9') + "\r\n",
        kBody + "f=" + std::string(20, 'v') + "\r\n",
        "v=0\r\no=p 0 0 IN IP4 1.1.1.1\r\ns=Play\r\nu=a:" + std::string(30, '1') +
            "\r\nc=IN IP4 1.1.1.1\r\nt=0 0\r\n",
        "v=0\r\no=p 0 0 IN IP4 1.1.1.1\r\ns=Play\r\nc=IN IP4 1.1.1.1\r\nt=0 0\r\na=a:1\r\na=b:2\r\n"
        "a=c:3\r\na=d:4\r\na=RtspURL:" +
            std::string(256, 'u') + "\r\n",
        // no c= line, and an origin whose address field holds more words than an address
        "v=0\r\no=novu 0 0 IP4 1 0 0 ///\r\ns=Play\r\nt=0 0\r\n",
        // ... or whose address a c= line would read as a multicast TTL
        "v=0\r\no=novu 0 0 IN IP4 /9\r\ns=Play\r\nt=0 0\r\n",
    };
    // The message shows the first 120 characters at most, enough to tell the cases apart without
    // printing the long fillers.
    for (const std::string& text : cases) EXPECT_EQ(Parse(text).result, -1) << text.substr(0, 120);
    EXPECT_EQ(Parse(kBody + "m=audio 5002 RTP/AVP 0 1 2 3 4 5 6 7 8 9\r\n").result, 0);
}

TEST(SdpCodecTest, AttributesAreReadByPlaceAndUriNumberAfterTheColon) {
    Parsed p = Parse(
        "v=0\r\no=p 0 0 IN IP4 1.1.1.1\r\ns=Playback\r\nu=34020000001320000001:12,x\r\n"
        "c=IN IP4 1.1.1.1\r\nt=5 6\r\na=Other:1\r\na=Level:3\r\na=Sid:4\r\na=Ret:-1\r\n"
        "a=Rtsp\r\na=Rtmp:rtmp://h/a\r\n");
    ASSERT_EQ(p.result, 0);
    EXPECT_EQ(p.resource, 12);
    EXPECT_EQ(p.kind, kSdpPlayback);
    EXPECT_EQ(p.start, 5);
    EXPECT_EQ(p.stop, 6);
    EXPECT_TRUE(p.info.IsManualPlay);
    EXPECT_EQ(p.info.ClinetUserLevel, 3);
    EXPECT_EQ(p.info.ClinetUserSessionID, 4);
    EXPECT_EQ(p.info.ReturnValue, -1);
    EXPECT_STREQ(p.info.RtspURL, "");
    EXPECT_STREQ(p.info.RtmpURL, "rtmp://h/a");
}

// A peer's text whose last m= line has no format list is read the same whatever ends its
// lines; the standard reader once ran past the end of such a text.
TEST(SdpCodecTest, ReadsEveryLineEndAlikeUpToTheEndOfTheText) {
    // There is no c= line, so the address expected below comes from o=.
    const std::string lines[] = {"v=0", "o=- 0 0 IN IP4 1.2.3.4", "s=Play", "t=0 0", "m=r P M"};
    struct Case {
        const char* name;
        const char* between;
        const char* last;
    } cases[] = {
        {"CR LF", "\r\n", "\r\n"},
        {"CR LF, last LF", "\r\n", "\n"},
        {"CR LF, last CR", "\r\n", "\r"},
        {"CR LF, last none", "\r\n", ""},
        {"LF", "\n", "\n"},
        {"CR", "\r", "\r"},
    };
    for (const Case& c : cases) {
        std::string text;
        for (const std::string& line : lines) text += line + c.between;
        // Takes off the separator added after the last line, so that the case's own ending can
        // take its place. For "CR LF, last none" the text then stops right after "m=r P M".
        text.resize(text.size() - std::strlen(c.between));
        text += c.last;
        // The heap copy ends where the text ends, so that a read past it is seen.
        std::unique_ptr<char[]> exact(new char[text.size()]);
        std::memcpy(exact.get(), text.data(), text.size());
        Parsed p = Parse(std::string(exact.get(), text.size()));
        EXPECT_EQ(p.result, 0) << c.name;
        EXPECT_EQ(p.kind, kSdpPlay) << c.name;
        EXPECT_STREQ(p.info.ConnectionAddress, "1.2.3.4") << c.name;
        EXPECT_EQ(p.stop, 0) << c.name;
    }
    // A NUL ends the text as it did.
    EXPECT_EQ(Parse(kBody + std::string(1, '\0') + "m=audio 1 RTP/AVP 0\r\n").info.AudioPresent,
              false);
}

// A record that came from a peer's text must be writable, and the result readable with the same
// values. A missing c= is filled from o= while reading, so the writer has an address; a port of
// 5000000000 is held at 2147483647, the largest int, and does not wrap into another number.
TEST(SdpCodecTest, WhatReadsWritesBackToATextThatReadsAgain) {
    struct Case {
        const char* name;
        std::string text;
        const char* address;
        int videoPort;
    } cases[] = {
        {"no c= line: the origin's address",
         "v=0\r\no=plat 0 0 IN IP4 10.1.1.7\r\ns=Play\r\nt=0 0\r\nm=video 5000 RTP/AVP 96\r\n",
         "10.1.1.7", 5000},
        {"a port of ten digits",
         kBody.substr(0, kBody.find("m=")) + "m=video 5000000000 UDP 96\r\n", "10.1.1.1",
         2147483647},
    };
    for (const Case& c : cases) {
        Parsed first = Parse(c.text);
        ASSERT_EQ(first.result, 0) << c.name;
        EXPECT_STREQ(first.info.ConnectionAddress, c.address) << c.name;
        std::string out;
        // The kind that was read is used for writing, so it has to be one the writer accepts.
        ASSERT_EQ(BuildSdp(nullptr, first.info, first.kind, kSdpSendOnly, 0, 0, &out), 0) << c.name;
        Parsed again = Parse(out);
        ASSERT_EQ(again.result, 0) << c.name << "\n" << out;
        EXPECT_STREQ(again.info.ConnectionAddress, c.address) << c.name;
        EXPECT_EQ(again.info.VideoPort, c.videoPort) << c.name;
    }
}

// The address is the one value without which neither writer produces a text; both return -1 and
// leave the output alone.
TEST(SdpCodecTest, NeverWritesAnEmptyAddress) {
    KvDOMAIN::MediaInfo info = LiveVideo();
    info.ConnectionAddress[0] = '\0';
    std::string out = "unchanged";
    EXPECT_EQ(BuildSdp(nullptr, info, kSdpPlay, kSdpSendOnly, 0, 0, &out), -1);
    EXPECT_EQ(BuildSdpWithTime(1, "x", info, kSdpPlayback, 0, 0, 0, &out, 0), -1);
    EXPECT_EQ(out, "unchanged");
}

TEST(SdpCodecTest, LineReaderFindsTheLetterAnywhereAndAppendGrowsTheArea) {
    // The first "y=" is found inside "xy=22", so this reader does not care where a line starts,
    // unlike ParseSdp with its extra lines. The value is a heap copy that the caller has to free.
    char* v = GetSdpLine("a=1\r\nxy=22\r\ny=3", 'y');
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v, "22");
    std::free(v);
    // An empty value and a letter that does not occur look the same to the caller: both give null.
    EXPECT_EQ(GetSdpLine("y=\r\n", 'y'), nullptr);
    EXPECT_EQ(GetSdpLine("a=1", 'y'), nullptr);

    int capacity = 4;
    char* area = static_cast<char*>(std::calloc(1, capacity));
    // Area and capacity are passed by address because growing may move the memory; the old pointer
    // must not be kept. The return value is the position for the next append.
    int pos = AppendText(&area, &capacity, 0, "ab");
    pos = AppendText(&area, &capacity, pos, "cdefgh");
    EXPECT_EQ(pos, 8);
    // The first append fits into 4 bytes. The second needs 2 + 6 characters and a NUL, so the area
    // grows by the 6 characters plus 10 more, to 20.
    EXPECT_EQ(capacity, 4 + 6 + 10);
    EXPECT_STREQ(area, "abcdefgh");
    std::free(area);
}

}  // namespace
