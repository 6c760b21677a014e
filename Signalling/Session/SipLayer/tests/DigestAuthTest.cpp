/*
 * Pins the digest computation and the nonce bookkeeping that a REGISTER is checked with. The first
 * group compares hashes with fixed values, both through the one-call register helper and through
 * the separate HA1, response and hex functions. The second group drives a nonce store with a clock
 * moved by hand, so expiry is tested without sleeping. The last test joins both: a nonce issued by
 * the store goes into a response, and the pair is then presented to the check with one thing
 * altered per refused case.
 */
#include <gtest/gtest.h>

#include <string>

#include "Signalling/Session/SipLayer/DigestAuth.h"
#include "Signalling/Session/SipLayer/DigestNonceStore.h"

namespace {

// Expected values computed once with python3's hashlib (RFC 2617 formulas, texts as UTF-8
// bytes) and written here.
struct DigestRow {
    const char* user;
    const char* realm;
    const char* password;
    // Kept bare here; the test puts the quotes around it before the call.
    const char* uri;
    const char* nonce;
    const char* response;
};

// The rows go beyond the ordinary one: an empty realm and password, a colon inside the user name
// and inside a password, which is also the separator of the hashed text, a password with a
// two-byte UTF-8 character, and a realm with blanks.
const DigestRow kRegisterRows[] = {
    {"34020000001320000001", "3402000000", "12345678", "sip:34020000002000000001@3402000000",
     "0a1b2c3d4e5f6789", "f8dacb7e09581101435e8e2009a9a47f"},
    {"admin", "", "", "sip:a@b", "0000000000000000", "6431867f19f4f119cc84310a51951911"},
    {"1:operator", "3402000000", u8"pässword", "sip:SipServer@192.168.1.10:5060",
     "ffffffffffffffff", "9ef5ab5c9c86676805652d8160365261"},
    {"u", "realm with space", "p:w", "sip:x@127.0.0.1:5061;transport=tcp", "1234567890abcdef",
     "7de89d13a7bf66d6777a9beadb414858"},
};

// The stored uri is the Authorization's, quotes included; the table's digests are over the
// bare uri.
TEST(DigestAuthTest, RegisterResponseOfTheQuotedUriEqualsTheStandardDigestOfTheBareOne) {
    for (const DigestRow& r : kRegisterRows) {
        // The helper takes the realm before the user, the other way round than the table's
        // columns; swapping them still compiles, since both are texts.
        std::string quoted = RegisterDigestResponse(r.realm, r.user, r.password,
                                                    std::string("\"") + r.uri + "\"", r.nonce);
        EXPECT_EQ(quoted, r.response) << r.user;
        EXPECT_EQ(quoted.find_first_of("ABCDEF"), std::string::npos);
    }
}

// The cut goes by length and not by looking for quotes: "ab" has two characters and stays whole,
// "\"ab\"" has four and becomes ab, and "xbx" has three and becomes b although it holds no quote
// at all.
TEST(DigestAuthTest, StripsExactlyOneCharacterAtEachEndOfAStoredUriOverTwoCharacters) {
    // python3: the digest of uri "ab" (both ways below), and of "b".
    EXPECT_EQ(RegisterDigestResponse("r", "u", "p", "ab", "n"), "b22add0869127590a63026646f68e8c2");
    EXPECT_EQ(RegisterDigestResponse("r", "u", "p", "\"ab\"", "n"),
              "b22add0869127590a63026646f68e8c2");
    EXPECT_EQ(RegisterDigestResponse("r", "u", "p", "xbx", "n"),
              "7d5cf95816cab3821c21d4ebab9f00dc");
}

TEST(DigestAuthTest, CalcFunctionsFollowRfc2617IncludingQopForms) {
    HASHHEX ha1;
    // A null realm is accepted. The nonce and cnonce enter HA1 only for MD5-sess, so with plain
    // MD5 their values must not change the result.
    DigestCalcHA1("MD5", "admin", nullptr, "", "ignored", "ignored", ha1);
    EXPECT_STREQ(ha1, "1f7d50c56381bb05217922bda930004c");  // MD5("admin:")

    // From here on ha1 is that of alice, and the responses below are all built on it.
    DigestCalcHA1("MD5", "alice", "atlanta.com", "secret", nullptr, nullptr, ha1);
    HASHHEX response;
    // With qop "auth" the nonce count, the cnonce and the qop itself are hashed between the nonce
    // and the hash of method and uri.
    DigestCalcResponse(ha1, "dcd98b7102dd2f0e8b11d0f600bfb0c093", "00000001", "0a4f113b", "auth", 0,
                       "INVITE", "sip:bob@biloxi.com", nullptr, response);
    EXPECT_STREQ(response, "7cb6da45edd4e81b7d901940633b42d6");
    HASHHEX entity = "841a2d689ad86bd1611447453c22c6fc";  // MD5("body")
    // The same request with "auth-int" also hashes the entity digest, so the response has to
    // differ from the one above.
    DigestCalcResponse(ha1, "dcd98b7102dd2f0e8b11d0f600bfb0c093", "00000001", "0a4f113b",
                       "auth-int", 0, "INVITE", "sip:bob@biloxi.com", entity, response);
    EXPECT_STREQ(response, "30d64e0b7d40558ba3e3efed4026d029");

    HASHHEX plain;
    // The reference without any qop: the short form over HA1, nonce and the hash of method and
    // uri.
    DigestCalcResponse(ha1, "n", nullptr, nullptr, nullptr, 0, "INVITE", "sip:bob@biloxi.com",
                       nullptr, plain);
    // An unknown qop, or a known one in other letter case, falls back to the short form, so the
    // nonce count and cnonce passed along leave no trace in the response.
    for (const char* qop : {"bogus", "AUTH"}) {
        DigestCalcResponse(ha1, "n", "00000001", "c", qop, 0, "INVITE", "sip:bob@biloxi.com",
                           nullptr, response);
        EXPECT_STREQ(response, plain) << qop;
    }
}

TEST(DigestAuthTest, CvtHexWritesLowerCaseHighNibbleFirst) {
    HASH bin = {0x00, 0x01, 0xab, 0xcd, 0xef, 0x10, 0x99, 0xff,
                0x7a, 0x5c, 0x3e, 0x2b, 0x1d, 0x0f, 0xf0, 0x80};
    // Left uninitialised, so the string comparison also shows that CvtHex writes the closing NUL.
    // Bytes such as 0x01 and 0x0f show that a leading zero digit is kept.
    HASHHEX hex;
    CvtHex(bin, hex);
    EXPECT_STREQ(hex, "0001abcdef1099ff7a5c3e2b1d0ff080");
}

// A clock that stands still until a test moves it. The stores read it through a lambda that
// captures it by reference, so it has to be declared before the store and outlive it.
class FakeClock {
public:
    std::chrono::steady_clock::time_point Now() const { return now_; }
    void Advance(std::chrono::seconds s) { now_ += s; }

private:
    // Starts at the clock's epoch; the tests rely only on the time passed since a nonce was
    // issued.
    std::chrono::steady_clock::time_point now_{};
};

TEST(DigestNonceStoreTest, IssuesFreshNoncesPerChallengeKeptForTheirPeerUntilExpiry) {
    FakeClock clock;
    DigestNonceStore store(std::chrono::seconds(60), [&] { return clock.Now(); });
    std::string first = store.Issue("127.0.0.1:5060");
    ASSERT_EQ(first.size(), 16u);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_TRUE(store.IsCurrent("127.0.0.1:5060", first));
    EXPECT_FALSE(store.IsCurrent("127.0.0.1:5070", first));  // another peer's

    // One peer holds one current nonce: issuing again for the same peer makes the earlier one
    // worthless at once, long before it expires.
    std::string second = store.Issue("127.0.0.1:5060");
    EXPECT_NE(second, first);
    EXPECT_FALSE(store.IsCurrent("127.0.0.1:5060", first));  // replaced
    EXPECT_TRUE(store.IsCurrent("127.0.0.1:5060", second));

    // The lifetime of 60 seconds excludes its end: at 59 seconds the nonce still counts, at
    // exactly 60 it no longer does.
    clock.Advance(std::chrono::seconds(59));
    EXPECT_TRUE(store.IsCurrent("127.0.0.1:5060", second));
    clock.Advance(std::chrono::seconds(1));
    EXPECT_FALSE(store.IsCurrent("127.0.0.1:5060", second));
    EXPECT_FALSE(store.IsCurrent("127.0.0.1:5060", ""));
}

TEST(DigestNonceStoreTest, TakenNonceIsUsedUp) {
    FakeClock clock;
    DigestNonceStore store(std::chrono::seconds(60), [&] { return clock.Now(); });
    std::string nonce = store.Issue("127.0.0.1:5060");
    // The two refused attempts come before the good one on purpose: they show that a wrong peer or
    // a wrong nonce does not use up what the store holds for the real peer.
    EXPECT_FALSE(store.Take("127.0.0.1:5070", nonce));  // not that peer's
    EXPECT_FALSE(store.Take("127.0.0.1:5060", "0123456789abcdef"));
    EXPECT_TRUE(store.Take("127.0.0.1:5060", nonce));
    EXPECT_FALSE(store.Take("127.0.0.1:5060", nonce));  // a repeated request with it
    EXPECT_FALSE(store.IsCurrent("127.0.0.1:5060", nonce));
    // A new nonce after a taken one, so that the refusal below comes from its age and not from
    // earlier use.
    std::string late = store.Issue("127.0.0.1:5060");
    clock.Advance(std::chrono::seconds(60));
    EXPECT_FALSE(store.Take("127.0.0.1:5060", late));  // expired
}

TEST(DigestNonceStoreTest, KeepsAtMostItsLimitOfPeers) {
    FakeClock clock;
    DigestNonceStore store(std::chrono::seconds(600), [&] { return clock.Now(); });
    std::string oldest = store.Issue("peer-0");
    // Makes peer-0 older than the peers that follow. With a lifetime of 600 seconds its nonce
    // cannot have expired by the end, so its loss must come from the limit.
    clock.Advance(std::chrono::seconds(1));
    // Runs up to and including kMaxPeers; with peer-0 that is one peer more than the limit.
    for (size_t i = 1; i <= DigestNonceStore::kMaxPeers; ++i)
        store.Issue("peer-" + std::to_string(i));
    EXPECT_FALSE(store.IsCurrent("peer-0", oldest));
}

TEST(DigestNonceStoreTest, CheckWantsOurRealmThePeersNonceAndTheRightResponse) {
    DigestNonceStore store;
    const std::string peer = "127.0.0.1:5060";
    std::string nonce = store.Issue(peer);
    const std::string uri = "\"sip:34020000002000000001@3402000000\"";
    // The response is computed over the uri with its quotes, in the form the check receives it.
    std::string good =
        RegisterDigestResponse("3402000000", "34020000001320000001", "12345678", uri, nonce);
    // The two accepted cases come first and share one nonce, so the check must leave the nonce
    // current instead of taking it. They also show that realm, nonce and response may arrive with
    // or without quotes.
    struct Case {
        std::string peer, realm, nonce, response, uri;
        bool accepted;
    } cases[] = {
        {peer, "\"3402000000\"", "\"" + nonce + "\"", "\"" + good + "\"", uri, true},
        {peer, "3402000000", nonce, good, uri, true},
        {peer, "3402000000", nonce, "\"" + std::string(32, '0') + "\"", uri, false},
        {peer, "3402000001", nonce, good, uri, false},
        {peer, "3402000000", "0123456789abcdef", good, uri, false},
        {"127.0.0.1:5061", "3402000000", nonce, good, uri, false},
        {peer, "3402000000", nonce, good, "\"" + std::string(kMaxDigestUriLength, 'a') + "\"",
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckRegisterAuthorization(store, c.peer, "3402000000", "34020000001320000001",
                                             "12345678", c.uri, c.realm, c.nonce, c.response),
                  c.accepted)
            << c.peer << " " << c.realm << " " << c.nonce << " " << c.response;
    }
}

}  // namespace
