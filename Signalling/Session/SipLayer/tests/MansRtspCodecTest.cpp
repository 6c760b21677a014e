/*
 * Checks the text codec for playback control requests in both directions. One half builds a
 * request or an answer and compares it character by character; the other half reads requests,
 * verbs and single header values back. Failures are reported as -1, and the tests preset the
 * output to "unchanged" to show that a refused call leaves it alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "Signalling/Session/SipLayer/MansRtspCodec.h"

namespace {

// Fills a whole request so that a test names just the values it varies; the fixed range of 5 to 9
// would show up in the text if the writer used it.
MansRtspRequest Request(int method, float scale, int cseq, const std::string& session) {
    MansRtspRequest r;
    r.method = method;
    r.rangeStart = 5;  // never written: the range line is fixed
    r.rangeEnd = 9;
    r.scale = scale;
    r.cseq = cseq;
    r.session = session;
    return r;
}

// The number selects the verb and which lines follow. Method 3 writes a fixed "Scale: 1.0"
// whatever scale is given, here 4.0, while 1, 5 and 6 print theirs with six decimals. Method 7
// shares the verb PLAY with 1 but carries neither Scale nor Range.
TEST(MansRtspCodecTest, WritesTheTextOfEachMethod) {
    struct Case {
        int method;
        float scale;
        const char* expected;
    } cases[] = {
        {1, 1.0f,
         "PLAY RTSP/1.0\r\nCSeq: 3\r\nScale: 1.000000\r\nSession: 12\r\nRange: npt=now-\r\n"},
        {2, 2.0f, "PAUSE RTSP/1.0\r\nCSeq: 3\r\nSession: 12\r\n"},
        {3, 4.0f, "RESUME RTSP/1.0\r\nCSeq: 3\r\nScale: 1.0\r\nSession: 12\r\n"},
        {4, 1.0f, "TEARDOWN RTSP/1.0\r\nCSeq: 3\r\nSession: 12\r\n"},
        {5, 2.0f,
         "SPEED RTSP/1.0\r\nCSeq: 3\r\nScale: 2.000000\r\nSession: 12\r\nRange: npt=now-\r\n"},
        {6, 0.5f,
         "SLOW RTSP/1.0\r\nCSeq: 3\r\nScale: 0.500000\r\nSession: 12\r\nRange: npt=now-\r\n"},
        {7, 2.0f, "PLAY RTSP/1.0\r\nCSeq: 3\r\nSession: 12\r\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        ASSERT_EQ(BuildMansRtsp(Request(c.method, c.scale, 3, "12"), &out), 0) << c.method;
        EXPECT_EQ(out, c.expected) << c.method;
    }
}

TEST(MansRtspCodecTest, RefusesTextsOverItsAreasInsteadOfCuttingThem) {
    std::string out = "unchanged";
    // The limit lies between 40 and 41 characters of session: "Session: ", 40 characters and the
    // line end make 51, and one more is refused.
    EXPECT_EQ(BuildMansRtsp(Request(2, 1.0f, 1, std::string(40, 's')), &out), 0);
    out = "unchanged";
    EXPECT_EQ(BuildMansRtsp(Request(2, 1.0f, 1, std::string(41, 's')), &out), -1);
    EXPECT_EQ(out, "unchanged");
    EXPECT_EQ(BuildMansRtsp(Request(1, 3e38f, 1, "1"), &out), -1);  // a scale line of 53
    EXPECT_EQ(out, "unchanged");
}

TEST(MansRtspCodecTest, ReadsRequestsAsThePlatformWritesThem) {
    // Range fields start at 77, so the -1 expected below proves that "now-" was written as -1 and
    // not merely skipped.
    MansRtspRequest r = Request(0, 0.0f, 0, "");
    r.rangeStart = r.rangeEnd = 77;
    ASSERT_EQ(ParseMansRtspHeaders("PLAY RTSP/1.0\r\nCSeq: 4\r\nSession: 99\r\nRange: npt=now-\r\n"
                                   "Scale:    2.0\r\n",
                                   &r),
              0);
    EXPECT_EQ(r.method, 1);
    EXPECT_EQ(r.cseq, 4);
    EXPECT_EQ(r.session, "99");
    EXPECT_EQ(r.rangeStart, -1);
    EXPECT_EQ(r.rangeEnd, -1);
    EXPECT_FLOAT_EQ(r.scale, 2.0f);

    // The same record is parsed into again without a reset, so a header that is absent or
    // unreadable keeps its value from the call before. The fraction of 10.5 is dropped, giving 10.
    ASSERT_EQ(ParseMansRtspHeaders("PLAY RTSP/1.0\r\nRange: npt=10.5-20\r\nScale: 0.5", &r), 0);
    EXPECT_EQ(r.rangeStart, 10);
    EXPECT_EQ(r.rangeEnd, 20);
    EXPECT_FLOAT_EQ(r.scale, 2.0f);  // no line end after it: not read

    ASSERT_EQ(ParseMansRtspHeaders("PLAY RTSP/1.0\r\nRange: npt\r\n", &r), 0);
    EXPECT_EQ(r.rangeStart, 10);  // no '=': nothing set
    EXPECT_EQ(ParseMansRtspHeaders("", &r), -1);
}

// Reading a verb has no failure result: lower case, an unknown word and an empty text all give 1.
// The verb alone, without the protocol after it, is enough.
TEST(MansRtspCodecTest, VerbIsComparedExactlyAndDefaultsToPlay) {
    struct Case {
        const char* text;
        int method;
    } cases[] = {
        {"PAUSE RTSP/1.0\r\n", 2}, {"RESUME RTSP/1.0", 3}, {"TEARDOWN RTSP/1.0", 4},
        {"SPEED RTSP/1.0", 5},     {"SLOW RTSP/1.0", 6},   {"play RTSP/1.0", 1},
        {"OPTIONS RTSP/1.0", 1},   {"PAUSE", 2},           {"", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseMansRtspVerb(c.text), c.method) << c.text;
}

// Blanks between key and value are skipped. A missing line end, an empty text, an empty key and a
// key in other letter case each give -1 without touching the output.
TEST(MansRtspCodecTest, LineValueNeedsItsKeyAndLineEnd) {
    std::string out = "unchanged";
    EXPECT_EQ(GetLineValue("CSeq:   7\r\n", "CSeq:", &out), 0);
    EXPECT_EQ(out, "7");
    out = "unchanged";
    EXPECT_EQ(GetLineValue("CSeq: 7", "CSeq:", &out), -1);
    EXPECT_EQ(GetLineValue("", "CSeq:", &out), -1);
    EXPECT_EQ(GetLineValue("CSeq: 7\r\n", "", &out), -1);
    EXPECT_EQ(GetLineValue("cseq: 7\r\n", "CSeq:", &out), -1);
    EXPECT_EQ(out, "unchanged");
}

// Since GetLineValue wants a line end after a value, the Session of such an answer is not
// something it can read.
TEST(MansRtspCodecTest, AnswerHasNoLineEndAfterItsLastLine) {
    std::string out;
    ASSERT_EQ(BuildMansRtspAnswer(4, "99", &out), 0);
    EXPECT_EQ(out, "RTSP/1.0 200 OK\r\nCSeq: 4\r\nSession: 99");
    out = "unchanged";
    EXPECT_EQ(BuildMansRtspAnswer(4, std::string(1024, 's'), &out), -1);
    EXPECT_EQ(out, "unchanged");
}

}  // namespace
