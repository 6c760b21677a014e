// Resource queries and their collectors: what each query sends, that it returns only after
// its answer, and how the parts of a catalogue are joined into one callback (in any split and
// order, incomplete when they stop, never mixed with another request's parts).
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/tests/ResourceSessionFixture.h"

namespace kvsokeltest {
namespace resource_query_test {

using SOKEL_LIB::NetSessionImpl;

constexpr const char* kPlatformId = "34020000002000000001";
constexpr const char* kTemplateId = "34020000002170000001";

// Pads the number to eight digits, so Id("R", 5) gives "R00000005" and the twelve-digit prefix
// "340200000021" with 100 gives the 20-character id "34020000002100000100". The buffer takes 31
// characters; a longer result would be cut by snprintf.
std::string Id(const char* prefix, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%08d", prefix, n);
    return text;
}

// The range runs from first up to but not including first + count. A count of 0 gives an empty
// list, which is how the part builders below make a part without items.
std::vector<std::string> Ids(const char* prefix, int first, int count) {
    std::vector<std::string> ids;
    for (int i = first; i < first + count; ++i) ids.push_back(Id(prefix, i));
    return ids;
}

// sumNum is the total announced for the whole catalogue and count is what this one part holds.
// They are separate so that a test can announce 250 items and deliver only 50 of them.
std::string PrivilegePart(int sn, int sumNum, int first, int count) {
    PrivilegeResponseCmd r;
    r.SN = sn;
    r.SumNum = sumNum;
    CopyText(r.DeviceID, kPlatformId);
    for (const std::string& id : Ids("R", first, count)) {
        KvDOMAIN::Purview p;
        p.RessourceID = id;
        r.PrivilegeList.push_back(p);
    }
    std::string xml;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so does not
    // compile in a function that returns a string.
    EXPECT_TRUE(GetPrivilegeResponseCmdXML(r, xml));
    return xml;
}

// Here first and count choose ids of 20 digits, since the id is copied into a text field of the
// item and must look like a real department id.
std::string DepartmentPart(int sn, int sumNum, int first, int count) {
    DeviceDirInfoResponseCmd r;
    r.CmdType = kCmdDepartmentList;
    r.SN = sn;
    r.SumNum = sumNum;
    CopyText(r.DeviceID, kPlatformId);
    for (const std::string& id : Ids("340200000021", first, count)) {
        CatalogItem item;
        CopyText(item.DeviceID, id);
        // Skipping the twelve-digit prefix leaves the number, so item 100 is named "D00000100".
        // The join test relies on this to check that names travel along with their ids.
        item.Name = "D" + id.substr(12);
        CopyText(item.ParentID, kPlatformId);
        r.DeviceList.push_back(item);
    }
    std::string xml;
    EXPECT_TRUE(GetDeviceDirInfoResponseCmdXML(r, xml));
    return xml;
}

// Groups and cameras share one info entry, so a part can carry either kind or both. Both count
// towards the same sumNum.
std::string GroupPart(int sn, int sumNum, const std::vector<std::string>& groups,
                      const std::vector<std::string>& cameras) {
    CustomGroupResponseCmd r;
    r.SN = sn;
    r.SumNum = sumNum;
    CopyText(r.DeviceID, kPlatformId);
    CustomGroupInfo info;
    for (const std::string& id : groups) {
        KvDOMAIN::CustomGroup g;
        CopyText(g.GroupId, id);
        info.Groups.push_back(g);
    }
    for (const std::string& id : cameras) {
        KvDOMAIN::Group_Camera c;
        CopyText(c.CameraId, id);
        info.GroupCameras.push_back(c);
    }
    // With both lists empty no entry is added at all, so an empty part has an empty list and not a
    // list with one hollow entry.
    if (!groups.empty() || !cameras.empty()) r.CustomGroupInfoList.push_back(info);
    std::string xml;
    EXPECT_TRUE(GetCustomGroupResponseCmdXML(r, xml));
    return xml;
}

// The ids are taken as given and not checked here, so that a test can send one that is too short.
// There is no SumNum, as one message holds the whole identity.
std::string UserInfoPart(int sn, const std::string& user, const std::string& platform) {
    UserIDInfoResponseCmd r;
    r.SN = sn;
    CopyText(r.UserIDInfo.UserID, user);
    CopyText(r.UserIDInfo.PlatformID, platform);
    std::string xml;
    EXPECT_TRUE(GetUserIDInfoResponseCmdXML(r, xml));
    return xml;
}

// Puts no wall into the list: it serves answers that consist only of the platform's outcome. A
// test that needs walls fills the struct itself.
std::string WallPart(int sn, int sumNum, int errorCode, const std::string& errorInfo) {
    MonitorWallResponseCmd r;
    r.SN = sn;
    r.SumNum = sumNum;
    r.ErrorCode = errorCode;
    r.ErrorInfo = errorInfo;
    std::string xml;
    EXPECT_TRUE(GetMonitorWallResponseCmdXML(r, xml));
    return xml;
}

// Keeps the order of its arguments and sorts nothing, so an expectation built with it also checks
// the order in which parts were gathered.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Keeps the fixture's default time scale, because many of these tests have to sit through a
// collector's idle time before it gives up.
class ResourceQueryTest : public ResourceSessionFixture {};

// Real time limits: a loaded machine answers each query within them.
class ResourceQuerySnTest : public ResourceSessionFixture {
protected:
    ResourceQuerySnTest() : ResourceSessionFixture(1.0) {}
};

// Each row runs on the same session one after the other, so a query that drew two SNs, or none,
// would show up in its own row. A new query type needs a row with its CmdType and the DeviceID and
// SubType its body must carry.
TEST_F(ResourceQuerySnTest, EachQuerySendsItsRowAndReturnsItsSnAfterThe200) {
    struct Case {
        const char* cmdType;
        std::function<long(NetSessionImpl*)> query;
        const char* deviceId;  // null: the body has none
        const char* subType;   // null: the body has none
    } cases[] = {
        {"PrivilegeCatalog", [](NetSessionImpl* s) { return s->QueryPurview(7); }, kClientDeviceId,
         "7"},
        {"DepartmentList", [](NetSessionImpl* s) { return s->QueryDepartment(); }, kClientCameraId,
         nullptr},
        {"UserIDInfo", [](NetSessionImpl* s) { return s->QueryUserIDInfo(); }, nullptr, nullptr},
        {"CustomGroupCatalog", [](NetSessionImpl* s) { return s->QueryCustomGroupDir(); },
         kClientDeviceId, "0"},
        {"CustomGroupTempCatalog",
         [](NetSessionImpl* s) { return s->QueryCustomGroupTemplateDir(); }, kClientDeviceId, "0"},
        {"CustomGroupTemp", [](NetSessionImpl* s) { return s->QueryCustomGroupTemp(kTemplateId); },
         kTemplateId, "0"},
        {"SceneCatalog", [](NetSessionImpl* s) { return s->QuerySceneDir(); }, kClientDeviceId, "0"},
        {"AssetCatalog", [](NetSessionImpl* s) { return s->QueryAssetDir(); }, kClientDeviceId, "0"},
        {"MonitorWallList", [](NetSessionImpl* s) { return s->QueryMonitorWall(); },
         kClientDeviceId, "0"},
    };
    // Code 0 accepts the request. Without an accepting answer the queries would return an error in
    // place of their SN.
    fake_.AnswerMessages(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdType);
        // CurrentSn() is the number the next request will take: if it reads 12, the query must
        // return 12 and leave 13. This holds only because the fixture's session sends no keepalive
        // that could draw a number in between.
        int before = session_->CurrentSn();
        long sn = c.query(session_);
        EXPECT_EQ(sn, before);
        EXPECT_EQ(session_->CurrentSn(), before + 1) << "every request draws an SN of its own";
        std::vector<FakeRequest> sent = Sent(c.cmdType);
        // Fatal, because sent[0] is read next. It also proves that a query sends its message once.
        ASSERT_EQ(sent.size(), 1u);
        const std::string& body = sent[0].body;
        EXPECT_NE(body.find("<Query>"), std::string::npos);
        EXPECT_EQ(ElementText(body, "SN"), std::to_string(sn));
        // ElementText gives an empty text for a missing element, so a null in the row is compared
        // with "".
        EXPECT_EQ(ElementText(body, "DeviceID"), c.deviceId ? c.deviceId : "");
        EXPECT_EQ(ElementText(body, "SubType"), c.subType ? c.subType : "");
    }
    // A template id that does not fit the 20 characters of its field is refused.
    EXPECT_EQ(session_->QueryCustomGroupTemp("340200000021700000011"), SOKEL_LIB::kErrNotDone);
    // A null id gets the same refusal as the id of 21 characters above.
    EXPECT_EQ(session_->QueryCustomGroupTemp(nullptr), SOKEL_LIB::kErrNotDone);
}

// A refusal and a missing answer return the same kErrNotDone, so only the debug text tells them
// apart. The texts are compared with their line breaks and must stay exactly as they are.
TEST_F(ResourceQueryTest, ARefusedOrUnansweredQueryFailsWithItsTextAndNoCallback) {
    // Must exist before the queries run, as it is meant to catch the text they write.
    kvwin::DebugOutputCapture capture;
    fake_.AnswerMessages(1201);
    EXPECT_EQ(session_->QueryPurview(0), SOKEL_LIB::kErrNotDone);
    EXPECT_TRUE(capture.Contains("\r\nSokel---请求权限失败.\r\n"));
    fake_.Sip().SetResponder(nullptr);  // nothing answers now
    EXPECT_EQ(session_->QueryDepartment(), SOKEL_LIB::kErrNotDone);
    EXPECT_TRUE(capture.Contains("\r\nSokel--->请求部门失败，服务器没有回应200OK.\r\n"));
    // A collection left open by the failed query would report itself incomplete once its time ran
    // out, so the test waits that long. After this wait the department callback can be checked
    // without a second one.
    EXPECT_FALSE(probe_.WaitFor("onQueryPurviewR", 1, kQuietTime));
    EXPECT_TRUE(probe_.Of("onQueryDepartmentR").empty());

    // This session has not been brought online. Its query fails before anything is sent, which the
    // empty list of MESSAGEs shows.
    SOKEL_LIB::NetSessionImpl* idle = fake_.NewSession();
    EXPECT_EQ(idle->QueryPurview(0), SOKEL_LIB::kErrNotDone);
    EXPECT_TRUE(fake_.SipOf(idle)->RequestsOf("MESSAGE").empty());
}

TEST_F(ResourceQueryTest, PartsInAnySplitAndOrderJoinIntoOneCallback) {
    fake_.AnswerMessages(0);
    long sn = session_->QueryPurview(0);
    ASSERT_GE(sn, 0);
    // The last 50 items come first. The catalogue is whole when the items counted reach the
    // announced sum, here 50 + 100 + 100 = 250, and not when some particular part arrives.
    int tid = Deliver(PrivilegePart(static_cast<int>(sn), 250, 200, 50));
    // Every part is answered on its own, while the catalogue is still open. Deliver has already
    // drained the server, so the answer can be looked up at once.
    EXPECT_EQ(AnswersTo(tid).size(), 1u);
    EXPECT_EQ(AnswersTo(tid)[0].refuse, 0);
    Deliver(PrivilegePart(static_cast<int>(sn), 250, 0, 100));
    Deliver(PrivilegePart(static_cast<int>(sn), 250, 100, 100));
    ASSERT_TRUE(probe_.WaitFor("onQueryPurviewR"));
    ResourceEvent e = probe_.Of("onQueryPurviewR")[0];
    EXPECT_EQ(e.a, sn);
    // 0 means complete; a collection that ran out of time would carry kErrIncomplete here.
    EXPECT_EQ(e.b, 0);
    // Items in the order their parts came.
    EXPECT_EQ(e.ids, Join({Ids("R", 200, 50), Ids("R", 0, 100), Ids("R", 100, 100)}));

    long departments = session_->QueryDepartment();
    // The parts hold items 100 to 119, 0 to 49 and 50 to 99, so 20 + 50 + 50 = 120 meets the sum
    // on the third part.
    for (int first : {100, 0, 50}) {
        Deliver(DepartmentPart(static_cast<int>(departments), 120, first, first == 100 ? 20 : 50));
    }
    ASSERT_TRUE(probe_.WaitFor("onQueryDepartmentR"));
    e = probe_.Of("onQueryDepartmentR")[0];
    EXPECT_EQ(e.a, departments);
    EXPECT_EQ(e.b, 0);
    ASSERT_EQ(e.ids.size(), 120u);
    // Number 100 stands first because its part came first; the collector does not sort by id.
    EXPECT_EQ(e.ids[0], Id("340200000021", 100));
    EXPECT_EQ(e.ids2[0], "D00000100");
    // Waits for a second privilege callback that must not come: the finished collection stays
    // finished while another family gathers its parts.
    EXPECT_FALSE(probe_.WaitFor("onQueryPurviewR", 2, kQuietTime));
}

// Only 200 of the 250 announced items arrive, so the sum is never met and the collector's idle
// time ends the wait. The items gathered are handed over together with the error.
TEST_F(ResourceQueryTest, PartsThatStopAreReportedIncompleteWithWhatCame) {
    fake_.AnswerMessages(0);
    long sn = session_->QueryPurview(0);
    Deliver(PrivilegePart(static_cast<int>(sn), 250, 0, 100));
    Deliver(PrivilegePart(static_cast<int>(sn), 250, 100, 100));
    ASSERT_TRUE(probe_.WaitFor("onQueryPurviewR"));
    ResourceEvent e = probe_.Of("onQueryPurviewR")[0];
    EXPECT_EQ(e.a, sn);
    EXPECT_EQ(e.b, SOKEL_LIB::kErrIncomplete);
    EXPECT_EQ(e.ids.size(), 200u);

    // Groups count as incomplete too, and nothing at all is no complete catalogue either.
    long groups = session_->QueryCustomGroupDir();
    Deliver(GroupPart(static_cast<int>(groups), 5, Ids("G", 0, 2), {}));
    // Asked while the group collection still waits for 3 of its 5 items. The two belong to
    // different families, so each runs to its own end and reports its own SN.
    long nothing = session_->QueryAssetDir();
    ASSERT_TRUE(probe_.WaitFor("onQueryCustomGroupDirR"));
    e = probe_.Of("onQueryCustomGroupDirR")[0];
    EXPECT_EQ(e.a, groups);
    EXPECT_EQ(e.b, SOKEL_LIB::kErrIncomplete);
    EXPECT_EQ(e.ids, Ids("G", 0, 2));
    ASSERT_TRUE(probe_.WaitFor("onQueryAssetDirR"));
    e = probe_.Of("onQueryAssetDirR")[0];
    EXPECT_EQ(e.a, nothing);
    // No part came, so not even a sum is known. That is reported as incomplete, unlike an empty
    // catalogue the platform has announced, which ends with 0.
    EXPECT_EQ(e.b, SOKEL_LIB::kErrIncomplete);
    EXPECT_TRUE(e.ids.empty());
}

// An announced sum of 0 is met before any item comes, so the first part ends the collection. Each
// row pairs a query with the answer of its own family, and the answer is built from the SN the
// query returned.
TEST_F(ResourceQueryTest, AnEmptyCatalogueIsReportedAtOnceWithTheRequestsSn) {
    fake_.AnswerMessages(0);
    struct Case {
        const char* callback;
        std::function<long(NetSessionImpl*)> query;
        std::function<std::string(int sn)> empty;
    } cases[] = {
        {"onQueryPurviewR", [](NetSessionImpl* s) { return s->QueryPurview(0); },
         [](int sn) { return PrivilegePart(sn, 0, 0, 0); }},
        {"onQueryDepartmentR", [](NetSessionImpl* s) { return s->QueryDepartment(); },
         [](int sn) { return DepartmentPart(sn, 0, 0, 0); }},
        {"onQueryCustomGroupDirR", [](NetSessionImpl* s) { return s->QueryCustomGroupDir(); },
         [](int sn) { return GroupPart(sn, 0, {}, {}); }},
        {"onQueryCustomGroupTemplateDirR",
         [](NetSessionImpl* s) { return s->QueryCustomGroupTemplateDir(); },
         [](int sn) {
             // Only the SN is set in this and the three builders below; sum and list stay as the
             // struct is constructed.
             CustomGroupTempCatalogResponseCmd r;
             r.SN = sn;
             std::string xml;
             GetCustomGroupTempCatalogResponseCmdXML(r, xml);
             return xml;
         }},
        {"onQueryTemplateContentR",
         [](NetSessionImpl* s) { return s->QueryCustomGroupTemp(kTemplateId); },
         [](int sn) {
             CustomGroupTempResponseCmd r;
             r.SN = sn;
             std::string xml;
             GetCustomGroupTempResponseCmdXML(r, xml);
             return xml;
         }},
        {"onQuerySceneDirR", [](NetSessionImpl* s) { return s->QuerySceneDir(); },
         [](int sn) {
             SceneResponseCmd r;
             r.SN = sn;
             std::string xml;
             GetSceneResponseCmdXML(r, xml);
             return xml;
         }},
        {"onQueryAssetDirR", [](NetSessionImpl* s) { return s->QueryAssetDir(); },
         [](int sn) {
             AssetResponseCmd r;
             r.SN = sn;
             std::string xml;
             GetAssetResponseCmdXML(r, xml);
             return xml;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        long sn = c.query(session_);
        ASSERT_GE(sn, 0);
        Deliver(c.empty(static_cast<int>(sn)));
        // The short limit and the code 0 checked below belong together: a collection ended by its
        // idle time would also call back, but with kErrIncomplete.
        ASSERT_TRUE(probe_.WaitFor(c.callback, 1, std::chrono::milliseconds(250)));
        ResourceEvent e = probe_.Of(c.callback)[0];
        EXPECT_EQ(e.a, sn);
        EXPECT_EQ(e.b, 0);
        EXPECT_TRUE(e.ids.empty());
    }
    // The walls carry the platform's own outcome.
    long walls = session_->QueryMonitorWall();
    // Code and text are chosen so that neither can be mistaken for a default. The walls' callback
    // brings the code in e.c, where the catalogues above have their result in e.b.
    Deliver(WallPart(static_cast<int>(walls), 0, 3, u8"无电视墙"));
    ASSERT_TRUE(probe_.WaitFor("onQueryMonitorWallR", 1, std::chrono::milliseconds(250)));
    ResourceEvent e = probe_.Of("onQueryMonitorWallR")[0];
    EXPECT_EQ(e.a, walls);
    EXPECT_EQ(e.c, 3);
    EXPECT_EQ(e.text, u8"无电视墙");
}

TEST_F(ResourceQueryTest, PartsOfOtherRequestsAndPartsThatDoNotParseAreDropped) {
    fake_.AnswerMessages(0);
    // Every delivery below is made while this request is collecting, so a part accepted by mistake
    // would show in its result.
    long sn = session_->QueryPurview(0);
    ASSERT_GE(sn, 0);
    // A whole catalogue of another SN, an empty one of another SN, and a broken text: none
    // of them completes this request.
    Deliver(PrivilegePart(static_cast<int>(sn) + 100, 1, 0, 1));
    // A collector that ignored the SN would finish on either of these: the part above announces
    // one item and brings it, and this one announces none.
    Deliver(PrivilegePart(static_cast<int>(sn) - 1, 0, 0, 0));
    int broken =
        Deliver("<?xml version=\"1.0\"?><Response><CmdType>PrivilegeCatalog</CmdType><SN>");
    // The broken text is still answered, once, although nothing in it can be used.
    EXPECT_EQ(AnswersTo(broken).size(), 1u);
    ASSERT_TRUE(probe_.WaitFor("onQueryPurviewR"));
    ResourceEvent e = probe_.Of("onQueryPurviewR")[0];
    EXPECT_EQ(e.a, sn);
    // Nothing counted towards the request, so it ended by its own time limit, with no items and no
    // sum.
    EXPECT_EQ(e.b, SOKEL_LIB::kErrIncomplete);
    EXPECT_TRUE(e.ids.empty());
}

TEST_F(ResourceQueryTest, ANewQueryEndsTheCollectionBeforeItAndOwnsTheFamilysParts) {
    fake_.AnswerMessages(0);
    long first = session_->QueryPurview(0);
    // One of three items, so the first collection is still open when the second query starts.
    Deliver(PrivilegePart(static_cast<int>(first), 3, 0, 1));
    long second = session_->QueryPurview(0);
    ASSERT_NE(first, second);
    // The first is reported incomplete at once, not after its idle time.
    ASSERT_TRUE(probe_.WaitFor("onQueryPurviewR", 1, std::chrono::milliseconds(200)));
    ResourceEvent e = probe_.Of("onQueryPurviewR")[0];
    EXPECT_EQ(e.a, first);
    EXPECT_EQ(e.b, SOKEL_LIB::kErrIncomplete);
    // Whether the part delivered just before the second query is included is left open; more than
    // one item would mean foreign parts got in.
    EXPECT_LE(e.ids.size(), 1u);
    // A late part of the first request is no part of the second.
    Deliver(PrivilegePart(static_cast<int>(first), 3, 1, 2));
    // This part alone meets the second sum of 2. Had the late part counted, its two items,
    // R00000001 and R00000002, would have completed the second request with the wrong ids.
    Deliver(PrivilegePart(static_cast<int>(second), 2, 10, 2));
    ASSERT_TRUE(probe_.WaitFor("onQueryPurviewR", 2));
    e = probe_.Of("onQueryPurviewR")[1];
    EXPECT_EQ(e.a, second);
    EXPECT_EQ(e.b, 0);
    EXPECT_EQ(e.ids, Ids("R", 10, 2));
}

TEST_F(ResourceQueryTest, TheIdentityIsCompleteOnlyWithTwoWholeIds) {
    fake_.AnswerMessages(0);
    long sn = session_->QueryUserIDInfo();
    // The platform id has 19 characters, one short of a whole id. The result is marked incomplete,
    // yet both ids are passed on just as they came.
    Deliver(UserInfoPart(static_cast<int>(sn), "34020000002220000001", "3402000000200000000"));
    ASSERT_TRUE(probe_.WaitFor("onQueryUserIDInfoR"));
    ResourceEvent e = probe_.Of("onQueryUserIDInfoR")[0];
    EXPECT_EQ(e.a, sn);
    EXPECT_EQ(e.b, SOKEL_LIB::kErrIncomplete);
    EXPECT_EQ(e.ids, (std::vector<std::string>{"34020000002220000001", "3402000000200000000"}));

    // A new query draws a new SN, so the answer has to be built again from it and the callback
    // looked up at index 1.
    sn = session_->QueryUserIDInfo();
    Deliver(UserInfoPart(static_cast<int>(sn), "34020000002220000001", kPlatformId));
    ASSERT_TRUE(probe_.WaitFor("onQueryUserIDInfoR", 2));
    e = probe_.Of("onQueryUserIDInfoR")[1];
    EXPECT_EQ(e.a, sn);
    EXPECT_EQ(e.b, 0);
    EXPECT_EQ(e.ids[1], kPlatformId);
}

TEST_F(ResourceQueryTest, AnIncompleteWallListSaysSoInPlaceOfTheErrorCode) {
    fake_.AnswerMessages(0);
    long sn = session_->QueryMonitorWall();
    MonitorWallResponseCmd part;
    part.SN = static_cast<int>(sn);
    // One wall of an announced two, with the platform's code 0. Passing that 0 on would make half
    // a list look like success, so the callback gets kErrIncomplete in its place.
    part.SumNum = 2;
    part.ErrorCode = 0;
    KvDOMAIN::MonitorWall wall;
    CopyText(wall.MonitorWallID, "34020000002190000001");
    part.MonitorWallList.push_back(wall);
    std::string xml;
    ASSERT_TRUE(GetMonitorWallResponseCmdXML(part, xml));
    Deliver(xml);
    ASSERT_TRUE(probe_.WaitFor("onQueryMonitorWallR"));
    ResourceEvent e = probe_.Of("onQueryMonitorWallR")[0];
    EXPECT_EQ(e.a, sn);
    EXPECT_EQ(e.c, SOKEL_LIB::kErrIncomplete);
    EXPECT_EQ(e.ids, std::vector<std::string>{"34020000002190000001"});
}

TEST_F(ResourceQueryTest, InPlaceQueriesGatherInTheCallersThread) {
    // The platform answers the query and sends its parts right after.
    FakeSipServer& server = fake_.Sip();
    // The platform's side has to run as a responder here, because the query blocks the test's
    // thread until its parts are in. Capturing the server by reference works as the fixture owns
    // it beyond the calls below.
    server.SetResponder([&server](FakeSipSession& s, const FakeRequest& r) {
        // Looks the session up by id to get the shared pointer that the deliver calls take; it is
        // null if the session is gone.
        auto held = server.Session(s.GetSessionID());
        if (!held || r.kind != "MESSAGE") return;
        // The answer goes out before the parts, as the query must first be accepted.
        server.DeliverAnswer(held, r.id, 0, r.body);
        // The SN has to be read from the request, since the query has not yet returned it to the
        // test.
        int sn = std::stoi(ElementText(r.body, "SN"));
        if (IsMessageOf(r, "CustomGroupCatalog")) {
            server.DeliverRequest(held, GroupPart(sn, 5, Ids("G", 0, 3), {}));
            // Three groups, then two cameras: 3 + 2 = 5 meets the sum, so both kinds are counted
            // together across parts.
            server.DeliverRequest(held, GroupPart(sn, 5, {}, Ids("C", 0, 2)));
        } else if (IsMessageOf(r, "CustomGroupTempCatalog")) {
            CustomGroupTempCatalogResponseCmd part;
            part.SN = sn;
            part.SumNum = 3;
            // Two templates against a sum of three. Only the first gets an id, and it is the only
            // one compared later.
            part.GroupTempList.resize(2);
            CopyText(part.GroupTempList[0].DeviceID, kTemplateId);
            std::string xml;
            GetCustomGroupTempCatalogResponseCmdXML(part, xml);
            server.DeliverRequest(held, xml);
        }
    });
    std::vector<KvDOMAIN::CustomGroup> groups;
    std::vector<KvDOMAIN::Group_Camera> cameras;
    // The in-place form returns a result code, 0 when complete, and not an SN; the items arrive in
    // the caller's vectors.
    EXPECT_EQ(session_->QueryCustomGroupDirEx(groups, cameras), 0);
    EXPECT_EQ(groups.size(), 3u);
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(std::string(cameras[1].CameraId), Id("C", 1));

    // Two of three templates: the caller gets what came, and is told it is not all.
    std::vector<KvDOMAIN::GroupTemplet> templates;
    EXPECT_EQ(session_->QueryCustomGroupTemplateDirEx(templates), SOKEL_LIB::kErrIncomplete);
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(std::string(templates[0].DeviceID), kTemplateId);
    // Neither reaches the collectors' callbacks.
    EXPECT_TRUE(probe_.Of("onQueryCustomGroupDirR").empty());
}

TEST_F(ResourceQueryTest, DeviceStatusAsksForAllAndTakesAnyAnswer) {
    // Even the refusal 400 makes the call succeed: what counts is that the platform answered. Only
    // silence, tried below, is an error, and it has a code of its own.
    fake_.AnswerMessages(400);
    EXPECT_EQ(session_->QueryDeviceStatus(), 0);
    FakeRequest sent = WaitSent("DeviceStatus");
    EXPECT_EQ(ElementText(sent.body, "DeviceID"), "All");
    fake_.Sip().SetResponder(nullptr);
    EXPECT_EQ(session_->QueryDeviceStatus(), SOKEL_LIB::kErrNoDeviceStatusAck);
}

TEST_F(ResourceQueryTest, AStoppingSessionEndsItsCollectionsWithoutACallback) {
    fake_.AnswerMessages(0);
    long sn = session_->QueryPurview(0);
    // One item of three keeps the collection open, so there is something for the stop to end.
    Deliver(PrivilegePart(static_cast<int>(sn), 3, 0, 1));
    // Runs on a thread of its own so that the wait for it can be given a limit.
    auto stopped = std::async(std::launch::async, [this] { session_->StopThreadGroup(); });
    EXPECT_EQ(stopped.wait_for(kResourceDeadline), std::future_status::ready);
    // Left alone, the open collection would have reported itself incomplete within this time, as
    // other tests here show.
    EXPECT_FALSE(probe_.WaitFor("onQueryPurviewR", 1, kQuietTime));
}

}  // namespace resource_query_test
}  // namespace kvsokeltest
