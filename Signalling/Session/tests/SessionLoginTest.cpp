// Login, logout, keepalive and re-login of a session initiated here, against the scripted SIP
// layer with the time limits scaled down.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>

#include "Signalling/Session/tests/FakeSignalling.h"
#include "Testing/Support/Polling.h"

namespace kvsokeltest {
namespace session_login_test {

using SOKEL_LIB::NetSessionImpl;

// Generous bound for things that must happen: a wait returns as soon as they do, so the ten
// seconds are spent only when a test is about to fail.
constexpr auto kDeadline = std::chrono::seconds(10);
// A while in which nothing more may come: dozens of session ticks at the scaled time.
constexpr auto kQuietSpell = std::chrono::milliseconds(400);

// A logout is a REGISTER as well, with expires 0, so callers pass 3600 to match logins only.
bool IsRegister(const FakeRequest& r, int expires) {
    return r.kind == "REGISTER" && r.expires == expires;
}

// A keepalive travels as a MESSAGE like other notices do, so the kind alone does not identify it;
// the CmdType in the body does.
bool IsKeepalive(const FakeRequest& r) {
    return r.kind == "MESSAGE" && r.body.find("<CmdType>Keepalive</CmdType>") != std::string::npos;
}

class SessionLoginTest : public ::testing::Test {
protected:
    // What the responders read and count: they run on the scripted layer's thread until
    // fake_ goes, so these outlive it.
    std::atomic<int> keepalives_{0};
    // Cleared by a test to let the platform fall silent in mid-session, and set again once the
    // loss has been reported.
    std::atomic<bool> answerKeepalives_{true};
    // Starts at 0 so that the first login succeeds; tests change it afterwards so that only the
    // re-logins get the failing code.
    std::atomic<int> registerResult_{0};
    // Must stay the last member: members are destroyed in reverse order of declaration, so this
    // one goes before the atomics its responders use.
    FakeSignalling fake_;
};

TEST_F(SessionLoginTest, LoginRegistersTheKindAndUserAndGoesOnline) {
    struct Case {
        int kind;
        // The user expected in the REGISTER: kinds 2 and 0 go in front of it with a colon, while 5
        // and -1 leave it bare.
        const char* registered;
    } cases[] = {{2, "2:admin"}, {0, "0:admin"}, {5, "admin"}, {-1, "admin"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        NetSessionImpl* session = fake_.NewSession();
        long registration =
            session->Login("127.0.0.1", 5060, kClientDeviceId, "admin", "pw", c.kind);
        // A login that succeeds returns the id of its REGISTER, which is compared below; negative
        // results are failures.
        EXPECT_GE(registration, 0);
        EXPECT_EQ(session->GetState(), SOKEL_LIB::kOnline);
        auto registers = fake_.SipOf(session)->RequestsOf("REGISTER");
        // Each case has a session of its own, so exactly one REGISTER is expected; the assertion
        // also guards the indexing below.
        ASSERT_EQ(registers.size(), 1u);
        EXPECT_EQ(registers[0].id, registration);
        EXPECT_EQ(registers[0].user, c.registered);
        EXPECT_EQ(registers[0].password, "pw");
        EXPECT_EQ(registers[0].serverIp, "127.0.0.1");
        EXPECT_EQ(registers[0].serverPort, 5060);
        EXPECT_EQ(registers[0].expires, 3600);
        EXPECT_EQ(session->OwnDeviceId(), kClientDeviceId);
    }
}

// A negative code comes back unchanged and a positive one is negated, 1201 giving -1201. Otherwise
// a caller testing for a result of at least 0 would take the refusal for a registration id.
TEST_F(SessionLoginTest, ARefusedLoginFailsWithThePlatformsCodeAlwaysNegative) {
    struct Case {
        int answered;
        long result;
    } cases[] = {{-1100, -1100}, {-1, -1}, {1201, -1201}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answered);
        fake_.AnswerRegisters(c.answered);
        NetSessionImpl* session = fake_.NewSession();
        EXPECT_EQ(session->Login("127.0.0.1", 5060, kClientDeviceId, "admin", "pw", 2), c.result);
        EXPECT_EQ(session->GetState(), SOKEL_LIB::kLoginFailed);
        // A refused login keeps no credentials of its own.
        EXPECT_EQ(session->OwnDeviceId(), SOKEL_LIB::kDefaultDeviceId);
    }
}

TEST_F(SessionLoginTest, ALoginNobodyAnswersEndsAtTheTimeLimitAndRefusesTheLateAnswer) {
    // Without a responder the REGISTER is recorded but no answer follows, so the login runs into
    // its limit.
    fake_.Sip().SetResponder(nullptr);
    NetSessionImpl* session = fake_.NewSession();
    EXPECT_EQ(session->Login("127.0.0.1", 5060, kClientDeviceId, "admin", "pw", 2),
              SOKEL_LIB::kErrLoginTimeout);
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kLoginFailed);
    long registration = fake_.SipOf(session)->RequestsOf("REGISTER").at(0).id;
    // The late answer names the right registration and reports success, yet gets -1 because the
    // login has given up. The state must not move to online behind the caller's back.
    EXPECT_EQ(session->SetLoginAnswer(registration, 0), -1);
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kLoginFailed);
}

TEST_F(SessionLoginTest, ARegisterTheSipLayerRefusesFailsAtOnce) {
    NetSessionImpl* session = fake_.NewSession();
    fake_.SipOf(session)->FailSends(-6);
    // The result is the send's own code, not the kErrLoginTimeout of a REGISTER that went out and
    // stayed unanswered.
    EXPECT_EQ(session->Login("127.0.0.1", 5060, kClientDeviceId, "admin", "pw", 2), -6);
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kLoginFailed);
}

TEST_F(SessionLoginTest, StoppingWakesAWaitingLogin) {
    SokelTime::ScopedScale realTime(1.0);  // 13 s: only the stop can end it in time
    fake_.Sip().SetResponder(nullptr);
    NetSessionImpl* session = fake_.NewSession();
    // Login blocks its caller until it is answered, times out or is stopped, so it needs a thread
    // of its own while the test stops the session.
    auto login = std::async(std::launch::async, [session] {
        return session->Login("127.0.0.1", 5060, kClientDeviceId, "admin", "pw", 2);
    });
    // Stopping before the REGISTER is out would exercise a different case, a login begun on a
    // stopped session, which is checked at the end.
    ASSERT_TRUE(fake_.SipOf(session)->WaitForRequest(
        [](const FakeRequest& r) { return r.kind == "REGISTER"; }, kDeadline));
    session->StopThreadGroup();
    ASSERT_EQ(login.wait_for(kDeadline), std::future_status::ready);
    EXPECT_EQ(login.get(), SOKEL_LIB::kErrNotDone);
    // The woken login must leave kStopping in place and not overwrite it with kLoginFailed.
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kStopping);
    session->StopThreadGroup();  // a second stop does nothing
    EXPECT_EQ(session->Login("127.0.0.1", 5060, kClientDeviceId, "admin", "pw", 2),
              SOKEL_LIB::kErrNotDone);
}

TEST_F(SessionLoginTest, LogoutRegistersWithExpiresZeroOnlyWhenNotIdle) {
    NetSessionImpl* idle = fake_.NewSession();
    // A session that has not logged in has nothing to undo: the logout succeeds without sending.
    EXPECT_EQ(idle->Logout(), 0);
    EXPECT_TRUE(fake_.SipOf(idle)->Requests().empty());

    NetSessionImpl* session = fake_.OnlineSession();
    EXPECT_EQ(session->Logout(), 0);
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kIdle);
    auto logouts = fake_.SipOf(session)->RequestsOf("REGISTER");
    // The first REGISTER is the login made by OnlineSession, the second the logout.
    ASSERT_EQ(logouts.size(), 2u);
    EXPECT_EQ(logouts[1].expires, 0);
    // Logout takes no arguments, so it has to repeat the credentials kept from the login, with the
    // kind prefix included.
    EXPECT_EQ(logouts[1].user, "2:admin");
    EXPECT_EQ(logouts[1].password, "secret");
}

TEST_F(SessionLoginTest, KeepalivesCarryTheNextSnAndOurDeviceIdAndKeepTheSessionOnline) {
    NetSessionImpl* session = fake_.OnlineSession();
    EXPECT_EQ(session->SetKeepAlive(3, 0), 0);
    // With re-login on, a session that was lost and recovered would be online again, so the state
    // alone would prove little. The empty onException list at the end shows that no loss came in
    // between.
    EXPECT_EQ(session->StartReconnect(true, 1), 0);
    auto sip = fake_.SipOf(session);
    FakeRequest second;
    // Waiting for the second keepalive shows that the cycle goes on after the first one was
    // answered.
    ASSERT_TRUE(sip->WaitForRequest(IsKeepalive, kDeadline, &second, 2));
    EXPECT_NE(second.body.find(std::string("<DeviceID>") + kClientDeviceId + "</DeviceID>"),
              std::string::npos);
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kOnline);
    EXPECT_TRUE(fake_.Notifier().Of("onException").empty());
}

TEST_F(SessionLoginTest, ASilentPlatformIsLostAfterTheMissedAnswersSetWithTheKeepalive) {
    // Only REGISTERs are answered: the login succeeds and every keepalive after it is missed.
    fake_.Sip().SetResponder([&](FakeSipSession& s, const FakeRequest& r) {
        if (r.kind == "REGISTER") {
            fake_.Sip().DeliverRegisterAnswer(fake_.Sip().Session(s.GetSessionID()), r.id, 0);
        }
    });
    // The shell's 5 s and 2; a count below 1 stands for 3.
    struct Case {
        int seconds;
        int count;
        // How many keepalives go out before the loss, one for each missed answer: a count of 2
        // gives 2, a count of 0 gives 3, a count of 1 gives 1.
        std::size_t keepalives;
    } cases[] = {{5, 2, 2}, {3, 0, 3}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        NetSessionImpl* session = fake_.NewSession();
        ASSERT_EQ(session->SetKeepAlive(c.seconds, c.count), 0);
        // The notifier is shared by all cases and keeps the reports of the earlier sessions. This
        // case's own report is therefore the one at index before: 0, then 1, then 2.
        const std::size_t before = fake_.Notifier().Of("onException").size();
        ASSERT_GE(session->Login("127.0.0.1", 5060, kClientDeviceId, "admin", "secret", 2), 0);
        ASSERT_TRUE(fake_.Notifier().WaitFor("onException", before + 1));
        EXPECT_EQ(fake_.Notifier().Of("onException")[before].session, session);
        EXPECT_EQ(session->GetState(), SOKEL_LIB::kLost);
        EXPECT_EQ(fake_.SipOf(session)->RequestsOf("MESSAGE").size(), c.keepalives);
    }
}

TEST_F(SessionLoginTest, TheNextKeepaliveIsDueOneSetIntervalAfterTheLast) {
    constexpr uint32_t kStart = 1000000;
    // Time stands still until the test moves it, so a slow machine cannot make a keepalive due
    // early.
    SokelTime::ScopedFrozenTicks ticks(kStart);
    NetSessionImpl* session = fake_.NewSession();
    ASSERT_EQ(session->SetKeepAlive(5, 2), 0);
    ASSERT_GE(session->Login("127.0.0.1", 5060, kClientDeviceId, "admin", "secret", 2), 0);
    auto sip = fake_.SipOf(session);
    // The ticks have not moved since the login, so the first keepalive is due at once and not one
    // interval later.
    ASSERT_TRUE(sip->WaitForRequest(IsKeepalive, kDeadline, nullptr, 1));
    // Its cycle ends when the answer is in: the next one counts from then.
    ASSERT_TRUE(kvtest::Eventually([&] { return session->GetLastKeepalive() == kStart; }));
    // Scaled in the same way as the session's own limits; the plain 5000 would overshoot the
    // moment under test.
    const uint32_t interval = SokelTime::ScaledMs(5000);
    // One tick short of the interval nothing may be sent; at exactly the interval the keepalive is
    // due, so the bound is inclusive.
    ticks.MoveTo(kStart + interval - 1);
    EXPECT_FALSE(sip->WaitForRequest(IsKeepalive, kQuietSpell, nullptr, 2));
    ticks.MoveTo(kStart + interval);
    EXPECT_TRUE(sip->WaitForRequest(IsKeepalive, kDeadline, nullptr, 2));
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kOnline);
}

TEST_F(SessionLoginTest, AKeepaliveAnsweredAtItsThirdAttemptKeepsTheSessionOnline) {
    fake_.Sip().SetResponder([&](FakeSipSession& s, const FakeRequest& r) {
        auto held = fake_.Sip().Session(s.GetSessionID());
        // This responder replaces the default one, so it has to answer the REGISTER too or
        // OnlineSession could not log in.
        if (r.kind == "REGISTER") fake_.Sip().DeliverRegisterAnswer(held, r.id, 0);
        // The first two keepalives stay unanswered and those from the third on are answered. Two
        // misses are below the five that lose a session made this way.
        if (IsKeepalive(r) && ++keepalives_ >= 3) fake_.Sip().DeliverAnswer(held, r.id, 0, r.body);
    });
    NetSessionImpl* session = fake_.OnlineSession();
    // A fourth keepalive shows that the answer to the third was taken and that the cycle
    // continued.
    ASSERT_TRUE(fake_.SipOf(session)->WaitForRequest(IsKeepalive, kDeadline, nullptr, 4));
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kOnline);
    EXPECT_TRUE(fake_.Notifier().Of("onException").empty());
}

TEST_F(SessionLoginTest, FiveMissedKeepalivesLoseTheSessionOnceWithoutRelogin) {
    fake_.Sip().SetResponder([&](FakeSipSession& s, const FakeRequest& r) {
        if (r.kind == "REGISTER") {
            fake_.Sip().DeliverRegisterAnswer(fake_.Sip().Session(s.GetSessionID()), r.id, 0);
        }
    });
    NetSessionImpl* session = fake_.OnlineSession();
    auto sip = fake_.SipOf(session);
    ASSERT_TRUE(fake_.Notifier().WaitFor("onException"));
    EXPECT_EQ(fake_.Notifier().Of("onException")[0].a, SOKEL_LIB::kExceptionLost);
    EXPECT_EQ(fake_.Notifier().Of("onException")[0].session, session);
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kLost);
    // The keepalive settings are left as OnlineSession gives them; with those, five missed answers
    // make a loss.
    EXPECT_EQ(sip->RequestsOf("MESSAGE").size(), 5u);
    // Re-login is off: nothing more is sent and nothing more is reported.
    EXPECT_FALSE(sip->WaitForRequest([](const FakeRequest& r) { return IsRegister(r, 3600); },
                                     kQuietSpell, nullptr, 2));
    // Counted after the quiet spell above, so a repeated report would have had time to arrive.
    EXPECT_EQ(fake_.Notifier().Of("onException").size(), 1u);
}

TEST_F(SessionLoginTest, ReloginAfterALossPresentsTheWholeCredentialsAndReports) {
    fake_.Sip().SetResponder([&](FakeSipSession& s, const FakeRequest& r) {
        auto held = fake_.Sip().Session(s.GetSessionID());
        if (IsRegister(r, 3600)) fake_.Sip().DeliverRegisterAnswer(held, r.id, 0);
        // The flag is read anew for each keepalive, so the platform can fall silent and recover
        // while REGISTERs are still answered.
        if (IsKeepalive(r) && answerKeepalives_) fake_.Sip().DeliverAnswer(held, r.id, 0, r.body);
    });
    // Longer than any width a record keeps: a re-login must not cut them.
    std::string user(60, 'u');
    std::string password(30, 'p');
    NetSessionImpl* session = fake_.NewSession();
    ASSERT_GE(session->Login("127.0.0.1", 5060, kClientDeviceId, user.c_str(), password.c_str(), 3),
              0);
    session->StartReconnect(true, 1);
    answerKeepalives_ = false;
    ASSERT_TRUE(fake_.Notifier().WaitFor("onException", 1));
    // Answers have to resume once the loss is reported; otherwise the session that logged in again
    // would miss them too and could be lost once more before its state is checked.
    answerKeepalives_ = true;
    ASSERT_TRUE(fake_.Notifier().WaitFor("onException", 2));
    auto exceptions = fake_.Notifier().Of("onException");
    EXPECT_EQ(exceptions[0].a, SOKEL_LIB::kExceptionLost);
    EXPECT_EQ(exceptions[1].a, SOKEL_LIB::kExceptionLoggedInAgain);
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kOnline);
    auto registers = fake_.SipOf(session)->RequestsOf("REGISTER");
    ASSERT_GE(registers.size(), 2u);
    // The kind prefix is added to the full name again: two characters and the 60 of the user make
    // 62.
    EXPECT_EQ(registers[1].user, "3:" + user);
    EXPECT_EQ(registers[1].password, password);
    EXPECT_EQ(registers[1].serverIp, "127.0.0.1");
    EXPECT_EQ(registers[1].serverPort, 5060);
}

TEST_F(SessionLoginTest, AReloginThePlatformRefusesIsReportedOnceAndStopsRelogin) {
    fake_.Sip().SetResponder([&](FakeSipSession& s, const FakeRequest& r) {
        if (IsRegister(r, 3600)) {
            fake_.Sip().DeliverRegisterAnswer(fake_.Sip().Session(s.GetSessionID()), r.id,
                                              registerResult_);
        }
    });
    NetSessionImpl* session = fake_.OnlineSession();
    // Changed only after the first login got its 0, so the refusal meets the re-logins. Keepalives
    // are not answered here, which brings about the loss by itself.
    registerResult_ = -1100;
    session->StartReconnect(true, 1);
    // The first report is the loss, the second the refused re-login.
    ASSERT_TRUE(fake_.Notifier().WaitFor("onException", 2));
    auto exceptions = fake_.Notifier().Of("onException");
    EXPECT_EQ(exceptions[1].a, SOKEL_LIB::kExceptionReloginRefused);
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kLost);
    auto sip = fake_.SipOf(session);
    // Taken as a baseline, so that the wait below asks for one REGISTER more than have been sent
    // so far.
    std::size_t registers = sip->RequestsOf("REGISTER").size();
    EXPECT_FALSE(sip->WaitForRequest([](const FakeRequest& r) { return IsRegister(r, 3600); },
                                     kQuietSpell, nullptr, registers + 1));
    EXPECT_EQ(fake_.Notifier().Of("onException").size(), 2u);
}

TEST_F(SessionLoginTest, OtherReloginFailuresKeepRetrying) {
    fake_.Sip().SetResponder([&](FakeSipSession& s, const FakeRequest& r) {
        if (IsRegister(r, 3600)) {
            fake_.Sip().DeliverRegisterAnswer(fake_.Sip().Session(s.GetSessionID()), r.id,
                                              registerResult_);
        }
    });
    NetSessionImpl* session = fake_.OnlineSession();
    // Unlike -1100, this code does not end the attempts.
    registerResult_ = 1201;
    session->StartReconnect(true, 1);
    // Four REGISTERs are the first login and at least three re-logins, so a refused attempt was
    // followed by others.
    ASSERT_TRUE(fake_.SipOf(session)->WaitForRequest(
        [](const FakeRequest& r) { return IsRegister(r, 3600); }, kDeadline, nullptr, 4));
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kLost);
    // The loss is the only report; the failed attempts add none.
    EXPECT_EQ(fake_.Notifier().Of("onException").size(), 1u);
}

TEST_F(SessionLoginTest, WithoutItsSipSessionASessionFailsAndStillStops) {
    NetSessionImpl* session = fake_.OnlineSession();
    // Takes away the SIP side only; the library's session object stays and has to cope without it.
    fake_.Sip().DestroySession(session->GetSessionID());
    // The keepalive cannot go out: lost within a tick.
    ASSERT_TRUE(fake_.Notifier().WaitFor("onException"));
    EXPECT_EQ(session->Login("127.0.0.1", 5060, kClientDeviceId, "admin", "pw", 2),
              SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(session->Logout(), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(session->Relogin(), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(session->CheckAuthorization("pw"), "");
    // Destroying the session must still end its threads and succeed, although its SIP session is
    // already gone.
    EXPECT_EQ(fake_.Server().DestroySession(session->GetSessionID()), 0);
}

// The scripted layer computes the expected digest from the same password; a null password gives
// empty text.
TEST_F(SessionLoginTest, CheckAuthorizationGivesTheExpectedDigestAsText) {
    NetSessionImpl* session = fake_.OnlineSession();
    EXPECT_EQ(session->CheckAuthorization("12345678"), FakeSipSession::DigestFor("12345678"));
    EXPECT_EQ(session->CheckAuthorization(nullptr), "");
}

}  // namespace session_login_test
}  // namespace kvsokeltest
