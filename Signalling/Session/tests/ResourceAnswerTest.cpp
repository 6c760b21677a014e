// Answers to the peer's queries and uploads: the batch sizes, SumNum and SN of every
// MESSAGE, that a refused or unanswered batch does not stop the rest but makes the result a
// failure, and the codes of a session that cannot send.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/tests/ResourceSessionFixture.h"

namespace kvsokeltest {
namespace resource_answer_test {

using SOKEL_LIB::NetSessionImpl;

// What a test reads back from one MESSAGE of an answer.
struct Batch {
    // The defaults of -1 stay when a body cannot be parsed, so such a MESSAGE fails the comparison
    // with the expected SN and is not taken for an empty batch.
    int sn = -1;
    int sumNum = -1;
    std::size_t items = 0;
    int result = -1;  // record answers only
};

// Wraps a typed parser and a way to count its entries in one common signature, so that answers of
// different record types fit in one table. Record is deduced from the parser that is passed, and
// Count is any callable that takes the record.
template <typename Record, typename Count>
std::function<Batch(const std::string&)> Reader(bool (*parse)(Record&, std::string), Count count) {
    return [parse, count](const std::string& body) {
        // A fresh record for each body, so no entries of an earlier batch are counted again.
        Record r;
        Batch b;
        if (!parse(r, body)) return b;
        b.sn = r.SN;
        b.sumNum = r.SumNum;
        b.items = count(r);
        return b;
    };
}

// Adds up groups and cameras over all entries, because a batch may hold either kind. A batch of 30
// cameras and no groups counts as 30.
template <typename Info>
std::size_t GroupItems(const std::vector<Info>& entries) {
    std::size_t n = 0;
    for (const Info& e : entries) n += e.Groups.size() + e.GroupCameras.size();
    return n;
}

// Separate from Reader because record answers also carry a Result, which the other answers do not
// have.
Batch ReadRecords(const std::string& body) {
    RecordInfoResponseCmd r;
    Batch b;
    if (!ParseRecordInfoResponseCmdXML(r, body)) return b;
    b.sn = r.SN;
    b.sumNum = r.SumNum;
    b.items = r.RecordList.size();
    b.result = r.Result;
    return b;
}

class ResourceAnswerTest : public ResourceSessionFixture {
protected:
    // The time scale is a parameter so that a derived fixture can run the same helpers at other
    // limits.
    explicit ResourceAnswerTest(double scale = kFakeTimeScale) : ResourceSessionFixture(scale) {}
    // Reads every MESSAGE of this type since the start of the test, in the order of sending. A
    // test that sends the same type twice finds the earlier batches in front of the new ones and
    // has to index past them.
    std::vector<Batch> Batches(const std::string& cmdType,
                               const std::function<Batch(const std::string&)>& read) {
        std::vector<Batch> batches;
        for (const FakeRequest& r : Sent(cmdType)) batches.push_back(read(r.body));
        return batches;
    }
};

// One table for all batched answers: each row sends a list, reads back its messages and compares
// the size of every batch. The lists are longer than one batch, and several end one entry past a
// full batch to catch an error at the boundary.
TEST_F(ResourceAnswerTest, AnswersGoInTheirBatchSizesWithSumNumAndTheCallersSn) {
    std::vector<KvDOMAIN::Department> departments(120);
    // One more than a batch of 1000, so the second MESSAGE carries a single entry.
    std::vector<KvDOMAIN::Purview> privileges(1001);
    std::vector<KvDOMAIN::CustomGroup> groups(150);
    // Groups and cameras share one answer but not a batch: 150 groups give 100 and 50, then the 30
    // cameras start a new MESSAGE although the second has room. SumNum covers both, 150 + 30 =
    // 180.
    std::vector<KvDOMAIN::Group_Camera> groupCameras(30);
    std::vector<KvDOMAIN::Scene> scenes(100);
    // 100 scenes fill one batch exactly and 101 cameras give 100 and 1. The total is 201 and no
    // empty batch stands between the two kinds.
    std::vector<KvDOMAIN::Scene_Camera> sceneCameras(101);
    std::vector<KvDOMAIN::AssetInfo> assets(250);
    std::vector<KvDOMAIN::MonitorWall> walls(150);
    std::vector<KvDOMAIN::Camera> cameras(201);
    struct Case {
        const char* cmdType;
        std::function<long(NetSessionImpl*)> send;
        std::function<Batch(const std::string&)> read;
        // The total of the whole answer, which every batch repeats. It is not the size of the
        // batch, so a receiver can tell from any part how many entries to expect.
        int sumNum;
        // The entries of each batch in order of sending; their sum must equal sumNum.
        std::vector<std::size_t> items;
    } cases[] = {
        {"DepartmentList",
         [&](NetSessionImpl* s) { return s->SendDepartment(31, departments); },
         Reader(&ParseDeviceDirInfoResponseCmdXML,
                [](const DeviceDirInfoResponseCmd& r) { return r.DeviceList.size(); }),
         120,
         {50, 50, 20}},
        {"PrivilegeCatalog",
         [&](NetSessionImpl* s) { return s->SendPurview(31, 2, privileges); },
         Reader(&ParsePrivilegeResponseCmdXML,
                [](const PrivilegeResponseCmd& r) { return r.PrivilegeList.size(); }),
         1001,
         {1000, 1}},
        {"CustomGroupCatalog",
         [&](NetSessionImpl* s) { return s->SendCustomGroupDir(31, groups, groupCameras); },
         Reader(&ParseCustomGroupResponseCmdXML,
                [](const CustomGroupResponseCmd& r) { return GroupItems(r.CustomGroupInfoList); }),
         180,
         {100, 50, 30}},
        {"CustomGroupTemp",
         [&](NetSessionImpl* s) { return s->SendCustomGroupTemp(31, groups, groupCameras); },
         Reader(
             &ParseCustomGroupTempResponseCmdXML,
             [](const CustomGroupTempResponseCmd& r) { return GroupItems(r.CustomGroupInfoList); }),
         180,
         {100, 50, 30}},
        {"SceneCatalog",
         [&](NetSessionImpl* s) { return s->SendSceneDir(31, scenes, sceneCameras); },
         Reader(&ParseSceneResponseCmdXML,
                [](const SceneResponseCmd& r) {
                    // The same count as GroupItems, written out because scene entries name their
                    // two lists differently.
                    std::size_t n = 0;
                    for (const SceneInfo& e : r.SceneInfoList)
                        n += e.Scenes.size() + e.SceneCameras.size();
                    return n;
                }),
         201,
         {100, 100, 1}},
        {"AssetCatalog",
         [&](NetSessionImpl* s) { return s->SendAssetDir(31, assets); },
         Reader(&ParseAssetResponseCmdXML,
                [](const AssetResponseCmd& r) { return r.AssetList.size(); }),
         250,
         {100, 100, 50}},
        {"MonitorWallList",
         [&](NetSessionImpl* s) { return s->SendMonitorWall(31, walls, 0, ""); },
         Reader(&ParseMonitorWallResponseCmdXML,
                [](const MonitorWallResponseCmd& r) { return r.MonitorWallList.size(); }),
         150,
         {100, 50}},
        {"CameraList",
         [&](NetSessionImpl* s) { return s->SendCamera(31, cameras); },
         Reader(&ParseDeviceDirInfoResponseCmdXML,
                [](const DeviceDirInfoResponseCmd& r) { return r.DeviceList.size(); }),
         201,
         {100, 100, 1}},
    };
    // Each batch needs an answer for the operation to return 0, so the answers are arranged before
    // the first send.
    fake_.AnswerMessages(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdType);
        EXPECT_EQ(c.send(session_), 0);
        std::vector<Batch> batches = Batches(c.cmdType, c.read);
        // Fatal, because the loop uses the same index for both lists and would read past the end
        // of c.items if there were extra batches.
        ASSERT_EQ(batches.size(), c.items.size());
        for (std::size_t i = 0; i < batches.size(); ++i) {
            // The SN is the one passed by the caller, repeated in every batch, so that the peer
            // can match all parts to its query.
            EXPECT_EQ(batches[i].sn, 31);
            EXPECT_EQ(batches[i].sumNum, c.sumNum);
            EXPECT_EQ(batches[i].items, c.items[i]);
        }
    }
    // No MESSAGE mixes groups and cameras.
    CustomGroupResponseCmd third;
    // Index 2 is the third batch, the one with the 30 cameras. It must hold one entry whose group
    // list is empty.
    ASSERT_TRUE(ParseCustomGroupResponseCmdXML(third, Sent("CustomGroupCatalog")[2].body));
    ASSERT_EQ(third.CustomGroupInfoList.size(), 1u);
    EXPECT_TRUE(third.CustomGroupInfoList[0].Groups.empty());
}

// A query with nothing to report still gets one answer, so the peer learns that the list is empty
// instead of waiting for it. The SN is still the caller's.
TEST_F(ResourceAnswerTest, EmptyListsAreOneMessageWithSumNumZero) {
    fake_.AnswerMessages(0);
    std::vector<KvDOMAIN::Department> departments;
    std::vector<KvDOMAIN::AssetInfo> assets;
    std::vector<KvDOMAIN::MonitorWall> walls;
    std::vector<KvDOMAIN::CustomGroup> groups;
    std::vector<KvDOMAIN::Group_Camera> cameras;
    EXPECT_EQ(session_->SendDepartment(3, departments), 0);
    EXPECT_EQ(session_->SendAssetDir(3, assets), 0);
    // This answer also takes an error code and a text. The code 7 must appear in the message even
    // though there are no walls to send.
    EXPECT_EQ(session_->SendMonitorWall(3, walls, 7, "none"), 0);
    EXPECT_EQ(session_->SendCustomGroupDir(3, groups, cameras), 0);
    for (const char* cmdType :
         {"DepartmentList", "AssetCatalog", "MonitorWallList", "CustomGroupCatalog"}) {
        SCOPED_TRACE(cmdType);
        ASSERT_EQ(Sent(cmdType).size(), 1u);
        EXPECT_EQ(ElementText(Sent(cmdType)[0].body, "SumNum"), "0");
        EXPECT_EQ(ElementText(Sent(cmdType)[0].body, "SN"), "3");
    }
    EXPECT_EQ(ElementText(Sent("MonitorWallList")[0].body, "ErrorCode"), "7");
    // An empty on/off list is nothing to say.
    std::vector<KvDOMAIN::DeviceOnOffStatus> states;
    // Unlike the answers above, this is a notice that no query is waiting for, so an empty list
    // succeeds without sending.
    EXPECT_EQ(session_->DeviceOnOffStatusNotify(states), 0);
    EXPECT_TRUE(Sent("DeviceOnOffStatusList").empty());
}

TEST_F(ResourceAnswerTest, DeviceStatesGoInThousandsWithSnZero) {
    fake_.AnswerMessages(0);
    // 2500 states make two full batches of 1000 and a last one of 500.
    std::vector<KvDOMAIN::DeviceOnOffStatus> states(2500);
    for (auto& s : states) CopyText(s.DeviceID, "34020000001310000001");
    EXPECT_EQ(session_->DeviceOnOffStatusNotify(states), 0);
    std::vector<FakeRequest> sent = Sent("DeviceOnOffStatusList");
    ASSERT_EQ(sent.size(), 3u);
    const std::size_t sizes[] = {1000, 1000, 500};
    for (std::size_t i = 0; i < sent.size(); ++i) {
        DeviceOnOffStatusNotifyCmd r;
        ASSERT_TRUE(ParseDeviceOnOffStatusNotifyCmdXML(r, sent[i].body));
        EXPECT_EQ(r.DeviceList.size(), sizes[i]);
        // The peer did not ask for these states, so there is no SN of a query to return and each
        // batch carries 0.
        EXPECT_EQ(r.SN, 0);
    }
}

TEST_F(ResourceAnswerTest, RecordAnswersCarryTheirResultAndGoOnePerRecordInTheExForm) {
    fake_.AnswerMessages(0);
    std::vector<KvDOMAIN::RecordInfo> records(51);
    // 51 records are one more than a batch of 50. The caller passes 0 as the result, but the
    // batches that carry records must say 1.
    EXPECT_EQ(session_->SendRecordFile("34020000001310000009", 12, 0, records), 0);
    std::vector<Batch> batches = Batches("RecordInfo", &ReadRecords);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].items, 50u);
    EXPECT_EQ(batches[1].items, 1u);
    for (const Batch& b : batches) {
        EXPECT_EQ(b.sn, 12);
        EXPECT_EQ(b.sumNum, 51);
        EXPECT_EQ(b.result, 1);
    }
    EXPECT_EQ(ElementText(Sent("RecordInfo")[0].body, "DeviceID"), "34020000001310000009");

    // With no records there is still one message, and here the result passed by the caller is
    // kept.
    EXPECT_EQ(session_->SendRecordFile("34020000001310000009", 13, 0, {}), 0);
    batches = Batches("RecordInfo", &ReadRecords);
    // Two batches from the first answer and one from this, since Batches starts from the beginning
    // of the test. The new one is at index 2.
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[2].items, 0u);
    EXPECT_EQ(batches[2].result, 0);  // the caller's

    std::vector<KvDOMAIN::RecordInfo> three(3);
    // In this form the caller gives the total: 9 is sent as SumNum although the list has only
    // three records. A caller can so spread one answer over several calls.
    EXPECT_EQ(session_->SendRecordFileEx("34020000001310000009", 14, 9, 1, three), 0);
    batches = Batches("RecordInfo", &ReadRecords);
    ASSERT_EQ(batches.size(), 6u);
    // Starts at 3 to skip the messages of the two answers before. Three records make three
    // messages of one each, at indexes 3 to 5.
    for (std::size_t i = 3; i < 6; ++i) {
        EXPECT_EQ(batches[i].sn, 14);
        EXPECT_EQ(batches[i].sumNum, 9);
        EXPECT_EQ(batches[i].items, 1u);
        EXPECT_EQ(batches[i].result, 1);
    }
}

TEST_F(ResourceAnswerTest, ARefusedBatchDoesNotStopTheRestButTheResultSaysSo) {
    struct Case {
        const char* cmdType;
        std::function<long(NetSessionImpl*)> send;
    };
    // The sizes are chosen so that every list makes exactly three batches: 150 at 50 each, 300 at
    // 100, and 3000 at 1000.
    std::vector<KvDOMAIN::Department> departments(150);
    std::vector<KvDOMAIN::AssetInfo> assets(300);
    std::vector<KvDOMAIN::Purview> privileges(3000);
    std::vector<KvDOMAIN::DeviceOnOffStatus> states(3000);
    Case cases[] = {
        {"DepartmentList", [&](NetSessionImpl* s) { return s->SendDepartment(1, departments); }},
        {"AssetCatalog", [&](NetSessionImpl* s) { return s->SendAssetDir(1, assets); }},
        {"PrivilegeCatalog", [&](NetSessionImpl* s) { return s->SendPurview(1, 0, privileges); }},
        {"DeviceOnOffStatusList",
         [&](NetSessionImpl* s) { return s->DeviceOnOffStatusNotify(states); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdType);
        // The second of three is refused: the third still goes.
        AnswerEach(c.cmdType, [](int n) { return n == 2 ? 400 : 0; });
        // The failure of the second batch has to be remembered, because the third is accepted and
        // would otherwise hide it.
        EXPECT_EQ(c.send(session_), SOKEL_LIB::kErrNotDone);
        EXPECT_EQ(Sent(c.cmdType).size(), 3u);
    }
    // An unanswered one counts as well.
    AnswerEach("AssetCatalog", [](int n) { return n == 1 ? -2 : 0; });
    EXPECT_EQ(session_->SendAssetDir(2, assets), SOKEL_LIB::kErrNotDone);
    // Three messages from the table above and three from this call, as Sent counts from the start
    // of the test. The batches after the unanswered first one were sent too.
    EXPECT_EQ(Sent("AssetCatalog").size(), 6u);
}

// Real time limits: a loaded machine answers within them.
class ResourceAnswerSendTest : public ResourceAnswerTest {
protected:
    ResourceAnswerSendTest() : ResourceAnswerTest(1.0) {}
};

TEST_F(ResourceAnswerSendTest, ASendTheSipLayerRefusesEndsTheBatchedAnswers) {
    // Answers would be favourable, so the failures below can only come from the sending itself.
    fake_.AnswerMessages(0);
    // Stays in force for every send until FailSends(0). A send that fails has a code of its own,
    // kErrSendFailed, apart from kErrNotDone for a batch that was sent but refused.
    sip_->FailSends(-5);
    std::vector<KvDOMAIN::Department> departments(120);
    std::vector<KvDOMAIN::AssetInfo> assets(120);
    std::vector<KvDOMAIN::MonitorWall> walls(120);
    std::vector<KvDOMAIN::DeviceOnOffStatus> states(10);
    KvDOMAIN::UserIDInfo identity;
    EXPECT_EQ(session_->SendDepartment(1, departments), SOKEL_LIB::kErrSendFailed);
    EXPECT_EQ(session_->SendAssetDir(1, assets), SOKEL_LIB::kErrSendFailed);
    EXPECT_EQ(session_->SendMonitorWall(1, walls, 0, ""), SOKEL_LIB::kErrSendFailed);
    EXPECT_EQ(session_->DeviceOnOffStatusNotify(states), SOKEL_LIB::kErrSendFailed);
    EXPECT_EQ(session_->SendUserIDInfo(1, identity), SOKEL_LIB::kErrSendFailed);
    // The other answers go on with their remaining batches, and say so at the end.
    std::vector<KvDOMAIN::Purview> privileges(2);
    EXPECT_EQ(session_->SendPurview(1, 0, privileges), SOKEL_LIB::kErrSendFailed);
    // Lets sends succeed again before the fixture is taken down.
    sip_->FailSends(0);
}

TEST_F(ResourceAnswerTest, ASessionThatIsNotOnlineSendsNothing) {
    // A new session that has not logged in, next to the fixture's online one.
    NetSessionImpl* idle = fake_.NewSession();
    std::vector<KvDOMAIN::AssetInfo> assets(3);
    std::vector<KvDOMAIN::MonitorWall> walls(3);
    std::vector<KvDOMAIN::DeviceOnOffStatus> states(3);
    std::vector<KvDOMAIN::Department> departments(3);
    std::vector<KvDOMAIN::CustomGroup> groups(3);
    KvDOMAIN::UserIDInfo identity;
    // The code depends on the operation: these four report kErrNotOnline, while the department
    // answer and the group upload report the general kErrNotDone. A caller cannot test for
    // kErrNotOnline alone to learn that a session is offline.
    EXPECT_EQ(idle->SendAssetDir(1, assets), SOKEL_LIB::kErrNotOnline);
    EXPECT_EQ(idle->SendMonitorWall(1, walls, 0, ""), SOKEL_LIB::kErrNotOnline);
    EXPECT_EQ(idle->DeviceOnOffStatusNotify(states), SOKEL_LIB::kErrNotOnline);
    EXPECT_EQ(idle->SendUserIDInfo(1, identity), SOKEL_LIB::kErrNotOnline);
    EXPECT_EQ(idle->SendDepartment(1, departments), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(idle->UploadCustomGroup(1, groups), SOKEL_LIB::kErrNotDone);
    // Looks at the idle session's own SIP session, since sip_ belongs to the fixture's session and
    // would prove nothing here.
    EXPECT_TRUE(fake_.SipOf(idle)->RequestsOf("MESSAGE").empty());
}

TEST_F(ResourceAnswerTest, SingleMessageAnswersAndUploadsReportTheirAnswer) {
    fake_.AnswerMessages(0);
    KvDOMAIN::UserIDInfo identity;
    CopyText(identity.UserID, "34020000002220000001");
    CopyText(identity.PlatformID, "34020000002000000001");
    // This answer has no list and no batches: one MESSAGE goes out, and its answer decides the
    // return value.
    EXPECT_EQ(session_->SendUserIDInfo(8, identity), 0);
    FakeRequest sent = WaitSent("UserIDInfo");
    UserIDInfoResponseCmd answer;
    ASSERT_TRUE(ParseUserIDInfoResponseCmdXML(answer, sent.body));
    EXPECT_EQ(answer.SN, 8);
    EXPECT_EQ(std::string(answer.UserIDInfo.PlatformID), "34020000002000000001");

    std::vector<KvDOMAIN::GroupTemplet> templates(3);
    // The whole template list goes in a single message, so SumNum and the number of entries are
    // both 3.
    EXPECT_EQ(session_->SendCustomGroupTemplateDir(8, templates), 0);
    CustomGroupTempCatalogResponseCmd catalogue;
    ASSERT_TRUE(ParseCustomGroupTempCatalogResponseCmdXML(catalogue,
                                                          WaitSent("CustomGroupTempCatalog").body));
    EXPECT_EQ(catalogue.SumNum, 3);
    EXPECT_EQ(catalogue.GroupTempList.size(), 3u);

    // Uploads take the session's next SN and carry the whole list.
    std::vector<KvDOMAIN::Scene> scenes(4);
    // Read before the upload, because an upload draws its own SN and is not given one by the
    // caller.
    int before = session_->CurrentSn();
    EXPECT_EQ(session_->UploadScene(2, scenes), 0);
    SceneOperateCmd upload;
    ASSERT_TRUE(ParseSceneOperateCmdXML(upload, WaitSent("Scene").body));
    // Not compared for an exact number, since other messages of the session, such as keepalives,
    // may draw from the same counter in between.
    EXPECT_GE(upload.SN, before);
    // The first argument of UploadScene, passed on unchanged.
    EXPECT_EQ(upload.OperateType, 2);
    EXPECT_EQ(upload.SumNum, 4);
    EXPECT_EQ(upload.SceneList.size(), 4u);

    // From here on every message is refused. The operations that returned 0 above must now report
    // the failure.
    fake_.AnswerMessages(400);
    std::vector<KvDOMAIN::Group_Camera> cameras(2);
    EXPECT_EQ(session_->UploadCustomGroupCamera(1, cameras), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(session_->SendUserIDInfo(9, identity), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(session_->SendCustomGroupTemplateDir(9, templates), SOKEL_LIB::kErrNotDone);
}

TEST_F(ResourceAnswerTest, TheOperationsThatDoNothingSendNothing) {
    std::vector<std::string> ids;
    std::vector<KvDOMAIN::Scene> scenes;
    std::vector<KvDOMAIN::Scene_Camera> cameras;
    HLV_DATA_TYPE::HLV_TIME t;
    // Counts every request except keepalives, which the session may send at any moment and which
    // would make the two counts differ by chance.
    auto notKeepalive = [this] {
        std::size_t n = 0;
        // The negated test is added as 0 or 1.
        for (const FakeRequest& r : sip_->Requests()) n += !IsMessageOf(r, "Keepalive");
        return n;
    };
    // Takes the count first, so that requests sent while the session was set up do not matter.
    std::size_t before = notKeepalive();
    // Each of these operations returns a fixed -1 whatever its arguments are, null pointers and
    // empty lists included. The value shows that nothing was done and is not the answer of a peer.
    EXPECT_EQ(session_->SearchTrfcVioEvent("x", 0, t, t), -1);
    EXPECT_EQ(session_->TrfcVioPicDownload("x", nullptr), -1);
    EXPECT_EQ(session_->TrfcVioPicDownloadAck(1, nullptr), -1);
    EXPECT_EQ(session_->TrfcVioPicDownloadBye(1), -1);
    EXPECT_EQ(session_->DeleteCustomGroup(ids, ids), -1);
    EXPECT_EQ(session_->DeleteCustomGroupDir(), -1);
    EXPECT_EQ(session_->QuerySceneDirEx(scenes, cameras, 0), -1);
    EXPECT_EQ(session_->UploadSceneDirEx(scenes), -1);
    EXPECT_EQ(session_->QueryRecordPolicyDir(), -1);
    EXPECT_EQ(session_->ReservedOperationA(1, 2), -1);
    EXPECT_EQ(session_->ReservedOperationB(1, 2), -1);
    EXPECT_EQ(session_->ReservedOperationC(1, KvDOMAIN::MediaInfo()), -1);
    EXPECT_EQ(session_->ReservedOperationD(1, 2, 3, 4), -1);
    EXPECT_EQ(session_->ReservedOperationE(1, 2, 3), -1);
    EXPECT_EQ(session_->ReservedOperationF(1, 2), -1);
    EXPECT_EQ(session_->ReservedOperationG(1), -1);
    // Compares the total over all the calls at once, so a single request from any of them would
    // show.
    EXPECT_EQ(notKeepalive(), before);
}

}  // namespace resource_answer_test
}  // namespace kvsokeltest
