// The decoding-strategy operations and the two strategy collectors: what each request sends,
// which answer it takes, and the trees the collectors rebuild from the platform's parts.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/DecStrategyTree.h"
#include "Signalling/Session/SokelTime.h"
#include "Signalling/Session/tests/BodyElement.h"
#include "Signalling/Session/tests/CallbackRecorder.h"
#include "Signalling/Session/tests/FakeSignalling.h"

namespace kvsokeltest {
namespace dec_strategy_operations_test {

using SOKEL_LIB::NetSessionImpl;

// Bounds the loops that poll for a state, so that a thread that does not finish fails the test
// instead of hanging it.
constexpr auto kDeadline = std::chrono::seconds(10);

// A strategy of one output, one tour, one window and the given display tours.
KvDOMAIN::DecStrategy Tree(const std::string& id, int tours = 2) {
    // Each level names its parent by id: strategy S1 holds output OS1, which holds tour TS1, then
    // window WS1 with display tours DS10 and DS11. Flattening and rebuilding depend on these
    // links, so a changed id here breaks the comparison of the trees.
    KvDOMAIN::DecStrategy s;
    CopyText(s.DecStrategyID, id);
    CopyText(s.Name, "wall " + id);
    KvDOMAIN::DecOutStrategy out;
    CopyText(out.DecStrategyID, id);
    CopyText(out.DecOutStrategyID, "O" + id);
    KvDOMAIN::DecOutTour tour;
    CopyText(tour.DecOutStrategyID, "O" + id);
    CopyText(tour.DecOutTourId, "T" + id);
    KvDOMAIN::DecDisStrategy window;
    CopyText(window.DecOutTourId, "T" + id);
    CopyText(window.DecDisStrategyID, "W" + id);
    for (int i = 0; i < tours; ++i) {
        KvDOMAIN::DecDisTour disTour;
        CopyText(disTour.DecDisStrategyID, "W" + id);
        CopyText(disTour.DecDisTourID, "D" + id + std::to_string(i));
        window.DecDisTourList.push_back(disTour);
    }
    // push_back stores a copy, so each level has to be complete before it is put into its parent.
    // Filling the window after this line would not reach the tree.
    tour.DecDisStrategyList.push_back(window);
    out.DecOutTourList.push_back(tour);
    s.DecOutStrategyList.push_back(out);
    return s;
}

// One part of an upload. total is the SumNum of the whole upload, and each entry is flattened into
// lists of its own. The SN is free for each part, which lets a test give two parts of one upload
// different SNs.
std::string UploadPart(int sn, int total, const std::vector<KvDOMAIN::DecStrategy>& entries,
                       int operate = 0) {
    DecoderStrategyOperationCmd r;
    r.OperateType = operate;
    r.SN = sn;
    r.SumNum = total;
    for (const KvDOMAIN::DecStrategy& s : entries) {
        r.DecStrategyList.push_back(SOKEL_LIB::FlattenStrategy(s));
    }
    std::string xml;
    EXPECT_TRUE(GetDecoderStrategyOperationCmdXML(r, xml));
    return xml;
}

// One part of a catalogue answer, with a single strategy. SumNum is fixed at 3 however many parts
// a test sends, because the collector of these answers ends when they stop coming and not at a
// count.
std::string AnswerPart(int sn, const KvDOMAIN::DecStrategy& s, int error, const std::string& info) {
    DecoderStrategyResponseCmd r;
    r.SN = sn;
    r.SumNum = 3;
    r.ErrorCode = error;
    r.ErrorInfo = info;
    r.DecStrategyList.push_back(SOKEL_LIB::FlattenStrategy(s));
    std::string xml;
    EXPECT_TRUE(GetDecoderStrategyResponseCmdXML(r, xml));
    return xml;
}

class DecStrategyOperationsTest : public ::testing::Test {
protected:
    DecStrategyOperationsTest() {
        session_ = fake_.OnlineSession();
        sip_ = fake_.SipOf(session_);
        session_->SetNotifier(&recorder_);
    }

    // Compares the whole CmdType, so "DecStrategy" does not also find the messages of
    // "DecStrategyCatalog" or "DecStrategySync".
    std::vector<FakeRequest> MessagesOf(const std::string& cmdType) {
        std::vector<FakeRequest> found;
        for (const FakeRequest& r : sip_->RequestsOf("MESSAGE")) {
            if (ElementOrNone(r.body, "CmdType") == cmdType) found.push_back(r);
        }
        return found;
    }
    // The peer answers every MESSAGE with code, and a strategy edit then with a
    // ResponseStatus of its SN whose Status is the edit's CmdType value plus 100.
    void AnswerEditsWithStatus(int code = 0) {
        // This responder stands in for the one the fake sets up, which also answered keepalives.
        // It therefore answers each MESSAGE, whatever its command, before it looks for an edit.
        fake_.Sip().SetResponder([this, code](FakeSipSession& ss, const FakeRequest& r) {
            if (r.kind != "MESSAGE") return;
            // The delivery calls take the shared session, while the responder is given only a
            // reference, so it is looked up by its id.
            auto held = fake_.Sip().Session(ss.GetSessionID());
            fake_.Sip().DeliverAnswer(held, r.id, code, r.body);
            int cmdType = StringToCmdType(ElementOrNone(r.body, "CmdType").c_str());
            // Keepalives and other commands lie outside this range of values and get only the
            // plain answer, without a status after it.
            if (cmdType < kCmdAddDecStrategy || cmdType > kCmdSetSpecDecDisStrategyAutoDec) return;
            ResponseStatusCmd status;
            status.SN = SnOf(r.body);
            // The status differs for each command, so an edit that returned the status of another
            // one would be noticed. The SN copied above is what ties it to the waiting edit.
            status.Status = cmdType + 100;
            status.Info = "done";
            std::string xml;
            GetResponseStatusCmdXML(status, xml);
            fake_.Sip().DeliverRequest(held, xml);
        });
    }
    // Waits until neither collector thread runs, or gives up after the deadline. Tests call it
    // before they compare the recorded texts, since a collector that is still running could add a
    // callback afterwards.
    bool CollectorsIdle() {
        auto deadline = std::chrono::steady_clock::now() + kDeadline;
        while (session_->IsStrategyUploadThreadRunning() ||
               session_->IsStrategyQueryThreadRunning()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }
    // Drains after the delivery, so the session has been handed the body when this returns. The
    // collectors run on threads of their own, so their callbacks can still be to come.
    void Deliver(const std::string& body) {
        fake_.Sip().DeliverRequest(sip_, body);
        fake_.Sip().Drain();
    }
    std::vector<std::string> Texts() { return recorder_.TextsOf(session_); }

    // Declared first: the sessions the fake holds call it until the fake is gone.
    CallbackRecorder recorder_;
    FakeSignalling fake_;
    // Owned by the fake's server, which is destroyed together with the fake, so the fixture must
    // not delete it.
    NetSessionImpl* session_ = nullptr;
    std::shared_ptr<FakeSipSession> sip_;
};

TEST_F(DecStrategyOperationsTest, EveryEditReturnsTheStatusOfTheResponseStatusOfItsSn) {
    AnswerEditsWithStatus();
    KvDOMAIN::SpecDecOutTour tour;
    KvDOMAIN::SpecDecDisTourList tours;
    KvDOMAIN::SpecDecDisStrategyID window;
    KvDOMAIN::SpecDecOutTourID tourId;
    KvDOMAIN::SpecDecDisTourIDList tourIds;
    // The other arguments stay as constructed, because the test looks only at the command sent and
    // the status returned.
    tourIds.DecDisTourIDs = {"D1"};
    // value is the number the codec gives the command. Method and command do not always share a
    // name: ReplaceSpecDecDisTourByID sends ReplaceSpecDecDisTourListByID.
    struct Case {
        const char* cmdType;
        int value;
        std::function<long()> edit;
    } cases[] = {
        {"AddDecStrategy", 48, [&] { return session_->AddDecStrategy(Tree("S1")); }},
        {"AddSpecDecOutTour", 49, [&] { return session_->AddSpecDecOutTour(tour); }},
        {"AddSpecDecDisTourList", 50, [&] { return session_->AddSpecDecDisTourList(tours); }},
        {"ReplaceSpecDecDisTourList", 51,
         [&] { return session_->ReplaceSpecDecDisTourList(tours, false, "D1"); }},
        {"AddDecStrategyByID", 52, [&] { return session_->AddDecStrategyByID("S1"); }},
        {"AddSpecDecOutTourByID", 53, [&] { return session_->AddSpecDecOutTourByID(tourId); }},
        {"AddSpecDecDisTourListByID", 54,
         [&] { return session_->AddSpecDecDisTourListByID(tourIds); }},
        {"ReplaceSpecDecDisTourListByID", 55,
         [&] { return session_->ReplaceSpecDecDisTourByID(tourIds, true, "D1"); }},
        {"DelDecStrategy", 56, [&] { return session_->DelDecStrategy("S1"); }},
        {"DelSpecDecOutTour", 57, [&] { return session_->DelSpecDecOutTour(tourId); }},
        {"DelSpecDecDisTourList", 58, [&] { return session_->DelSpecDecDisTourList(tourIds); }},
        {"SetSpecDecDisStrategyAutoDec", 60,
         [&] { return session_->SetSpecDecDisStrategyAutoDec(window, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdType);
        // AddDecStrategy has the value 48, so its status, and with it the return value, is 148.
        EXPECT_EQ(c.edit(), c.value + 100);
        std::vector<FakeRequest> sent = MessagesOf(c.cmdType);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_NE(sent[0].body.find("<Query>"), std::string::npos);
    }
}

TEST_F(DecStrategyOperationsTest, AnEditWithoutItsStatusEndsAtTheTimeLimit) {
    fake_.AnswerMessages(0);
    // The MESSAGE itself is answered with 0, but that is not enough: the edit waits for a
    // ResponseStatus and fails when the limit passes without one.
    EXPECT_EQ(session_->DelDecStrategy("S1"), SOKEL_LIB::kErrNotDone);
    // A status for an SN nobody waits for changes nothing.
    ResponseStatusCmd status;
    status.SN = 4321;
    std::string xml;
    ASSERT_TRUE(GetResponseStatusCmdXML(status, xml));
    Deliver(xml);
    session_->SetState(SOKEL_LIB::kLost);
    EXPECT_EQ(session_->AddDecStrategyByID("S1"), SOKEL_LIB::kErrNotDone);
    // An edit on a lost session is refused before anything is sent, so no request may be found.
    EXPECT_TRUE(MessagesOf("AddDecStrategyByID").empty());
}

TEST_F(DecStrategyOperationsTest, AnUploadSendsOneStrategyPerMessageUnderOneSn) {
    // The second strategy's MESSAGE is refused; the third still goes.
    fake_.Sip().SetResponder([this](FakeSipSession& ss, const FakeRequest& r) {
        if (r.kind != "MESSAGE") return;
        // The brackets make this match only an element whose whole text is S2. Ids such as OS2 or
        // DS20 do not match by themselves.
        int code = r.body.find(">S2<") != std::string::npos ? 500 : 0;
        fake_.Sip().DeliverAnswer(fake_.Sip().Session(ss.GetSessionID()), r.id, code, r.body);
    });
    kvwin::DebugOutputCapture capture;
    // The upload returns 0 although one message was refused. The failure shows only in the log, so
    // a caller cannot learn from the return value which strategies arrived.
    EXPECT_EQ(session_->UploadDecStrategy({Tree("S1"), Tree("S2"), Tree("S3")}, 0), 0);
    std::vector<FakeRequest> sent = MessagesOf("DecStrategyCatalog");
    ASSERT_EQ(sent.size(), 3u);
    for (size_t i = 0; i < sent.size(); ++i) {
        DecoderStrategyOperationCmd part;
        ASSERT_TRUE(ParseDecoderStrategyOperationCmdXML(part, sent[i].body));
        EXPECT_EQ(part.SN, SnOf(sent[0].body));
        EXPECT_EQ(part.SumNum, 3);
        EXPECT_EQ(part.OperateType, 0);
        ASSERT_EQ(part.DecStrategyList.size(), 1u);
        // The flat lists in each message must rebuild to the very tree that was passed in: the
        // first message to S1, the second to S2, the third to S3.
        EXPECT_EQ(SOKEL_LIB::RebuildStrategies(part.DecStrategyList[0]).at(0),
                  Tree("S" + std::to_string(i + 1)));
    }
    EXPECT_TRUE(capture.Contains("Sokel--->上传解码策略失败."));
    // An empty upload succeeds without a message, unlike an empty answer from SendDecStrategy,
    // which is still sent.
    EXPECT_EQ(session_->UploadDecStrategy({}, 0), 0);
    EXPECT_EQ(MessagesOf("DecStrategyCatalog").size(), 3u);
}

TEST_F(DecStrategyOperationsTest, CatalogueQueriesNameTheClientAsACameraOfItsCentre) {
    fake_.AnswerMessages(0);
    // The own id 34020000002020000001 with the type code 131.
    long strategies = session_->QueryDecStrategy();
    long channels = session_->QueryDecOutChann();
    for (auto [cmdType, sn] : {std::make_pair("DecStrategyCatalog", strategies),
                               std::make_pair("DecOutChannCatalog", channels)}) {
        std::vector<FakeRequest> sent = MessagesOf(cmdType);
        ASSERT_EQ(sent.size(), 1u);
        // The value returned by a query is the SN it sent, which lets the caller match the answer
        // to it.
        EXPECT_EQ(SnOf(sent[0].body), sn);
        // Only the three digits after the first ten change, from 202 to 131. The rest of the own
        // id is kept.
        EXPECT_EQ(ElementOrNone(sent[0].body, "DeviceID"), "34020000001310000001");
    }
    kvwin::DebugOutputCapture capture;
    fake_.AnswerMessages(404);
    EXPECT_EQ(session_->QueryDecStrategy(), SOKEL_LIB::kErrNotDone);
    EXPECT_TRUE(capture.Contains("Sokel--->请求解码策略失败."));
}

TEST_F(DecStrategyOperationsTest, CatalogueAnswersCarryTheQuerysSn) {
    fake_.AnswerMessages(0);
    // An empty catalogue still goes out as one message, carrying its error code. That makes it the
    // first of the three, and the two strategies for SN 71 follow one by one.
    EXPECT_EQ(session_->SendDecStrategy(70, {}, 2, "none"), 0);
    EXPECT_EQ(session_->SendDecStrategy(71, {Tree("S1"), Tree("S2")}, 0, ""), 0);
    std::vector<FakeRequest> sent = MessagesOf("DecStrategyCatalog");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(SnOf(sent[0].body), 70);
    EXPECT_EQ(ElementOrNone(sent[0].body, "SumNum"), "0");
    EXPECT_EQ(ElementOrNone(sent[0].body, "ErrorCode"), "2");
    EXPECT_EQ(SnOf(sent[2].body), 71);
    EXPECT_EQ(ElementOrNone(sent[2].body, "SumNum"), "2");

    std::vector<KvDOMAIN::DecOutChann> channels(3);
    EXPECT_EQ(session_->SendDecOutChann(72, channels, 0, ""), 0);
    sent = MessagesOf("DecOutChannCatalog");
    ASSERT_EQ(sent.size(), 1u);
    DecoderOutChannResponseCmd answer;
    ASSERT_TRUE(ParseDecoderOutChannResponseCmdXML(answer, sent[0].body));
    EXPECT_EQ(answer.SN, 72);
    // All three channels travel in a single message, where strategies take one message each.
    EXPECT_EQ(answer.DeviceList.size(), 3u);
}

TEST_F(DecStrategyOperationsTest, DeletionsAndChangeNoticesGoOneIdPerMessageWithTheCurrentSn) {
    fake_.AnswerMessages(0);
    // Real limits: after the first keepalive, which goes as soon as the session is online,
    // none is due during the test. One under way has drawn its SN before it shows as sent,
    // so wait until the first went and every SN drawn so far is a sent keepalive.
    SokelTime::ScopedScale realTime(1.0);
    auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (MessagesOf("Keepalive").empty() ||
           MessagesOf("Keepalive").size() != static_cast<size_t>(session_->CurrentSn())) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::yield();
    }
    // Taken only now that no keepalive is under way, so a later change of the counter could come
    // only from the calls under test.
    int before = session_->CurrentSn();
    EXPECT_EQ(session_->DeleteDecStrategy({"S1", "S2"}), 0);
    EXPECT_EQ(session_->NotifyDecStrategyChange({"S3"}, 2), 0);
    int after = session_->CurrentSn();
    // Neither deletions nor change notices draw an SN of their own: they reuse the current one.
    // With before and after equal, the two bounds below pin each deletion to that value.
    EXPECT_EQ(after, before);
    std::vector<FakeRequest> deletions = MessagesOf("DecStrategyCatalog");
    ASSERT_EQ(deletions.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NE(deletions[i].body.find("<Upload>"), std::string::npos);
        // A deletion travels as an Upload with OperateType 3, and its DeviceID element holds the
        // id of the strategy, not of a device.
        EXPECT_EQ(ElementOrNone(deletions[i].body, "OperateType"), "3");
        EXPECT_EQ(ElementOrNone(deletions[i].body, "DeviceID"), "S" + std::to_string(i + 1));
        EXPECT_GE(SnOf(deletions[i].body), before);
        EXPECT_LE(SnOf(deletions[i].body), after);
    }
    std::vector<FakeRequest> notices = MessagesOf("DecStrategy");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].body.find("<Notify>"), std::string::npos);
    EXPECT_EQ(ElementOrNone(notices[0].body, "OperateType"), "2");
    EXPECT_EQ(session_->DeleteDecStrategy({}), 0);
    sip_->FailSends(-3);
    // The -3 of the failed send is not passed on: both calls turn it into kErrNotDone.
    EXPECT_EQ(session_->DeleteDecStrategy({"S1"}), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(session_->NotifyDecStrategyChange({"S1"}, 1), SOKEL_LIB::kErrNotDone);
}

TEST_F(DecStrategyOperationsTest, ControlAndSyncNoticeSucceedOnlyWithTheirAnswer) {
    fake_.AnswerMessages(0);
    EXPECT_EQ(session_->DecStrategyControl("S1", true), 0);
    std::vector<FakeRequest> controls = MessagesOf("DecStrategy");
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_NE(controls[0].body.find("<Control>"), std::string::npos);
    EXPECT_EQ(ElementOrNone(controls[0].body, "IsEnable"), "1");
    EXPECT_EQ(session_->NotifyDecStrategySync(std::vector<KvDOMAIN::DecStrategySyncInfo>(2)), 0);
    EXPECT_EQ(MessagesOf("DecStrategySync").size(), 1u);

    kvwin::DebugOutputCapture capture;
    // Any code other than 0 would do here. The requests are delivered and answered, but the answer
    // is a refusal, and both calls must report that as a failure.
    fake_.AnswerMessages(1);
    EXPECT_EQ(session_->DecStrategyControl("S1", false), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(session_->NotifyDecStrategySync({}), SOKEL_LIB::kErrNotDone);
    EXPECT_TRUE(capture.Contains("Sokel--->发送录像策略控制失败."));
    EXPECT_TRUE(capture.Contains("Sokel--->发送解码策略同步失败,服务端回应失败."));
    EXPECT_EQ(session_->DecStrategyControl("S000000000000000000001", true), SOKEL_LIB::kErrNotDone);
}

TEST_F(DecStrategyOperationsTest, APositionNoticeReturnsItsTransactionOnceAnswered) {
    fake_.AnswerMessages(486);
    HLV_DATA_TYPE::HLV_RECT rect{0, 0, 10, 10};
    // The answer is 486, a refusal, and the call still returns the id of its request. What counts
    // is that an answer came, so a positive value does not mean that the peer accepted the
    // position.
    long transaction = session_->UpdateDecOutStrategyPos("S1", "O1", rect);
    std::vector<FakeRequest> sent = MessagesOf("UpdateDecOutStrategyPos");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(transaction, sent[0].id);
    EXPECT_GT(transaction, 0);

    // Without a responder nothing is answered, and the call ends with kErrNotDone.
    fake_.Sip().SetResponder(nullptr);
    EXPECT_EQ(session_->UpdateDecOutStrategyPos("S1", "O1", rect), SOKEL_LIB::kErrNotDone);
    sip_->FailSends(-7);
    // Here the code of the failed send reaches the caller unchanged, unlike in the deletions and
    // change notices.
    EXPECT_EQ(session_->UpdateDecOutStrategyPos("S1", "O1", rect), -7);
}

TEST_F(DecStrategyOperationsTest, AnUploadIsDeliveredOnceWholeWithItsFirstPartsSnAndKind) {
    // The two parts differ in SN and kind, yet they join into one upload, because parts are joined
    // by count and not by SN. The callback must show 90 and 1, the values of the first part.
    Deliver(UploadPart(90, 2, {Tree("S1")}, 1));
    Deliver(UploadPart(91, 2, {Tree("S2")}, 2));
    ASSERT_TRUE(recorder_.WaitFor(session_, "onUploadDecStrategy"));
    ASSERT_TRUE(CollectorsIdle());
    EXPECT_EQ(Texts(), std::vector<std::string>{"onUploadDecStrategy(90,n=2,1)"});
    EXPECT_EQ(recorder_.LastStrategies(),
              (std::vector<KvDOMAIN::DecStrategy>{Tree("S1"), Tree("S2")}));
}

TEST_F(DecStrategyOperationsTest, AnUploadWhosePartsStopIsDroppedAndItsCollectorEnds) {
    Deliver(UploadPart(92, 2, {Tree("S1")}));
    // One of two strategies has come, so the collector must still be waiting for the rest when
    // this is read.
    EXPECT_TRUE(session_->IsStrategyUploadThreadRunning());
    ASSERT_TRUE(CollectorsIdle());
    EXPECT_TRUE(Texts().empty());
    // The next upload starts a collector of its own.
    Deliver(UploadPart(93, 1, {Tree("S3")}));
    ASSERT_TRUE(recorder_.WaitFor(session_, "onUploadDecStrategy"));
    EXPECT_EQ(Texts(), std::vector<std::string>{"onUploadDecStrategy(93,n=1,0)"});
}

TEST_F(DecStrategyOperationsTest, APartOfTwoEntriesCountsTwiceAndGivesItsFirstStrategy) {
    // The part states a total of 2 and holds two entries, so it completes the upload by itself.
    // Only its first strategy reaches the callback, which is why a sender must put a single
    // strategy into each part, as UploadDecStrategy does.
    Deliver(UploadPart(94, 2, {Tree("S1"), Tree("S2")}));
    ASSERT_TRUE(recorder_.WaitFor(session_, "onUploadDecStrategy"));
    EXPECT_EQ(recorder_.LastStrategies(), std::vector<KvDOMAIN::DecStrategy>{Tree("S1")});
}

TEST_F(DecStrategyOperationsTest, UploadsQueuedBackToBackAreEachDelivered) {
    // The second upload arrives while the first one's collector is finishing.
    for (int sn = 100; sn < 110; ++sn)
        fake_.Sip().DeliverRequest(sip_, UploadPart(sn, 1, {Tree("S1")}));
    // The queue is drained only after all ten uploads are in it, so they follow each other as
    // closely as possible. Draining after each would give the collector time to finish in between.
    fake_.Sip().Drain();
    ASSERT_TRUE(CollectorsIdle());
    std::vector<std::string> expected;
    for (int sn = 100; sn < 110; ++sn) {
        // The callbacks must also keep the order of arrival, from SN 100 to SN 109, with one
        // strategy each.
        expected.push_back("onUploadDecStrategy(" + std::to_string(sn) + ",n=1,0)");
    }
    EXPECT_EQ(Texts(), expected);
}

TEST_F(DecStrategyOperationsTest, CatalogueAnswersAreJoinedUntilTheyStopComing) {
    KvDOMAIN::DecStrategy orphan = Tree("S3");
    // A display tour of a window the catalogue does not hold.
    KvDOMAIN::DecDisTour stray;
    CopyText(stray.DecDisStrategyID, "WX");
    CopyText(stray.DecDisTourID, "DX");
    // The stray tour sits inside the window of S3 but names window WX. Flattening keeps the id it
    // names, so rebuilding finds no parent for it and drops it, and the result equals a plain S3.
    orphan.DecOutStrategyList[0].DecOutTourList[0].DecDisStrategyList[0].DecDisTourList.push_back(
        stray);
    // The three parts are queued without a drain between them, since a long enough gap would end
    // the collection early.
    fake_.Sip().DeliverRequest(sip_, AnswerPart(50, Tree("S1"), 0, ""));
    fake_.Sip().DeliverRequest(sip_, AnswerPart(51, Tree("S2"), 0, ""));
    fake_.Sip().DeliverRequest(sip_, AnswerPart(52, orphan, 7, "partial"));
    fake_.Sip().Drain();
    ASSERT_TRUE(recorder_.WaitFor(session_, "onRecvDecStrategy"));
    ASSERT_TRUE(CollectorsIdle());
    // One callback stands for all three parts. It carries the SN, error and text of the last one,
    // where an upload takes those of its first part.
    EXPECT_EQ(Texts(), std::vector<std::string>{"onRecvDecStrategy(52,n=3,7,partial)"});
    EXPECT_EQ(recorder_.LastStrategies(),
              (std::vector<KvDOMAIN::DecStrategy>{Tree("S1"), Tree("S2"), Tree("S3")}));

    Deliver(AnswerPart(53, Tree("S4"), 0, ""));
    ASSERT_TRUE(CollectorsIdle());
    EXPECT_EQ(Texts().size(), 2u);
    // A single part that states a SumNum of 3 is still delivered, with n=1: silence ends this
    // collection, not the count.
    EXPECT_EQ(Texts().back(), "onRecvDecStrategy(53,n=1,0,)");
}

TEST(DecStrategyTree, AChildIsHungUnderEveryParentItNamesAndDroppedWithoutOne) {
    DecStrategyLists flat = SOKEL_LIB::FlattenStrategy(Tree("S1", 1));
    EXPECT_EQ(SOKEL_LIB::RebuildStrategies(flat),
              std::vector<KvDOMAIN::DecStrategy>{Tree("S1", 1)});
    // A second strategy of the same id takes a copy of every level.
    flat.Strategies.push_back(flat.Strategies[0]);
    flat.OutStrategies.push_back(flat.OutStrategies[0]);
    // The copied output now names a parent that does not exist and must vanish. Were it kept, one
    // of the rebuilt strategies would have two outputs and differ from the tree.
    CopyText(flat.OutStrategies[1].DecStrategyID, "nobody");
    std::vector<KvDOMAIN::DecStrategy> rebuilt = SOKEL_LIB::RebuildStrategies(flat);
    ASSERT_EQ(rebuilt.size(), 2u);
    EXPECT_EQ(rebuilt[0], Tree("S1", 1));
    EXPECT_EQ(rebuilt[1], Tree("S1", 1));
}

TEST(DecStrategyTree, ParentsSharingAnIdCannotMultiplyTheCopiesWithoutBound) {
    DecStrategyLists flat;
    // 500 strategies and 500 outputs share one id. Hanging each output under each strategy would
    // make 500 * 500 = 250000 copies.
    flat.Strategies.assign(500, Tree("S1", 0));
    KvDOMAIN::DecOutStrategy out;
    CopyText(out.DecStrategyID, "S1");
    flat.OutStrategies.assign(500, out);
    size_t copies = 0;
    for (const KvDOMAIN::DecStrategy& s : SOKEL_LIB::RebuildStrategies(flat)) {
        copies += s.DecOutStrategyList.size();
    }
    // The limit may not cost an output its place: at least 500 copies must remain. The upper bound
    // allows 100000 beyond that, 100500 in all, well under the full product.
    EXPECT_GE(copies, flat.OutStrategies.size());
    EXPECT_LE(copies, flat.OutStrategies.size() + 100000);
}

}  // namespace dec_strategy_operations_test
}  // namespace kvsokeltest
