// What the reader makes of a peer's text before oSIP's machines see it.
#include <gtest/gtest.h>
#include <osipparser2/osip_parser.h>

#include <string>
#include <vector>

#include "Platform/SipStack/SipMessageReader.h"
#include "Platform/SipStack/tests/TestStack.h"

namespace kvsip {
namespace sip_message_reader_test {

// Stops after a header line without the blank line, so each case can add its own length header,
// blank line and body.
const std::string kHead =
    "MESSAGE sip:a@127.0.0.1 SIP/2.0\r\n"
    "Via: SIP/2.0/UDP 127.0.0.1:5999;branch=z9hG4bKr\r\n"
    "From: <sip:p@127.0.0.1>;tag=1\r\n"
    "To: <sip:a@127.0.0.1>\r\n"
    "Call-ID: r@127.0.0.1\r\n"
    "CSeq: 1 MESSAGE\r\n"
    "Content-Type: text/plain\r\n";

class SipMessageReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { parser_init(); }
};

// A message can be readable and still refused: the event is returned along with the status to
// answer. The body is compared only when refuse is 0.
struct Case {
    const char* name;
    std::string text;
    bool readable;
    int refuse;
    std::string body;
};

TEST_F(SipMessageReaderTest, ReadsOrRefusesByTheNumbersAndCharactersItFinds) {
    // The eleven-digit length has the value 2 and matches its body, so only its digit count can
    // cause the 400. "l" is the compact form of Content-Length.
    const std::vector<Case> cases = {
        {"keep-alive line ends before the start line", "\r\n\r\n" + kHead + "l: 2\r\n\r\nhi", true,
         0, "hi"},
        {"Content-Length shorter than the datagram", kHead + "Content-Length: 2\r\n\r\nhi there",
         true, 0, "hi"},
        {"no Content-Length: the datagram is the body", kHead + "\r\nhello", true, 0, "hello"},
        {"two Content-Lengths that differ", kHead + "Content-Length: 2\r\nl: 3\r\n\r\nhey", true,
         400, ""},
        {"Content-Length of eleven digits", kHead + "Content-Length: 00000000002\r\n\r\nhi", true,
         400, ""},
        {"control character outside a quoted string",
         kHead + "Subject: a" + std::string(1, '\x01') + "b\r\nContent-Length: 0\r\n\r\n", true,
         400, ""},
        {"lines ended by CR alone",
         [] {
             std::string t = kHead + "Content-Length: 2\r\n\r\nhi";
             std::string out;
             // Dropping each LF leaves CR as the line end; the body has none, so its length of 2
             // still holds.
             for (char c : t) {
                 if (c != '\n') out += c;
             }
             return out;
         }(),
         true, 0, "hi"},
        {"no start line at all", "\r\n\r\n", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SipReading r = SipMessageReader::Read(c.text.data(), c.text.size());
        ASSERT_EQ(r.event != nullptr, c.readable);
        if (r.event == nullptr) continue;
        EXPECT_EQ(r.refuse, c.refuse);
        if (c.refuse == 0) {
            EXPECT_EQ(kvsiptest::Body(r.event->sip), c.body);
        }
        // Frees the parsed message too, so it comes after the body check.
        osip_event_free(r.event);
    }
}

// A response cannot be answered with a 400, so a bad one yields no event at all: here a negative
// length, and 9 announced with 5 bytes present.
TEST_F(SipMessageReaderTest, DropsAnswersItCannotTrust) {
    const std::string answer =
        "SIP/2.0 200 OK\r\nVia: SIP/2.0/UDP 127.0.0.1;branch=z9hG4bKa\r\nFrom: <sip:a@b>;tag=1\r\n"
        "To: <sip:c@d>;tag=2\r\nCall-ID: a\r\nCSeq: 1 MESSAGE\r\n";
    for (const std::string& text :
         {answer + "Content-Length: -1\r\n\r\n", answer + "Content-Length: 9\r\n\r\nshort"}) {
        SipReading r = SipMessageReader::Read(text.data(), text.size());
        EXPECT_EQ(r.event, nullptr) << text;
        // EXPECT_EQ lets the test run on after a mismatch, so an unexpected event is still
        // released.
        if (r.event != nullptr) osip_event_free(r.event);
    }
}

}  // namespace kvsip

}  // namespace sip_message_reader_test
