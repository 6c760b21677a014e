/*
 * Feeds SIP byte streams to a SipStreamFramer and checks where it cuts them into messages. Bytes
 * go in through Append, and Next is called until it stops returning a message; the same framer
 * keeps the unfinished rest between calls. The tests vary the chunk size, the spelling of the
 * length header and the line ends, then turn to input that has to end in an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/SipStack/SipStreamFramer.h"

namespace kvsip {
namespace sip_stream_framer_test {

// Content-Length 5 matches "hello", which has no line end, so the length stays right when a test
// rewrites the line ends.
const std::string kMessage =
    "MESSAGE sip:a@127.0.0.1:5060 SIP/2.0\r\n"
    "Via: SIP/2.0/TCP 127.0.0.1:5070;branch=z9hG4bK1\r\n"
    "Content-Length: 5\r\n"
    "\r\n"
    "hello";

// Stops on a need for more data and on an error alike, so callers have to check the number of
// messages they collected.
std::vector<std::string> Drain(SipStreamFramer& framer) {
    std::vector<std::string> out;
    std::string m;
    while (framer.Next(&m) == SipStreamFramer::Result::kMessage) out.push_back(m);
    return out;
}

TEST(SipStreamFramerTest, CutsMessagesByContentLengthWhateverTheChunks) {
    // The two empty lines in front must be skipped: they belong to neither message and must not
    // stay in the buffer.
    std::string stream = "\r\n\r\n" + kMessage + kMessage;
    // One byte at a time splits every header and line end, 7 gives cuts at shifting places, and
    // the full size delivers both messages at once.
    for (size_t chunk : {size_t{1}, size_t{7}, stream.size()}) {
        SipStreamFramer framer;
        std::vector<std::string> got;
        for (size_t i = 0; i < stream.size(); i += chunk) {
            framer.Append(stream.data() + i, std::min(chunk, stream.size() - i));
            for (const std::string& m : Drain(framer)) got.push_back(m);
        }
        ASSERT_EQ(got.size(), 2u) << "chunk " << chunk;
        EXPECT_EQ(got[0], kMessage);
        EXPECT_EQ(got[1], kMessage);
        EXPECT_EQ(framer.Buffered(), 0u);
    }
}

TEST(SipStreamFramerTest, ReadsCompactAndCaseFreeLengthAndMissingLengthAsEmptyBody) {
    struct Case {
        std::string head;
        std::string expectedBody;
    } cases[] = {
        {"l: 3\r\n", "abc"},
        {"content-LENGTH :  3 \r\n", "abc"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SipStreamFramer framer;
        std::string text = "OPTIONS sip:a@h SIP/2.0\r\n" + c.head + "\r\n" + c.expectedBody;
        framer.Append(text.data(), text.size());
        // With no length header these bytes must stay out of the message, although they follow the
        // empty line directly.
        framer.Append("XYZ", 3);  // the start of the next message
        std::string m;
        ASSERT_EQ(framer.Next(&m), SipStreamFramer::Result::kMessage) << c.head;
        EXPECT_EQ(m, text);
        EXPECT_EQ(framer.Next(&m), SipStreamFramer::Result::kNeedMore);
    }
}

TEST(SipStreamFramerTest, CutsMessagesWhoseLinesEndInBareLineFeedOrCarriageReturn) {
    for (const char* lineEnd : {"\n", "\r"}) {
        std::string message;
        for (char c : kMessage) {
            // Skipping each LF and replacing each CR turns one CRLF into exactly one line end of
            // the tested kind.
            if (c == '\n') continue;
            if (c == '\r') {
                message += lineEnd;
            } else {
                message += c;
            }
        }
        std::string stream = message + message;
        SipStreamFramer framer;
        std::vector<std::string> got;
        for (size_t i = 0; i < stream.size(); ++i) {
            framer.Append(stream.data() + i, 1);
            for (const std::string& m : Drain(framer)) got.push_back(m);
        }
        ASSERT_EQ(got.size(), 2u) << (lineEnd[0] == '\n' ? "LF" : "CR");
        EXPECT_EQ(got[0], message);
        EXPECT_EQ(got[1], message);
    }
}

TEST(SipStreamFramerTest, RefusesStreamsThatCannotBeFramed) {
    // In order: a negative length, trailing letters, a number beyond 64 bits, two lengths that
    // disagree across the long and compact names, and an empty value.
    const std::string cases[] = {
        "MESSAGE sip:a@h SIP/2.0\r\nContent-Length: -1\r\n\r\n",
        "MESSAGE sip:a@h SIP/2.0\r\nContent-Length: 12x\r\n\r\n",
        "MESSAGE sip:a@h SIP/2.0\r\nContent-Length: 99999999999999999999\r\n\r\n",
        "MESSAGE sip:a@h SIP/2.0\r\nContent-Length: 1\r\nl: 2\r\n\r\n",
        "MESSAGE sip:a@h SIP/2.0\r\nContent-Length:\r\n\r\n",
    };
    for (const std::string& text : cases) {
        SipStreamFramer framer;
        framer.Append(text.data(), text.size());
        std::string m;
        EXPECT_EQ(framer.Next(&m), SipStreamFramer::Result::kError) << text;
    }
}

TEST(SipStreamFramerTest, RefusesHeadersThatNeverEnd) {
    SipStreamFramer framer;
    // One byte over the limit and no line end. Asking for more here would let the buffer grow
    // without bound.
    std::string junk(SipStreamFramer::kMaxHeaderBytes + 1, 'a');
    framer.Append(junk.data(), junk.size());
    std::string m;
    EXPECT_EQ(framer.Next(&m), SipStreamFramer::Result::kError);
}

}  // namespace kvsip

}  // namespace sip_stream_framer_test
