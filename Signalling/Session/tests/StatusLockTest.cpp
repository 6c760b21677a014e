// Status answers, stream notices, stream locks and close notices: what each sends, what it
// waits for, and that a failure is reported as one.
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/tests/ResourceSessionFixture.h"

namespace kvsokeltest {
namespace status_lock_test {

using SOKEL_LIB::NetSessionImpl;

class StatusLockTest : public ResourceSessionFixture {
protected:
    // The scale is a parameter so that a derived fixture can reuse these helpers with other time
    // limits.
    explicit StatusLockTest(double scale = kFakeTimeScale) : ResourceSessionFixture(scale) {}
    // Takes the newest request without waiting, so it suits calls that have sent by the time they
    // return. When there is none the test fails but goes on, hence the empty request in place of
    // back() on an empty vector, which would be undefined.
    FakeRequest Last(const std::string& kind) {
        std::vector<FakeRequest> found = sip_->RequestsOf(kind);
        EXPECT_FALSE(found.empty()) << kind;
        return found.empty() ? FakeRequest() : found.back();
    }
};

TEST_F(StatusLockTest, TheStatusMessagesCarryTheirFieldsAndWaitForTheirAnswer) {
    fake_.AnswerMessages(0);
    EXPECT_EQ(session_->UpdateRTStreamLevelNotify(17, 2), 0);
    FakeRequest level = WaitSent("UpdateRTStreamLevelNotify");
    EXPECT_NE(level.body.find("<Notify>"), std::string::npos);
    EXPECT_EQ(ElementText(level.body, "Handle"), "17");
    EXPECT_EQ(ElementText(level.body, "Level"), "2");

    int before = session_->CurrentSn();
    // The SN is given by the caller because the status answers a request of the peer.
    EXPECT_EQ(session_->ResponseStatus(5, 0, ""), 0);
    ResponseStatusCmd status;
    ASSERT_TRUE(ParseResponseStatusCmdXML(status, WaitSent("ResponseStatus").body));
    EXPECT_EQ(status.SN, 5);
    EXPECT_EQ(status.Status, 0);
    EXPECT_EQ(status.Info, "");
    EXPECT_EQ(session_->CurrentSn(), before);  // the peer's SN, not the counter's

    EXPECT_EQ(session_->CommonMsgNotify(u8"通知"), 0);
    EXPECT_EQ(ElementText(WaitSent("CommonMsgNotify").body, "Message"), u8"通知");

    // From here on a MESSAGE goes out and stays unanswered, which ends in kErrNotDone. The idle
    // session gives the same code but sends nothing at all.
    fake_.Sip().SetResponder(nullptr);
    EXPECT_EQ(session_->UpdateRTStreamLevelNotify(17, 3), SOKEL_LIB::kErrNotDone);
    NetSessionImpl* idle = fake_.NewSession();
    EXPECT_EQ(idle->CommonMsgNotify("x"), SOKEL_LIB::kErrNotDone);
    EXPECT_TRUE(fake_.SipOf(idle)->RequestsOf("MESSAGE").empty());
}

TEST_F(StatusLockTest, TwoNoticesOfOneKindGoOneAfterTheOther) {
    // Nobody answers: the second waits for the first to give up.
    fake_.Sip().SetResponder(nullptr);
    // The call blocks until it is answered or gives up, so each notice runs on a thread of its
    // own.
    auto first = std::async(std::launch::async, [this] { return session_->CommonMsgNotify("a"); });
    // Makes sure that "a" is out before "b" starts, so that "b" is the one that has to wait.
    WaitSent("CommonMsgNotify");
    auto second = std::async(std::launch::async, [this] { return session_->CommonMsgNotify("b"); });
    EXPECT_EQ(first.get(), SOKEL_LIB::kErrNotDone);
    WaitSent("CommonMsgNotify", 2);
    EXPECT_EQ(second.get(), SOKEL_LIB::kErrNotDone);
}

TEST_F(StatusLockTest, AnsweringAMessageGivesItsStatusAsText) {
    EXPECT_EQ(session_->AnswerMessageStatus(77, 0), 0);
    FakeRequest a = Last("ANSWER");
    EXPECT_EQ(a.target, 77);
    EXPECT_EQ(a.refuse, 0);
    EXPECT_EQ(a.body, "");
    EXPECT_EQ(session_->AnswerMessageStatus(78, 3), 0);
    a = Last("ANSWER");
    // Status 0 is an acceptance with an empty body; another status is a refusal that carries the
    // number as text.
    EXPECT_NE(a.refuse, 0);
    EXPECT_EQ(a.body, "3");
}

TEST_F(StatusLockTest, AStatusInsideACallGoesAsItsInfo) {
    // The 9 names the call and becomes the INFO's target; 6, 1 and "busy" are the SN, status and
    // info in its body.
    EXPECT_EQ(session_->StreamResponseStatus(9, 6, 1, "busy"), 0);
    FakeRequest info = Last("INFO");
    EXPECT_EQ(info.target, 9);
    ResponseStatusCmd status;
    ASSERT_TRUE(ParseResponseStatusCmdXML(status, info.body));
    EXPECT_EQ(status.SN, 6);
    EXPECT_EQ(status.Status, 1);
    EXPECT_EQ(status.Info, "busy");
}

TEST_F(StatusLockTest, ALockReturnsThePeersStatusAndInfoOfItsSn) {
    std::string info = "before";
    // An unlock returns once it is sent: no status was delivered for it, and info keeps its old
    // text.
    EXPECT_EQ(session_->LockStream(31, false, info), 0);
    EXPECT_EQ(info, "before");
    LockStreamCmd unlock;
    ASSERT_TRUE(ParseLockStreamCmdXML(unlock, Last("INFO").body));
    EXPECT_EQ(unlock.Handle, 31);
    EXPECT_FALSE(unlock.Enable);

    // A lock waits for the peer's status. The thread writes to info by reference, so the test must
    // not read it before get() has returned.
    auto locked = std::async(std::launch::async,
                             [this, &info] { return session_->LockStream(31, true, info); });
    FakeRequest sent;
    ASSERT_TRUE(sip_->WaitForRequest(
        [](const FakeRequest& r) {
            // The INFO of the unlock is on record as well, so the kind alone would match the wrong
            // request.
            return r.kind == "INFO" && r.body.find("<Enable>1") != std::string::npos;
        },
        kResourceDeadline, &sent));
    LockStreamCmd lock;
    ASSERT_TRUE(ParseLockStreamCmdXML(lock, sent.body));
    // A status of another SN is not this lock's.
    session_->SetLockStreamAnswer(lock.SN + 1, 5, "other");
    // The SN read from the sent lock is what pairs this status with the waiting call; code and
    // text come out as result and info.
    session_->SetLockStreamAnswer(lock.SN, 0, u8"已锁定");
    EXPECT_EQ(locked.get(), 0);
    EXPECT_EQ(info, u8"已锁定");

    // Unanswered: -1 after its limit.
    EXPECT_EQ(session_->LockStream(31, true, info), SOKEL_LIB::kErrNotDone);
    // A lock that times out clears info, so the text of the earlier lock is not mistaken for its
    // own.
    EXPECT_EQ(info, "");
}

TEST_F(StatusLockTest, LockAndCloseNoticesGoInsideTheCall) {
    EXPECT_EQ(session_->LockStreamNotify(33, true), 0);
    LockStreamNotifyCmd notice;
    FakeRequest info = Last("INFO");
    EXPECT_EQ(info.target, 33);
    ASSERT_TRUE(ParseLockStreamNotifyCmdXML(notice, info.body));
    EXPECT_EQ(notice.Handle, 33);
    EXPECT_TRUE(notice.Enable);
    // The notice identifies the stream by its handle alone.
    EXPECT_EQ(std::string(notice.DeviceID), "");

    EXPECT_EQ(session_->ForceCloseStreamNotify(1, 34, 0), 0);
    // This notice travels as a MESSAGE inside the call and not as an INFO, so it is recorded under
    // another kind.
    FakeRequest message = Last("CALLMESSAGE");
    EXPECT_EQ(message.target, 34);
    EXPECT_EQ(ElementText(message.body, "CmdType"), "ForceCloseStreamNotify");
    EXPECT_EQ(ElementText(message.body, "Type"), "1");
    NetSessionImpl* idle = fake_.NewSession();
    EXPECT_EQ(idle->ForceCloseStreamNotify(1, 34, 0), SOKEL_LIB::kErrNotDone);
}

// Real time limits: a loaded machine answers within them.
class StatusLockSendTest : public StatusLockTest {
protected:
    StatusLockSendTest() : StatusLockTest(1.0) {}
};

TEST_F(StatusLockSendTest, WhatTheSipLayerCannotSendIsReportedAsAFailure) {
    sip_->FailSends(-5);
    std::string info = "kept";
    // The notice reports a general send failure, while the calls below hand on the layer's own -5.
    EXPECT_EQ(session_->CommonMsgNotify("x"), SOKEL_LIB::kErrSendFailed);
    EXPECT_EQ(session_->StreamResponseStatus(9, 6, 1, "busy"), -5);
    // The lock must return the send's code and not wait for a status that cannot come.
    EXPECT_EQ(session_->LockStream(31, true, info), -5);
    EXPECT_EQ(session_->LockStream(31, false, info), -5);
    EXPECT_EQ(session_->ForceCloseStreamNotify(1, 34, 0), -5);
    EXPECT_EQ(session_->LockStreamNotify(33, false), -5);
    // Lets requests go out again before the fixture is torn down.
    sip_->FailSends(0);
}

}  // namespace status_lock_test
}  // namespace kvsokeltest
