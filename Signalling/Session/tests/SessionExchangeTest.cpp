// The exchange of requests and answers: every wait is keyed by its own transaction or SN, so
// an answer wakes only its own request, and every wait ends at once when the session stops.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "Signalling/Codec/CmdType.h"
#include "Signalling/Session/SokelTime.h"
#include "Signalling/Session/tests/FakeSignalling.h"
#include "Signalling/Session/tests/NetSessionTestAccess.h"

namespace kvsokeltest {
namespace session_exchange_test {

using SOKEL_LIB::AnswerSlot;
using SOKEL_LIB::Exchange;
using SOKEL_LIB::ExchangeSpec;
using SOKEL_LIB::NetSessionImpl;
using SOKEL_LIB::NetSessionTestAccess;
using SOKEL_LIB::RequestHold;
using Outcome = SOKEL_LIB::Exchange::Outcome;

constexpr auto kDeadline = std::chrono::seconds(10);

// The name is captured by value, since the builder may run on another thread after the caller's
// text is gone. The SN comes from the session when the body is built.
SOKEL_LIB::BodyBuilder Body(const std::string& name) {
    return [name](int sn, std::string& xml) {
        xml = "<?xml version=\"1.0\"?><Query><CmdType>" + name + "</CmdType><SN>" +
              std::to_string(sn) + "</SN></Query>";
        return true;
    };
}

// The "<" after the name makes the match exact: "CustomGroupTemp" does not match a body with
// "CustomGroupTempCatalog".
bool IsMessageWithCmdType(const FakeRequest& r, const std::string& name) {
    return r.kind == "MESSAGE" && r.body.find("<CmdType>" + name + "<") != std::string::npos;
}

// Starts the blocking exchange on a thread of its own, leaving the test free to play the platform.
// Name and spec are copied, but session and slot are not, so both must outlive the future.
std::future<Exchange> SendOn(NetSessionImpl* session, AnswerSlot& slot, const std::string& name,
                             ExchangeSpec spec = ExchangeSpec()) {
    return std::async(std::launch::async, [session, &slot, name, spec] {
        // The hold is taken on the thread that waits and is kept until the exchange is over.
        RequestHold hold = slot.Hold();
        return session->SendAndWait(hold, Body(name), spec);
    });
}

class SessionExchangeTest : public ::testing::Test {
protected:
    // Real time limits: only the answers end these waits.
    FakeSignalling fake_{1.0};
};

// Two families wait at the same time, and each is woken separately, so a mixed-up answer shows as
// the wrong one ending.
TEST_F(SessionExchangeTest, AnAnswerWakesOnlyTheExchangeOfItsTransaction) {
    NetSessionImpl* session = fake_.OnlineSession();
    auto sip = fake_.SipOf(session);
    auto departments =
        SendOn(session, NetSessionTestAccess::DepartmentSlot(*session), "DepartmentList");
    auto privileges =
        SendOn(session, NetSessionTestAccess::PrivilegeSlot(*session), "PrivilegeCatalog");
    FakeRequest d;
    FakeRequest p;
    ASSERT_TRUE(sip->WaitForRequest(
        [](const FakeRequest& r) { return IsMessageWithCmdType(r, "DepartmentList"); }, kDeadline,
        &d));
    ASSERT_TRUE(sip->WaitForRequest(
        [](const FakeRequest& r) { return IsMessageWithCmdType(r, "PrivilegeCatalog"); }, kDeadline,
        &p));

    // Answers for other transactions of the same family wake nobody.
    NetSessionTestAccess::DepartmentSlot(*session).Answer(p.id, 0);
    NetSessionTestAccess::DepartmentSlot(*session).Answer(d.id + 1000, 0);
    // Refuses the privilege request only. Its code 1201 must come back in the exchange, as a
    // refusal and not as a missing answer.
    fake_.Sip().DeliverAnswer(sip, p.id, 1201, p.body);
    Exchange x = privileges.get();
    EXPECT_EQ(x.outcome, Outcome::kRefused);
    EXPECT_EQ(x.code, 1201);
    // A wait of zero only polls: the department request must still be pending after two foreign
    // answers in its slot and one for the other request.
    EXPECT_EQ(departments.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

    fake_.Sip().DeliverAnswer(sip, d.id, 0, d.body);
    x = departments.get();
    EXPECT_TRUE(x.Ok());
    // After a successful send, sent holds the transaction id that the answer is matched by.
    EXPECT_EQ(x.sent, d.id);
}

TEST_F(SessionExchangeTest, EachRequestTakesTheNextSnAndAnAnswerCarriesTheOneItIsGiven) {
    SokelTime::ScopedScale realTime(1.0);  // no second keepalive during the test
    NetSessionImpl* session = fake_.OnlineSession();
    // The first keepalive goes as soon as the session is online and draws an SN of its own.
    ASSERT_TRUE(fake_.SipOf(session)->WaitForRequest(
        [](const FakeRequest& r) { return IsMessageWithCmdType(r, "Keepalive"); }, kDeadline));
    // Read only after the keepalive was seen, or that message could take the number the test
    // expects for "A".
    int first = session->CurrentSn();
    ExchangeSpec noWait;
    // Zero seconds means send and return at once, with the outcome kSent.
    noWait.seconds = 0;
    EXPECT_EQ(session->SendAndWait(Body("A"), noWait).sn, first);
    EXPECT_EQ(session->SendAndWait(Body("B"), noWait).sn, first + 1);
    // A given SN is used as it is and does not move the counter. With first = 5, "A" takes 5, "B"
    // takes 6, "C" carries 77 and the counter stays at 7.
    noWait.sn = 77;
    Exchange x = session->SendAndWait(Body("C"), noWait);
    EXPECT_EQ(x.outcome, Outcome::kSent);
    EXPECT_EQ(x.sn, 77);
    EXPECT_EQ(session->CurrentSn(), first + 2);
}

TEST_F(SessionExchangeTest, AStatusAnswerWakesTheRequestOfItsSnOnce) {
    NetSessionImpl* session = fake_.QuietSession();
    auto sip = fake_.SipOf(session);
    ExchangeSpec spec;
    spec.seconds = SOKEL_LIB::kStatusSeconds;
    // With a status type set, the exchange is completed by the status that carries its SN, which
    // is why the test routes one below.
    spec.statusCmdType = kCmdDelDecStrategy;
    auto del = std::async(std::launch::async,
                          [&] { return session->SendAndWait(Body("DelDecStrategy"), spec); });
    FakeRequest r;
    ASSERT_TRUE(sip->WaitForRequest(
        [](const FakeRequest& q) { return IsMessageWithCmdType(q, "DelDecStrategy"); }, kDeadline,
        &r));
    // CurrentSn() is already the next number, so the request just sent has the one before. The
    // quiet session draws no others.
    int sn = session->CurrentSn() - 1;
    session->RouteResponseStatus(sn + 1, 9, "other");  // nobody waits for this SN
    session->RouteResponseStatus(sn, 5, "done");
    Exchange x = del.get();
    EXPECT_TRUE(x.Ok());
    EXPECT_EQ(x.sn, sn);
    EXPECT_EQ(x.code, 5);
    EXPECT_EQ(x.text, "done");
    // The entry is gone once the status was taken, so a repeated status would find nobody to wake.
    EXPECT_EQ(NetSessionTestAccess::Pending(*session).Size(), 0u);
}

// No status is ever routed while the request waits, so it must end by its own limit. The shorter
// time scale makes that limit pass quickly.
TEST_F(SessionExchangeTest, AStatusRequestThatGivesUpLeavesNoEntry) {
    SokelTime::ScopedScale fast(kFakeTimeScale);
    NetSessionImpl* session = fake_.OnlineSession();
    ExchangeSpec spec;
    spec.seconds = SOKEL_LIB::kStatusSeconds;
    spec.statusCmdType = kCmdAddDecStrategy;
    Exchange x = session->SendAndWait(Body("AddDecStrategy"), spec);
    EXPECT_EQ(x.outcome, Outcome::kNoAnswer);
    // Giving up has to remove the entry as well, or each unanswered request would leave one
    // behind.
    EXPECT_EQ(NetSessionTestAccess::Pending(*session).Size(), 0u);
    // Its late status changes nothing.
    session->RouteResponseStatus(x.sn, 0, "");
    EXPECT_EQ(NetSessionTestAccess::Pending(*session).Size(), 0u);
}

// Covers both kinds of wait, one on an answer slot and one on a status, as each has to be woken by
// the stop.
TEST_F(SessionExchangeTest, StoppingEndsEveryWaitAtOnce) {
    NetSessionImpl* session = fake_.OnlineSession();
    auto sip = fake_.SipOf(session);
    auto departments =
        SendOn(session, NetSessionTestAccess::DepartmentSlot(*session), "DepartmentList");
    ExchangeSpec spec;
    spec.statusCmdType = kCmdAddDecStrategy;
    auto add = std::async(std::launch::async,
                          [&] { return session->SendAndWait(Body("AddDecStrategy"), spec); });
    // Both requests must be seen on the wire before the stop; otherwise the test might catch them
    // before they began to wait.
    ASSERT_TRUE(sip->WaitForRequest(
        [](const FakeRequest& r) { return IsMessageWithCmdType(r, "DepartmentList"); }, kDeadline));
    ASSERT_TRUE(sip->WaitForRequest(
        [](const FakeRequest& r) { return IsMessageWithCmdType(r, "AddDecStrategy"); }, kDeadline));
    session->StopThreadGroup();
    EXPECT_EQ(departments.get().outcome, Outcome::kStopping);
    EXPECT_EQ(add.get().outcome, Outcome::kStopping);
    EXPECT_EQ(session->GetState(), SOKEL_LIB::kStopping);
    // Nothing is sent any more.
    RequestHold hold = NetSessionTestAccess::DepartmentSlot(*session).Hold();
    // The slot can still be held after the stop, but the exchange ends as kStopping without
    // sending.
    EXPECT_EQ(session->SendAndWait(hold, Body("DepartmentList")).outcome, Outcome::kStopping);
}

// Goes through the failures that come before any wait, each with an outcome of its own: session
// not online, send refused, SIP session gone.
TEST_F(SessionExchangeTest, RequestsNeedAnOnlineSessionAndItsSipSession) {
    NetSessionImpl* idle = fake_.NewSession();
    RequestHold hold = NetSessionTestAccess::DepartmentSlot(*idle).Hold();
    EXPECT_EQ(idle->SendAndWait(hold, Body("DepartmentList")).outcome, Outcome::kNotOnline);

    NetSessionImpl* online = fake_.QuietSession();
    fake_.SipOf(online)->FailSends(-6);
    RequestHold held = NetSessionTestAccess::PrivilegeSlot(*online).Hold();
    Exchange x = online->SendAndWait(held, Body("PrivilegeCatalog"));
    EXPECT_EQ(x.outcome, Outcome::kSendFailed);
    // For a failed send, sent holds the error of the SIP layer in place of a transaction id.
    EXPECT_EQ(x.sent, -6);
    // Only the SIP session goes; the session object stays usable and must notice the loss itself.
    // The same hold serves again after the failed send.
    fake_.Sip().DestroySession(online->GetSessionID());
    EXPECT_EQ(online->SendAndWait(held, Body("PrivilegeCatalog")).outcome, Outcome::kNoSipSession);
}

}  // namespace session_exchange_test
}  // namespace kvsokeltest
