// MESSAGE, NOTIFY and DO outside calls, both ways, against SIPp; and the refusal of what
// comes from an address without a session.
#include <gtest/gtest.h>

#include <string>

#include "Signalling/Session/SipLayer/tests/SipLogFile.h"
#include "Signalling/Session/SipLayer/tests/SipSippSupport.h"
#include "Signalling/Session/SipLayer/tests/SipTestServer.h"

namespace kvsession {
namespace {

using kvsiptest::SippRunner;

// Runs each test over UDP (false) and TCP (true).
class SipMessageSippTest : public ::testing::TestWithParam<bool> {
protected:
    bool Tcp() const { return GetParam(); }
};

// The peer sends its requests one after another, and the hook answers each MESSAGE, NOTIFY and DO
// with the four-character body "done". All three are reported under the op "message"; the SIP
// method is in the text field.
TEST_P(SipMessageSippTest, PeerRequestsReachTheNotifierAndItsAnswersGoBack) {
    SipTestServer server(Tcp());
    server.Notifier().SetHook([](const NotifierCall& c) {
        if (c.op == "message") c.session->AnswerMessage(c.id, 0, "done", 4);
    });
    SippRunner::Options o = PeerOptions("peer_requests.xml", Tcp(), server.Port());
    // Ties the session to this user and port before SIPp starts. A request from another user does
    // not reach the notifier, which is why the count below is three.
    std::shared_ptr<SipSessionImpl> session = server.PeerSession(kPeerUser, o.localPort);
    SippRunner sipp(o);
    ASSERT_TRUE(sipp.Start());
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();

    struct Expected {
        const char* method;
        const char* cmdType;
    } expected[] = {{"MESSAGE", "Keepalive"}, {"NOTIFY", "Alarm"}, {"DO", "DeviceControl"}};
    RecordingNotifier::Calls calls = server.Notifier().Of("message");
    ASSERT_EQ(calls.size(), 3u);  // the other user's MESSAGE reached nobody
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(expected[i].method);
        EXPECT_EQ(calls[i].session, session.get());
        EXPECT_EQ(calls[i].text, expected[i].method);
        EXPECT_EQ(calls[i].isAnswer, 0);
        EXPECT_EQ(calls[i].result, 0);
        EXPECT_GT(calls[i].id, 0);
        // The closing tag is left out of the search, so this checks how the command type begins.
        EXPECT_NE(calls[i].body.find(std::string("<CmdType>") + expected[i].cmdType),
                  std::string::npos);
        // The reported length counts the body's bytes without a terminating null.
        EXPECT_EQ(calls[i].length, static_cast<int>(calls[i].body.size()));
    }
    std::string log = sipp.MessageLog();
    EXPECT_NE(log.find("Content-Type: Application/text"), std::string::npos) << log;
    EXPECT_TRUE(server.NotifierContractHeld());
}

// Result and body are reported separately. Status 200 without a body gives 0, a 400 with "-1100"
// gives -1100, and a refusal with no number in it gives -1. So does 202, although it is a 2xx
// status. When the answer has no body, the report carries the body of our own request.
TEST_P(SipMessageSippTest, AnswersToOurRequestsReportTheirResults) {
    struct Case {
        const char* method;
        int want;
        const char* reply;  // "" for an answer without a body
        int result;
        bool ourBody;  // the body reported is our request's
    } cases[] = {
        {"MESSAGE", 200, "", 0, true},       {"NOTIFY", 400, "-1100", -1100, false},
        {"DO", 403, "", -1, true},  // a refusal without a body is no success
        {"MESSAGE", 403, "busy", -1, false}, {"DO", 200, "", 0, true},
        {"MESSAGE", 202, "", -1, true},
    };
    SipTestServer server(Tcp());
    SippRunner::Options o = PlatformOptions("platform_answers.xml", Tcp());
    // One call for each case, six here, so that SIPp ends by itself after the last request and
    // Wait can return.
    o.calls = sizeof(cases) / sizeof(cases[0]);
    SippRunner platform(o);
    ASSERT_TRUE(platform.Start()) << platform.Diagnostics();
    std::shared_ptr<SipSessionImpl> session = server.PeerSession("SipServer", o.localPort);

    size_t n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.method) + " " + std::to_string(k.want));
        // Want and Reply carry the status and body this case expects back, so one scenario can
        // serve all the cases.
        std::string body = std::string("<?xml version=\"1.0\"?>\r\n<Query><CmdType>Catalog") +
                           "</CmdType><Want>" + std::to_string(k.want) + "</Want><Reply>" +
                           k.reply + "</Reply></Query>\r\n";
        long tid = session->SendMessage(k.method, body.c_str(), 0);
        ASSERT_GT(tid, 0);
        // Waits for the nth report in total, one more for each case. Requests go out one at a
        // time, so the last entry recorded belongs to the request just sent.
        ASSERT_TRUE(server.Notifier().WaitFor("message", ++n)) << platform.Diagnostics();
        NotifierCall c = server.Notifier().Of("message").back();
        EXPECT_EQ(c.session, session.get());
        EXPECT_EQ(c.id, tid);
        EXPECT_EQ(c.text, k.method);
        EXPECT_EQ(c.isAnswer, 1);
        EXPECT_EQ(c.result, k.result);
        if (k.ourBody) {
            EXPECT_EQ(c.body, body);
        } else {
            // Compares just the beginning, the first five characters for "-1100", so anything
            // after the expected text in the answer's body is accepted.
            EXPECT_EQ(c.body.substr(0, std::string(k.reply).size()), k.reply);
        }
    }
    EXPECT_EQ(platform.Wait(), 0) << platform.Diagnostics();
    EXPECT_TRUE(server.NotifierContractHeld());
}

// OPTIONS and SUBSCRIBE are dealt with inside the layer: the notifier must stay empty, and what
// the peer received is read from SIPp's message log.
TEST_P(SipMessageSippTest, OptionsAndSubscribeAreAnsweredAndRefusedForOtherUsers) {
    SipTestServer server(Tcp());
    SippRunner::Options o = PeerOptions("peer_asks.xml", Tcp(), server.Port());
    std::shared_ptr<SipSessionImpl> session = server.PeerSession(kPeerUser, o.localPort);
    SippRunner sipp(o);
    ASSERT_TRUE(sipp.Start());
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
    EXPECT_TRUE(server.Notifier().All().empty());
    std::string log = sipp.MessageLog();
    // One Allow header, whoever of the stack and the layer wrote it, naming what peers send.
    size_t allow = log.find("\nAllow:");
    ASSERT_NE(allow, std::string::npos) << log;
    // The match starts at the newline before the header, so the search for the line's end begins
    // one character later; otherwise it would find that same newline and give an empty line.
    std::string methods = log.substr(allow, log.find('\n', allow + 1) - allow);
    for (const char* method : {"REGISTER", "MESSAGE", "NOTIFY", "DO", "INVITE", "OPTIONS"}) {
        EXPECT_NE(methods.find(method), std::string::npos) << methods;
    }
    EXPECT_EQ(log.find("\nAllow:", allow + 1), std::string::npos) << log;
}

// No session is created for the peer's port here, unlike in the tests above. The refusals have to
// satisfy the SIPp scenario, leave the notifier empty and each write an error line.
TEST_P(SipMessageSippTest, RequestsFromAnAddressWithoutSessionAreRefused) {
    SipTestServer server(Tcp());
    // Must exist before SIPp starts, or the first refusals would be missing from the file.
    SipLogFile log;
    SippRunner::Options o = PeerOptions("peer_unknown.xml", Tcp(), server.Port());
    // SIPp's options for the user name and password it uses when answering an authentication
    // challenge.
    o.extra.insert(o.extra.end(), {"-au", kPeerUser, "-ap", kPeerPassword});
    SippRunner sipp(o);
    ASSERT_TRUE(sipp.Start());
    EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
    EXPECT_TRUE(server.Notifier().All().empty());

    std::string port = std::to_string(o.localPort);
    std::string nat = "RemoteNatIP:127.0.0.1,RemoteNatPort:" + port;
    // One line each for a MESSAGE, an INVITE and a logout that found no session. The level comes
    // first because the log's pattern puts it there, and the port is the one SIPp sent from.
    for (const std::string& text :
         {u8"ERROR MessageRequestHandle找不到SIP会话," + nat,
          u8"ERROR InviteRequestHandle找不到SIP会话," + nat,
          u8"ERROR 注销失败,找不到SIP会话,RemoteIP:127.0.0.1,RemotePort:" + port + "," + nat}) {
        EXPECT_TRUE(log.Contains(text)) << text << "\n" << log.Text();
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, SipMessageSippTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the two runs by transport in the test output.
                             return info.param ? "Tcp" : "Udp";
                         });

}  // namespace
}  // namespace kvsession
