// What the handlers read from messages: the peer's source address, the Subject's sender,
// the result of a failure answer and the realm of a challenge.
#include <gtest/gtest.h>
#include <osipparser2/osip_port.h>

#include <cstring>
#include <string>

#include "Signalling/Session/SipLayer/SipMessageReaders.h"

namespace {

// A MESSAGE request with the given Via line ("" for none).
osip_message_t* Request(const std::string& via, const std::string& body = "") {
    static const bool parserReady = parser_init() == 0;  // the stack does this when it starts
    // The static above runs parser_init once, on the first call; if it failed, each later call
    // returns null too and the caller's ASSERT_TRUE stops the test.
    if (!parserReady) return nullptr;
    std::string text = "MESSAGE sip:3402000000@127.0.0.1:5060 SIP/2.0\r\n";
    if (!via.empty()) text += "Via: " + via + "\r\n";
    text +=
        "From: <sip:34020000001320000001@10.0.0.2:5060>;tag=1\r\n"
        "To: <sip:3402000000@127.0.0.1:5060>\r\n"
        "Call-ID: abc\r\nCSeq: 1 MESSAGE\r\n";
    if (!body.empty()) text += "Content-Type: Application/text\r\n";
    // Derived from the body so that the two agree: "busy" gives 4, and no body gives 0 with no
    // Content-Type line.
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    osip_message_t* m = nullptr;
    osip_message_init(&m);
    if (osip_message_parse(m, text.c_str(), text.size()) != 0) {
        // osip_message_init allocated the message, so a failed parse has to free it before
        // returning null.
        osip_message_free(m);
        return nullptr;
    }
    return m;
}

// The message comes from the osip library and must go back through its own free function, not
// delete.
struct MessageDeleter {
    void operator()(osip_message_t* m) const { osip_message_free(m); }
};
using MessagePtr = std::unique_ptr<osip_message_t, MessageDeleter>;

TEST(SipMessageReadersTest, SourceAddressPrefersMaddrThenReceivedAndAValuedRport) {
    struct Case {
        const char* via;
        const char* ip;
        int port;
    } cases[] = {
        {"SIP/2.0/UDP 10.0.0.2:5070;received=1.2.3.4;rport=6000;branch=z9hG4bK1", "1.2.3.4", 6000},
        {"SIP/2.0/UDP 10.0.0.2:5070;rport;branch=z9hG4bK1", "10.0.0.2", 5070},
        {"SIP/2.0/UDP 10.0.0.2;branch=z9hG4bK1", "10.0.0.2", 5060},
        {"SIP/2.0/UDP 10.0.0.2:5070;maddr=224.0.0.9;received=1.2.3.4;branch=z9hG4bK1", "224.0.0.9",
         5070},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.via);
        MessagePtr m(Request(c.via));
        ASSERT_TRUE(m);
        char* address = nullptr;
        int port = -1;
        GetViaSourceAddress(m.get(), &address, &port);
        ASSERT_NE(address, nullptr);
        EXPECT_STREQ(address, c.ip);
        EXPECT_EQ(port, c.port);
        // The reader hands over an allocated string, which the caller releases with osip_free.
        osip_free(address);
    }
}

TEST(SipMessageReadersTest, MessageWithoutViaHasNoSourceAddress) {
    osip_message_t* m = nullptr;
    osip_message_init(&m);
    MessagePtr owned(m);
    // Both outputs start with values the reader must overwrite, so a reader that left them
    // untouched would fail. The pointer is a mere marker and must not be dereferenced.
    char* address = reinterpret_cast<char*>(1);
    int port = -1;
    GetViaSourceAddress(m, &address, &port);
    EXPECT_EQ(address, nullptr);
    EXPECT_EQ(port, 0);
}

// With a comma and a colon present, the id is what precedes the first colon. In the last case that
// is 34 digits, of which the first 29 are kept.
TEST(SipMessageReadersTest, SubjectIdIsTheSendersIdWhenTheSubjectNamesBothEnds) {
    struct Case {
        const char* subject;
        const char* id;
    } cases[] = {
        {"34020000001320000001:0,34020000002000000001:0", "34020000001320000001"},
        {"34020000001320000001:0", "34020000001320000001:0"},  // no comma: the whole value
        {"", ""},
        {"34020000001320000001,x", "34020000001320000001,x"},  // a comma but no colon
        {"0123456789012345678901234567890123:1,b:2", "01234567890123456789012345678"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InviteSubjectId(c.subject), c.id) << c.subject;
    }
}

// A body that starts with a number gives that number, so "42 more" is 42. No body, "busy" and "0"
// all become -1, since 0 would mean success to the caller.
TEST(SipMessageReadersTest, FailureAnswerIsNeverReadAsSuccess) {
    struct Case {
        const char* body;  // null: no body
        int result;
    } cases[] = {
        {nullptr, -1}, {"-1100", -1100}, {"1201", 1201}, {"busy", -1}, {"0", -1}, {"42 more", 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body != nullptr ? c.body : "(none)");
        MessagePtr m(
            Request("SIP/2.0/UDP 10.0.0.2:5070;branch=z9hG4bK1", c.body != nullptr ? c.body : ""));
        ASSERT_TRUE(m);
        SipBodyText body(m.get());
        // Text() is null exactly when the message has no body; Request treats "" as none.
        EXPECT_EQ(body.Text() == nullptr, c.body == nullptr);
        EXPECT_EQ(FailureAnswerResult(body), c.result);
    }
}

TEST(SipMessageReadersTest, RealmLosesItsQuotes) {
    EXPECT_EQ(RealmWithoutQuotes("\"34020000002000000001\""), "34020000002000000001");
    EXPECT_EQ(RealmWithoutQuotes("\"open"), "open");
    EXPECT_EQ(RealmWithoutQuotes("bare"), "bare");
    // Quotes inside the value go as well, not just the outer pair.
    EXPECT_EQ(WithoutQuotes("\"a\"b\""), "ab");
}

}  // namespace
