// A peer (SIPp) registers with us over the SIP stack: it gets our digest challenge with a
// fresh nonce, and its credentials are checked against realm, nonce and password.
#include <gtest/gtest.h>
#include <osipparser2/osip_port.h>
#include <sys/socket.h>

#include <string>

#include "Platform/SipStack/eXosip2.h"
#include "Platform/SipStack/tests/SippRunner.h"
#include "Platform/SipStack/tests/TestStack.h"
#include "Signalling/Session/SipLayer/DigestNonceStore.h"

namespace {

using kvsiptest::EventPtr;
using kvsiptest::SippRunner;
using kvsiptest::TestStack;

constexpr const char* kRealm = "3402000000";  // our server name
constexpr const char* kUser = "34020000001320000001";
constexpr const char* kPassword = "12345678";

// Drops every quote, not just an outer pair, and turns null into an empty text. The user name goes
// through it because the check is given a plain user, while the other credentials are passed on as
// received.
std::string Unquoted(const char* text) {
    std::string s = text != nullptr ? text : "";
    std::string out;
    for (char c : s) {
        if (c != '"') out.push_back(c);
    }
    return out;
}

// The source a request came from, as the stack marked it in the top Via.
std::string Source(const osip_message_t* request) {
    // Index 0 is the topmost Via, the one added by the sender nearest to us.
    osip_via_t* via = nullptr;
    osip_message_get_via(request, 0, &via);
    osip_generic_param_t* received = nullptr;
    osip_generic_param_t* rport = nullptr;
    osip_via_param_get_byname(via, const_cast<char*>("received"), &received);
    osip_via_param_get_byname(via, const_cast<char*>("rport"), &rport);
    return std::string(received != nullptr ? received->gvalue : via->host) + ":" +
           (rport != nullptr ? rport->gvalue : via->port);
}

void Answer(eXosip_t* ctx, int tid, int status, const std::string& challenge) {
    // eXosip wants its lock held by the caller around building and sending an answer.
    eXosip_lock(ctx);
    osip_message_t* answer = nullptr;
    ASSERT_EQ(eXosip_message_build_answer(ctx, tid, status, &answer), 0);
    // An empty challenge means none: the final 200 or 421 goes out without a WWW-Authenticate
    // header.
    if (!challenge.empty()) osip_message_set_www_authenticate(answer, challenge.c_str());
    // Sending hands the message over to the stack, so it is not freed here.
    EXPECT_EQ(eXosip_message_send_answer(ctx, tid, status, answer), 0);
    eXosip_unlock(ctx);
}

// The challenge as the REGISTER handling writes it: "Digest", two blanks, realm and nonce.
std::string Challenge(const std::string& nonce) {
    osip_www_authenticate_t* w = nullptr;
    osip_www_authenticate_init(&w);
    // The blank at the end is deliberate: the writer adds its own after the scheme, which makes
    // the two blanks expected in "Digest  realm=".
    osip_www_authenticate_set_auth_type(w, osip_strdup("Digest "));
    // The header owns its values and frees them with osip_free, hence the osip_strdup copies. The
    // quotes are part of the value, as osip writes it out unchanged.
    osip_www_authenticate_set_realm(w, osip_strdup((std::string("\"") + kRealm + "\"").c_str()));
    osip_www_authenticate_set_nonce(w, osip_strdup(("\"" + nonce + "\"").c_str()));
    char* text = nullptr;
    osip_www_authenticate_to_str(w, &text);
    std::string value = text != nullptr ? text : "";
    // The text was allocated by osip for the caller, so it is copied into a string and released
    // separately from the header.
    osip_free(text);
    osip_www_authenticate_free(w);
    return value;
}

// The parameter selects the transport: true is TCP, false is UDP.
class RegisterChallengeSippTest : public ::testing::TestWithParam<bool> {};

TEST_P(RegisterChallengeSippTest, ChallengesThePeerAndChecksItsCredentials) {
    struct Case {
        const char* password;
        bool accepted;
    } cases[] = {{kPassword, true}, {"not-the-password", false}};
    // Each case has its own stack, nonce store and SIPp process, so no nonce or transaction
    // carries over from the accepted login to the refused one.
    for (const Case& c : cases) {
        TestStack stack(GetParam());
        DigestNonceStore nonces;
        SippRunner::Options o;
        o.scenario = "register_with_us.xml";
        o.tcp = GetParam();
        // The port has to be free for the transport in use, so the probing socket is of the
        // matching type.
        o.localPort = SippRunner::FreePort(o.tcp ? SOCK_STREAM : SOCK_DGRAM);
        o.remotePort = stack.Port();
        o.keys = {{"user", kUser}};
        // SIPp computes the digest itself from -au and -ap; the case's password goes in here, and
        // the check below keeps using ours.
        o.extra = {"-s", "SipServer", "-au", kUser, "-ap", c.password};
        SippRunner sipp(o);
        ASSERT_TRUE(sipp.Start());

        EventPtr first = stack.WaitFor(EXOSIP_MESSAGE_NEW);
        ASSERT_TRUE(first) << sipp.Diagnostics();
        ASSERT_STREQ(first->request->sip_method, "REGISTER");
        osip_authorization_t* auth = nullptr;
        // The first REGISTER must come without credentials, otherwise there would be nothing to
        // challenge.
        EXPECT_NE(osip_message_get_authorization(first->request, 0, &auth), 0);
        std::string peer = Source(first->request);
        // Issued before the answer is sent, since the nonce must be in the store when the second
        // REGISTER arrives.
        std::string nonce = nonces.Issue(peer);
        std::string challenge = Challenge(nonce);
        EXPECT_EQ(challenge, "Digest  realm=\"3402000000\", nonce=\"" + nonce + "\"");
        Answer(stack.Context(), first->tid, 401, challenge);

        EventPtr second = stack.WaitFor(EXOSIP_MESSAGE_NEW);
        ASSERT_TRUE(second) << sipp.Diagnostics();
        // The header belongs to the request, so auth is usable as long as the event in second is
        // alive.
        ASSERT_EQ(osip_message_get_authorization(second->request, 0, &auth), 0);
        ASSERT_NE(auth->uri, nullptr);
        EXPECT_EQ(Source(second->request), peer);
        // Realm and password are our own values, not the peer's. With the wrong password the nonce
        // and realm still match, so the refusal comes from the response alone.
        bool ok = CheckRegisterAuthorization(
            nonces, peer, kRealm, Unquoted(auth->username), kPassword, auth->uri,
            auth->realm != nullptr ? auth->realm : "", auth->nonce != nullptr ? auth->nonce : "",
            auth->response != nullptr ? auth->response : "");
        EXPECT_EQ(ok, c.accepted);
        Answer(stack.Context(), second->tid, ok ? 200 : 421, "");
        // SIPp is expected to end with 0 in both cases, so its message log has to tell which final
        // answer it received.
        EXPECT_EQ(sipp.Wait(), 0) << sipp.Diagnostics();
        EXPECT_NE(sipp.MessageLog().find(ok ? "SIP/2.0 200 OK" : "SIP/2.0 421"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, RegisterChallengeSippTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // GoogleTest puts this name into the test's name, where it must be
                             // unique and consist of letters and digits.
                             return info.param ? "Tcp" : "Udp";
                         });

}  // namespace
