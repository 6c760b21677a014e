/*
 * Checks digest login from both ends: the helpers play the client, which takes the nonce out of a
 * challenge and computes its response, and the tests hand those credentials to Verify with a
 * method and a password. The object that made the challenge has to verify the answer, since a
 * nonce it did not issue comes back as kStale. Response is first held against a fixed value,
 * because the helpers compute with that same function and an error in it could pass unseen. Expiry
 * is tested with a clock the test moves by hand.
 */
#include <gtest/gtest.h>

#include <regex>

#include "Testing/Platform/DigestAuthenticator.h"

using namespace kvtest;

namespace {

// A challenge without a lower-case hex nonce fails the test but does not stop it: the caller then
// goes on with an empty nonce.
std::string NonceOf(const std::string& challenge) {
    std::smatch match;
    EXPECT_TRUE(std::regex_search(challenge, match, std::regex("nonce=\"([0-9a-f]+)\"")));
    return match.size() > 1 ? match[1].str() : std::string();
}

DigestCredentials Answer(const std::string& challenge, const std::string& user,
                         const std::string& password) {
    DigestCredentials credentials;
    credentials.user = user;
    // Has to equal the realm the tests build their DigestAuthenticator with; the "other realm"
    // case below shows that a different one is rejected.
    credentials.realm = "34020000002000000001";
    credentials.nonce = NonceOf(challenge);
    credentials.uri = "sip:34020000002000000001@127.0.0.1:5060";
    credentials.response = DigestAuthenticator::Response(
        user, credentials.realm, password, credentials.nonce, "REGISTER", credentials.uri);
    return credentials;
}

}  // namespace

// RFC 2617 section 3.5 without qop (the RFC 2069 form): a value any digest implementation gives.
TEST(DigestAuthenticator, ComputesTheStandardResponse) {
    EXPECT_EQ(DigestAuthenticator::Response("Mufasa", "testrealm@host.com", "Circle Of Life",
                                            "dcd98b7102dd2f0e8b11d0f600bfb0c093", "GET",
                                            "/dir/index.html"),
              "670fd8c2df070c60b045671b8b24ff02");
}

TEST(DigestAuthenticator, ChallengesWithAFreshNonceEachTime) {
    DigestAuthenticator digest("34020000002000000001");
    const std::string first = digest.Challenge();
    EXPECT_NE(first.find("Digest realm=\"34020000002000000001\""), std::string::npos);
    EXPECT_EQ(NonceOf(first).size(), 32u);
    // Both challenges come from one object, so the nonce changes per call and not just per
    // instance.
    EXPECT_NE(NonceOf(first), NonceOf(digest.Challenge()));
}

TEST(DigestAuthenticator, AcceptsOnlyTheRightPasswordForItsOwnNonce) {
    DigestAuthenticator digest("34020000002000000001");
    // These credentials are verified several times below and still accepted at the end: a
    // successful check does not use up the nonce.
    const DigestCredentials good = Answer(digest.Challenge(), "admin", "secret");
    EXPECT_EQ(digest.Verify(good, "REGISTER", "secret"), DigestAuthenticator::Result::kAccepted);
    EXPECT_EQ(digest.Verify(good, "REGISTER", "other"), DigestAuthenticator::Result::kRejected);
    // The answer was computed for REGISTER, and the method is part of the hash.
    EXPECT_EQ(digest.Verify(good, "INVITE", "secret"), DigestAuthenticator::Result::kRejected);

    // The hex digits of a response may come in either case.
    DigestCredentials upper = good;
    for (char& c : upper.response) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(digest.Verify(upper, "REGISTER", "secret"), DigestAuthenticator::Result::kAccepted);

    struct Case {
        const char* what;
        void (*spoil)(DigestCredentials&);
        DigestAuthenticator::Result expected;
    };
    // The response is not computed again after a field is spoiled. Just the unknown nonce gives
    // kStale; the other cases give kRejected.
    const Case cases[] = {
        {"foreign nonce",
         [](DigestCredentials& c) { c.nonce = "0123456789abcdef0123456789abcdef"; },
         DigestAuthenticator::Result::kStale},
        {"other realm", [](DigestCredentials& c) { c.realm = "elsewhere"; },
         DigestAuthenticator::Result::kRejected},
        {"other user", [](DigestCredentials& c) { c.user = "guest"; },
         DigestAuthenticator::Result::kRejected},
        {"no uri", [](DigestCredentials& c) { c.uri.clear(); },
         DigestAuthenticator::Result::kRejected},
        {"other algorithm", [](DigestCredentials& c) { c.algorithm = "SHA-256"; },
         DigestAuthenticator::Result::kRejected},
        {"empty response", [](DigestCredentials& c) { c.response.clear(); },
         DigestAuthenticator::Result::kRejected},
    };
    for (const Case& test : cases) {
        DigestCredentials spoiled = good;
        test.spoil(spoiled);
        EXPECT_EQ(digest.Verify(spoiled, "REGISTER", "secret"), test.expected) << test.what;
    }
}

TEST(DigestAuthenticator, ANonceGoesStaleAfterItsLifetime) {
    // The authenticator reads this variable by reference, so time stands still until the test adds
    // to it.
    auto now = std::chrono::steady_clock::time_point();
    DigestAuthenticator digest("34020000002000000001", std::chrono::seconds(300),
                               [&] { return now; });
    const DigestCredentials credentials = Answer(digest.Challenge(), "admin", "secret");
    // The limit itself still counts as fresh: accepted at 300 s, stale at 301 s.
    now += std::chrono::seconds(300);
    EXPECT_EQ(digest.Verify(credentials, "REGISTER", "secret"),
              DigestAuthenticator::Result::kAccepted);
    now += std::chrono::seconds(1);
    EXPECT_EQ(digest.Verify(credentials, "REGISTER", "secret"),
              DigestAuthenticator::Result::kStale);
}
