// Record marks, subscriptions, service addresses, the password change and the notices: the
// bodies they send and the results they return.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/tests/BodyElement.h"
#include "Signalling/Session/tests/FakeSignalling.h"

namespace kvsokeltest {
namespace marks_notices_test {

using SOKEL_LIB::NetSessionImpl;

constexpr const char* kCamera = "34020000001310000001";

// Steps over the XML declaration: the first '>' closes it and the next '<' opens the root, so a
// declaration followed by <Query> gives "Query". A body without a declaration would give the name
// of the element after the root. An empty body gives "", because both searches fail and npos + 1
// wraps to 0, so a request that was never sent fails the comparison instead of throwing.
std::string RootOf(const std::string& body) {
    size_t open = body.find('<', body.find('>') + 1);
    return body.substr(open + 1, body.find('>', open) - open - 1);
}

// Each test starts with its own fake and one session that is already online. The session pointer
// is borrowed: nothing here deletes it.
class MarksNoticesTest : public ::testing::Test {
protected:
    MarksNoticesTest() {
        session_ = fake_.OnlineSession();
        sip_ = fake_.SipOf(session_);
    }

    // Picks by CmdType because other messages, such as keepalives, may be recorded among the ones
    // a test asks about. The order of sending is kept.
    std::vector<FakeRequest> MessagesOf(const std::string& cmdType) {
        std::vector<FakeRequest> found;
        for (const FakeRequest& r : sip_->RequestsOf("MESSAGE")) {
            if (ElementOrNone(r.body, "CmdType") == cmdType) found.push_back(r);
        }
        return found;
    }
    // With no such message this is an empty request, so the checks on its body fail without a
    // crash.
    FakeRequest LastOf(const std::string& cmdType) {
        std::vector<FakeRequest> found = MessagesOf(cmdType);
        return found.empty() ? FakeRequest() : found.back();
    }
    // The peer answers every MESSAGE 200 and then a query with these bodies of its SN.
    void AnswerQueriesWith(std::function<std::vector<std::string>(const std::string&)> answers) {
        // The lambda holds its own copy of the answers function, since it runs long after this
        // call has returned. The order matters: the result of the MESSAGE comes first, code 0
        // standing for the 200, and only then the peer's own messages.
        fake_.Sip().SetResponder([this, answers](FakeSipSession& ss, const FakeRequest& r) {
            if (r.kind != "MESSAGE") return;
            // Looked up again by ID because the deliveries take the held session and not the
            // reference the responder is given.
            auto held = fake_.Sip().Session(ss.GetSessionID());
            fake_.Sip().DeliverAnswer(held, r.id, 0, r.body);
            for (const std::string& body : answers(r.body)) fake_.Sip().DeliverRequest(held, body);
        });
    }

    FakeSignalling fake_;
    NetSessionImpl* session_ = nullptr;
    std::shared_ptr<FakeSipSession> sip_;
};

TEST_F(MarksNoticesTest, MarkRequestsCarryTheirTimesAndMarks) {
    fake_.AnswerMessages(0);
    // Both ends of the span are left open, which the query shows as empty times and not as a
    // default span.
    long sn = session_->QueryRecordMark(kCamera, nullptr, nullptr);
    FakeRequest query = LastOf("RecordMark");
    EXPECT_EQ(RootOf(query.body), "Query");
    EXPECT_EQ(SnOf(query.body), sn);
    EXPECT_EQ(ElementOrNone(query.body, "DeviceID"), kCamera);
    RecordMarkQueryCmd read;
    // Read back with the codec's own parser, so the check is on the values and not on the layout
    // of the XML.
    ASSERT_TRUE(ParseRecordMarkQueryCmdXML(read, query.body));
    EXPECT_EQ(read.StartTime, "");
    EXPECT_EQ(read.EndTime, "");
    // One bound may be given without the other. The date is written with leading zeros, so month 1
    // and hour 3 become "01" and "03".
    HLV_DATA_TYPE::HLV_TIME start{2024, 1, 2, 3, 4, 5, 0};
    EXPECT_GE(session_->QueryRecordMark(kCamera, &start, nullptr), 0);
    ASSERT_TRUE(ParseRecordMarkQueryCmdXML(read, LastOf("RecordMark").body));
    EXPECT_EQ(read.StartTime, "2024-01-02 03:04:05");

    // A deletion names its marks by ID alone: three IDs give SumNum 3 and three list entries whose
    // name and camera stay empty.
    std::vector<std::string> ids = {"M1", "M2", "M3"};
    EXPECT_EQ(session_->DeleteRecordMark(ids), 0);
    RecordMarkOperationCmd deletion;
    ASSERT_TRUE(ParseRecordMarkOperationCmdXML(deletion, LastOf("RecordMark").body));
    EXPECT_EQ(deletion.OperateType, 3);
    EXPECT_EQ(deletion.SumNum, 3);
    ASSERT_EQ(deletion.RecordMarkList.size(), 3u);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(deletion.RecordMarkList[i].MarkID, ids[i]);
        EXPECT_EQ(deletion.RecordMarkList[i].MarkName, "");
        EXPECT_EQ(std::string(deletion.RecordMarkList[i].CameraId), "");
    }
    // Default marks will do, since only the operation number and the count are checked: 2 for an
    // upload where the deletion had 3.
    std::vector<KvDOMAIN::RecordMark> marks(2);
    EXPECT_EQ(session_->UploadRecordMark(marks), 0);
    RecordMarkOperationCmd upload;
    ASSERT_TRUE(ParseRecordMarkOperationCmdXML(upload, LastOf("RecordMark").body));
    EXPECT_EQ(upload.OperateType, 2);
    EXPECT_EQ(upload.SumNum, 2);
    // This one answers a query of the peer, so it is a Response and carries the SN given by the
    // caller, 61, instead of a new one.
    EXPECT_EQ(session_->SendRecordMark(61, marks), 0);
    FakeRequest answer = LastOf("RecordMark");
    EXPECT_EQ(RootOf(answer.body), "Response");
    EXPECT_EQ(SnOf(answer.body), 61);

    // The same upload that passed above now fails, so the result comes from the peer's answer and
    // not from the sending alone.
    fake_.AnswerMessages(400);
    EXPECT_EQ(session_->UploadRecordMark(marks), SOKEL_LIB::kErrNotDone);
}

TEST_F(MarksNoticesTest, OnlyTheVideoWallSubscriptionIsSent) {
    // The peer would accept anything, so the failure of type 2 below can only come from the
    // session itself.
    fake_.AnswerMessages(0);
    EXPECT_EQ(session_->Subscribe(2, true), SOKEL_LIB::kErrNotDone);
    EXPECT_TRUE(MessagesOf("SubscribeDecWall").empty());
    // Switching off is a message of its own: the same Subscribe body goes out with Enable 0.
    EXPECT_EQ(session_->Subscribe(1, false), 0);
    FakeRequest sent = LastOf("SubscribeDecWall");
    EXPECT_EQ(RootOf(sent.body), "Subscribe");
    EXPECT_EQ(ElementOrNone(sent.body, "Enable"), "0");
    // Set up before the refused call, because the log line is written during it.
    kvwin::DebugOutputCapture capture;
    fake_.AnswerMessages(403);
    EXPECT_EQ(session_->Subscribe(1, true), SOKEL_LIB::kErrNotDone);
    EXPECT_TRUE(capture.Contains("Sokel--->订阅失败."));
}

TEST_F(MarksNoticesTest, AServiceAddressComesInTheAnswerOfItsQuerysSn) {
    // This peer picks the record from the type asked for: 18 gets a web-service record, the other
    // types a service record.
    AnswerQueriesWith([](const std::string& body) {
        std::vector<std::string> answers;
        // Other messages, keepalives among them, get their 200 and no further body.
        if (ElementOrNone(body, "CmdType") != "ServiceImplAddrInfo") return answers;
        int type = std::atoi(ElementOrNone(body, "ServiceImplType").c_str());
        std::string xml;
        if (type == 18) {
            WebServiceImplInfoResponseCmd web;
            web.SN = SnOf(body);
            web.Info.IPAddress = "127.0.0.18";
            web.Info.Port = 8080;
            GetWebServiceImplInfoResponseCmdXML(web, xml);
        } else {
            ServiceImplAddrInfoResponseCmd service;
            // The SN is copied from the query, since that is what ties the answer to the waiting
            // call.
            service.SN = SnOf(body);
            service.Info.ServiceImplType = type;
            // The last part of the address repeats the type asked for, so the results below show
            // which type each method sends: 10 for GetServiceAddrInfo and 11 for
            // GetAlarmSvrAddrInfo.
            service.Info.IP = "127.0.0." + std::to_string(type);
            GetServiceImplAddrInfoResponseCmdXML(service, xml);
        }
        answers.push_back(xml);
        return answers;
    });
    KvDOMAIN::ServiceImplInfo service;
    EXPECT_EQ(session_->GetServiceAddrInfo(service), 0);
    EXPECT_EQ(service.IP, "127.0.0.10");
    EXPECT_EQ(session_->GetAlarmSvrAddrInfo(service), 0);
    EXPECT_EQ(service.IP, "127.0.0.11");
    EXPECT_EQ(service.ServiceImplType, 11);
    KvDOMAIN::WebServiceImplInfo web;
    EXPECT_EQ(session_->QueryWebSvrAddrInfo(web), 0);
    EXPECT_EQ(web.IPAddress, "127.0.0.18");
    EXPECT_EQ(web.Port, 8080);
}

TEST_F(MarksNoticesTest, AServiceQueryWithoutItsAnswerFailsAndAWebAnswerDoesNotEndIt) {
    // Every service query is answered with a web-service record of its SN.
    AnswerQueriesWith([](const std::string& body) {
        WebServiceImplInfoResponseCmd web;
        // The SN is the right one and only the kind of record is wrong. The two kinds of answer
        // must be kept apart even when their numbers match.
        web.SN = SnOf(body);
        std::string xml;
        GetWebServiceImplInfoResponseCmdXML(web, xml);
        return std::vector<std::string>{xml};
    });
    KvDOMAIN::ServiceImplInfo service;
    // A marker value: a failed query must leave the caller's record as it was.
    service.IP = "untouched";
    EXPECT_EQ(session_->GetAlarmSvrAddrInfo(service), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(service.IP, "untouched");
    // Here the query itself is refused, so the call fails by another path than the one above,
    // where the 200 came and the matching record did not.
    fake_.AnswerMessages(404);
    EXPECT_EQ(session_->GetServiceAddrInfo(service), SOKEL_LIB::kErrNotDone);
}

TEST_F(MarksNoticesTest, AnswersToThePeersServiceQueryCarryItsSn) {
    fake_.AnswerMessages(0);
    KvDOMAIN::ServiceImplInfo service;
    service.IP = "127.0.0.5";
    // The SN belongs to the peer's query and is passed through, 33 here and 34 for the web
    // service.
    EXPECT_EQ(session_->SendSvrAddrInfo(33, service), 0);
    ServiceImplAddrInfoResponseCmd sent;
    ASSERT_TRUE(ParseServiceImplAddrInfoResponseCmdXML(sent, LastOf("ServiceImplAddrInfo").body));
    EXPECT_EQ(sent.SN, 33);
    // The service answer names this client as the device, whatever the record holds, while the web
    // answer below takes the DeviceID from the record it is given.
    EXPECT_EQ(std::string(sent.DeviceID), kClientDeviceId);
    EXPECT_EQ(sent.Info.IP, "127.0.0.5");
    KvDOMAIN::WebServiceImplInfo web;
    CopyText(web.DeviceID, "34020000002100000009");
    EXPECT_EQ(session_->SendWebSvrAddrInfo(34, web), 0);
    FakeRequest webSent = LastOf("WebServiceInfoResponse");
    EXPECT_EQ(SnOf(webSent.body), 34);
    EXPECT_EQ(ElementOrNone(webSent.body, "DeviceID"), "34020000002100000009");
}

TEST_F(MarksNoticesTest, APasswordChangeTakesTheAnswerOfItsSnAndIsNeverLogged) {
    // Opened before the first request so that it sees everything the change writes to the debug
    // output.
    kvwin::DebugOutputCapture capture;
    AnswerQueriesWith([](const std::string& body) {
        std::vector<std::string> answers;
        // Only the password request gets an answer message. Its Enable value is what the caller
        // finds in changed.
        if (ElementOrNone(body, "CmdType") != "ChangePWRequest") return answers;
        ChangePWResponseCmd answer;
        answer.SN = SnOf(body);
        answer.Enable = true;
        std::string xml;
        GetChangePWResponseCmdXML(answer, xml);
        answers.push_back(xml);
        return answers;
    });
    // Starts as false, so that true can only have come from the answer.
    bool changed = false;
    EXPECT_EQ(session_->ChangePWRequest("s3cr3t-new", changed), 0);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(capture.Contains("Sokel--->修改密码回应成功."));
    EXPECT_FALSE(capture.Contains("s3cr3t-new"));
    // The password does reach the peer, so its absence from the log is not simply due to it having
    // been dropped on the way.
    EXPECT_EQ(ElementOrNone(LastOf("ChangePWRequest").body, "Password"), "s3cr3t-new");

    // Refused: no answer message is waited for.
    fake_.Sip().SetResponder([this](FakeSipSession& ss, const FakeRequest& r) {
        if (r.kind != "MESSAGE") return;
        fake_.Sip().DeliverAnswer(fake_.Sip().Session(ss.GetSessionID()), r.id, 403, r.body);
    });
    // Reset because the accepted change left it true. A refused one must not set it.
    changed = false;
    EXPECT_EQ(session_->ChangePWRequest("other", changed), SOKEL_LIB::kErrNotDone);
    EXPECT_FALSE(changed);
}

TEST_F(MarksNoticesTest, TheAnswerToThePeersPasswordRequestNeedsItsOwnAnswer) {
    fake_.AnswerMessages(0);
    // The argument travels as Enable, true being written as "1".
    EXPECT_EQ(session_->ChangePWResponse(true), 0);
    FakeRequest sent = LastOf("ChangePWResponse");
    EXPECT_EQ(RootOf(sent.body), "Response");
    EXPECT_EQ(ElementOrNone(sent.body, "Enable"), "1");
    kvwin::DebugOutputCapture capture;
    // Sending works as before and only the peer's result changes, which is enough to make the call
    // fail and log its line.
    fake_.AnswerMessages(500);
    EXPECT_EQ(session_->ChangePWResponse(false), SOKEL_LIB::kErrNotDone);
    EXPECT_TRUE(capture.Contains("Sokel--->发送修改密码回应失败."));
}

TEST_F(MarksNoticesTest, AcknowledgedNoticesSendTheirBodyAndNeedA200) {
    KvDOMAIN::VodAlarmInfo alarm;
    KvDOMAIN::GrabDeviceInfo grab;
    KvDOMAIN::ClientTriggerInfo trigger;
    KvDOMAIN::RecordTriggerInfo record;
    // One row for each notice: the root and CmdType of its body, and the call that sends it. The
    // lambdas capture by reference, so the records above must stay alive until the loop is over.
    struct Case {
        const char* root;
        const char* cmdType;
        bool ownId;  // the body names this client
        std::function<long()> send;
    } cases[] = {
        {"Notify", "VodAlarmInfo", true, [&] { return session_->VodAlarmInfoNotify(alarm); }},
        {"Notify", "GrabDevice", true, [&] { return session_->DeviceGrabNotify(grab); }},
        {"Notify", "ClientTriggerInfo", true,
         [&] { return session_->NotifyClientTrigger(trigger); }},
        {"Notify", "RecordTriggerInfo", false,
         [&] { return session_->NotifyRecordTrigger(record); }},
        {"Query", "EmergencyRequest", false,
         [&] { return session_->EmergencyRequest(kCamera, 30, true); }},
        {"Response", "EmergencyResponse", false,
         [&] { return session_->EmergencyResponse(kCamera, 2); }},
        {"Notify", "SynRunningDecStrategy", true, [&] { return session_->SynRuningQueryDec(4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdType);
        fake_.AnswerMessages(0);
        EXPECT_EQ(c.send(), 0);
        FakeRequest sent = LastOf(c.cmdType);
        EXPECT_EQ(RootOf(sent.body), c.root);
        // Checked in both directions: a notice marked false must not contain the client's ID
        // anywhere in its body.
        EXPECT_EQ(sent.body.find(kClientDeviceId) != std::string::npos, c.ownId);
        // Any notice in the table must turn a refusal into kErrNotDone and not hand the SIP code
        // 486 to the caller.
        fake_.AnswerMessages(486);
        EXPECT_EQ(c.send(), SOKEL_LIB::kErrNotDone);
    }
    // The number arguments are checked once the loop is done, on the last message of each kind: 30
    // seconds, status 2 and operation 4 arrive as they were passed.
    EXPECT_EQ(ElementOrNone(LastOf("EmergencyRequest").body, "Seconds"), "30");
    EXPECT_EQ(ElementOrNone(LastOf("EmergencyResponse").body, "Status"), "2");
    EXPECT_EQ(ElementOrNone(LastOf("SynRunningDecStrategy").body, "OperateType"), "4");
}

// No answer is arranged here, unlike in the test above, so a 0 shows that these calls do not
// depend on one.
TEST_F(MarksNoticesTest, UnacknowledgedNoticesSendTheirBodyAndReturnAtOnce) {
    KvDOMAIN::ClientUserReLoginInfo relogin;
    std::vector<std::string> ids = {kCamera};
    std::vector<KvDOMAIN::DeviceSyncInfo> devices(2);
    struct Case {
        const char* root;
        const char* cmdType;
        std::function<long()> send;
    } cases[] = {
        {"Notify", "ServiceImplStatus",
         [&] { return session_->ServiceImplStatusNotify("SV1", 3, 1); }},
        {"Notify", "ClientUserReLogin", [&] { return session_->ClientUserReLoginNotify(relogin); }},
        {"Notify", "ForceUserOffline", [&] { return session_->ForceUserOfflineNotify(60, 2); }},
        {"Notify", "RestartEncoder", [&] { return session_->EncoderRestartNotify("E1"); }},
        {"Notify", "RestartDecoder", [&] { return session_->DecoderRestartNotify("D1"); }},
        {"Notify", "GatewayIDNotify", [&] { return session_->GatewayIDNotify("G1"); }},
        {"Notify", "DataUpdateNotify", [&] { return session_->DataUpdateNotify(1, 2, 3); }},
        {"Query", "DataUpdateQuery", [&] { return session_->DataUpdateQuery(); }},
        {"Response", "DataUpdateResponse", [&] { return session_->DataUpdateResponse(); }},
        {"Query", "DeviceInfoSyncQuery",
         [&] { return session_->DeviceInfoSyncQuery(1, 131, ids); }},
        {"Response", "DeviceInfoSyncResponseEx",
         [&] { return session_->DeviceInfoSyncResponse(44, 1, devices); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdType);
        EXPECT_EQ(c.send(), 0);
        EXPECT_EQ(RootOf(LastOf(c.cmdType).body), c.root);
    }
    // The SN given by the caller is kept, as in the other answers to a peer's query.
    EXPECT_EQ(SnOf(LastOf("DeviceInfoSyncResponseEx").body), 44);
    EXPECT_EQ(ElementOrNone(LastOf("ForceUserOffline").body, "PersistTime"), "60");

    // With the SIP layer failing every send, these methods report kErrNotDone and hide the layer's
    // own -5. The timing and GPS notices of the next test pass it on.
    sip_->FailSends(-5);
    for (const Case& c : cases) EXPECT_EQ(c.send(), SOKEL_LIB::kErrNotDone) << c.cmdType;
}

TEST_F(MarksNoticesTest, TimingAndGpsNoticesReturnWhatTheSipLayerSaid) {
    // The return value is the ID of the request sent, so it is positive and not the plain 0 of the
    // other notices.
    long sent = session_->TimingNotify(1);
    EXPECT_GT(sent, 0);
    EXPECT_EQ(LastOf("DeviceTiming").id, sent);
    // The argument chooses the message: 1 gives DeviceTiming, while 0 and 2 both give
    // ServerTiming, hence the count of two.
    session_->TimingNotify(0);
    session_->TimingNotify(2);
    EXPECT_EQ(MessagesOf("ServerTiming").size(), 2u);

    // The GPS notices go whatever the session's state.
    session_->SetState(SOKEL_LIB::kLost);
    // A lost session refuses the timing notice, while the GPS notices below still go out in the
    // same state.
    EXPECT_EQ(session_->TimingNotify(1), SOKEL_LIB::kErrNotDone);
    sent = session_->SendGPSInfo("GPS1", "113.2,23.1");
    EXPECT_EQ(LastOf("NotifyGPSInfo").id, sent);
    sent = session_->SubscribeGPSInfo("GPS1", 2);
    FakeRequest subscription = LastOf("SubscribeGPSInfo");
    EXPECT_EQ(subscription.id, sent);
    EXPECT_EQ(ElementOrNone(subscription.body, "SubType"), "2");
    sip_->FailSends(-5);
    EXPECT_EQ(session_->SendGPSInfo("GPS1", ""), -5);
    // Back online first: in the lost state the call would end with kErrNotDone before it reached
    // the SIP layer, and the -5 would not be seen.
    session_->SetState(SOKEL_LIB::kOnline);
    EXPECT_EQ(session_->TimingNotify(2), -5);
}

TEST_F(MarksNoticesTest, ANoticeThatCannotBeSentIsAFailure) {
    KvDOMAIN::ClientUserReLoginInfo relogin;
    // Takes the SIP session away while the session object lives on. There is then no SIP result to
    // pass on, so even SendGPSInfo, which otherwise returns the layer's code, gives kErrNotDone.
    fake_.Sip().DestroySession(sip_->GetSessionID());
    EXPECT_EQ(session_->ClientUserReLoginNotify(relogin), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(session_->DataUpdateQuery(), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(session_->SendGPSInfo("GPS1", ""), SOKEL_LIB::kErrNotDone);
}

}  // namespace marks_notices_test
}  // namespace kvsokeltest
