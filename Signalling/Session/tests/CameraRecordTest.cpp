// Camera lists and record searches, gathered in the timer table by the SN of their request,
// and the camera list a session sends to a peer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Session/SokelTime.h"
#include "Signalling/Session/tests/ResourceSessionFixture.h"

namespace kvsokeltest {
namespace camera_record_test {

// CameraPart writes this at the head of each list as its DeviceID. At twenty digits it is as long
// as the ids CameraId makes.
constexpr const char* kPlatformId = "34020000002000000001";

// The id is a fixed ten-digit prefix, a three-digit type and a seven-digit number, both padded
// with zeros: CameraId(131, 9) gives 34020000001310000009. The twenty digits and their terminator
// fit the buffer with room to spare.
std::string CameraId(int type, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "3402000000%03d%07d", type, n);
    return text;
}

// Numbers run from first up to, but not including, first + count, so CameraIds(200, 37) ends at
// camera 236.
std::vector<std::string> CameraIds(int first, int count, int type = 131) {
    std::vector<std::string> ids;
    for (int i = first; i < first + count; ++i) ids.push_back(CameraId(type, i));
    return ids;
}

// One part of a camera answer as the peer would send it. sumNum is the total over all the parts,
// not the size of this one: a part of 37 ids may state 237.
std::string CameraPart(int sn, int sumNum, const std::vector<std::string>& ids,
                       const char* parentId = "34020000002160000001") {
    DeviceDirInfoResponseCmd r;
    r.CmdType = kCmdCameraList;
    r.SN = sn;
    r.SumNum = sumNum;
    CopyText(r.DeviceID, kPlatformId);
    for (const std::string& id : ids) {
        CatalogItem item;
        CopyText(item.DeviceID, id);
        // The name holds the id, so an entry with an empty id is still named "camera:". The log
        // check for that entry relies on this.
        item.Name = "camera:" + id;
        item.IsCamera = true;
        CopyText(item.ParentID, parentId);
        r.DeviceList.push_back(item);
    }
    std::string xml;
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and cannot stand in a
    // function that returns a string.
    EXPECT_TRUE(GetDeviceDirInfoResponseCmdXML(r, xml));
    return xml;
}

// As CameraPart, for record files. first only numbers the file names: first 200 with count 50
// gives file200 to file249, while sumNum states the total of the whole search.
std::string RecordPart(int sn, const char* deviceId, int sumNum, int first, int count) {
    RecordInfoResponseCmd r;
    r.SN = sn;
    CopyText(r.DeviceID, deviceId);
    r.SumNum = sumNum;
    r.Result = 1;
    for (int i = first; i < first + count; ++i) {
        KvDOMAIN::RecordInfo info;
        CopyText(info.DeviceID, deviceId);
        info.Name = "file" + std::to_string(i);
        r.RecordList.push_back(info);
    }
    std::string xml;
    EXPECT_TRUE(GetRecordInfoResponseCmdXML(r, xml));
    return xml;
}

// Keeps the order of the arguments and any duplicates, so an expected list can be written in the
// order its parts arrive.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class CameraRecordTest : public ResourceSessionFixture {};

TEST_F(CameraRecordTest, CameraPartsInAnyOrderJoinIntoOneCallback) {
    fake_.AnswerMessages(0);
    long sn = -1;
    int part = -1;
    {
        // The clock holds while the parts come, so that no collection limit falls between two
        // of them however slowly they are delivered.
        SokelTime::ScopedFrozenTicks frozen(SokelTime::Now());
        sn = session_->QueryCamera();
        ASSERT_GE(sn, 0);
        FakeRequest query = WaitSent("CameraList");
        EXPECT_NE(query.body.find("<Query>"), std::string::npos);
        EXPECT_EQ(ElementText(query.body, "SN"), std::to_string(sn));
        EXPECT_EQ(ElementText(query.body, "DeviceID"), kClientCameraId);

        part = static_cast<int>(sn);
        // The parts come with cameras 200 to 236 first, then 0 to 99, then 100 to 199. Together
        // they make 37 + 100 + 100 = 237, the stated total.
        Deliver(CameraPart(part, 237, CameraIds(200, 37)));
        Deliver(CameraPart(part, 237, CameraIds(0, 100)));
        // 137 of 237 cameras are in, so nothing may be reported yet. With the clock held, a
        // callback here could not be blamed on the collection limit.
        EXPECT_TRUE(probe_.Of("onQueryCameraR").empty());
        int last = Deliver(CameraPart(part, 237, CameraIds(100, 100)));
        // The part that completes the list must itself be answered, and exactly once.
        EXPECT_EQ(AnswersTo(last).size(), 1u);
        ASSERT_TRUE(probe_.WaitFor("onQueryCameraR"));
    }
    ResourceEvent e = probe_.Of("onQueryCameraR")[0];
    EXPECT_EQ(e.a, sn);
    EXPECT_EQ(e.b, 0);
    // The ids keep the order of arrival. The session does not sort them, so camera 200 comes
    // first.
    EXPECT_EQ(e.ids, Join({CameraIds(200, 37), CameraIds(0, 100), CameraIds(100, 100)}));
    // The parent id of each camera is filed in both of its fields.
    ASSERT_FALSE(e.ids2.empty());
    EXPECT_EQ(e.ids2[0], "34020000002160000001|34020000002160000001");
    // The query is done: a further part of it finds nothing.
    Deliver(CameraPart(part, 237, CameraIds(300, 1)));
    // The first callback stays recorded, so the wait asks for a second one and must run out.
    EXPECT_FALSE(probe_.WaitFor("onQueryCameraR", 2, kQuietTime));
}

TEST_F(CameraRecordTest, OnlyCameraIdsJoinTheListAndTheOthersAreLogged) {
    // The capture has to exist before the part is delivered, or the lines logged for the refused
    // ids would be missed.
    kvwin::DebugOutputCapture capture;
    fake_.AnswerMessages(0);
    long sn = session_->QueryCamera();
    // Types 131 and 132 are accepted. Type 200, an id that is too short and an empty id are not,
    // yet they do not turn the result into an error.
    std::vector<std::string> ids = {CameraId(131, 1), CameraId(200, 2), CameraId(132, 3),
                                    "340200000", ""};
    Deliver(CameraPart(static_cast<int>(sn), 2, ids));
    ASSERT_TRUE(probe_.WaitFor("onQueryCameraR"));
    ResourceEvent e = probe_.Of("onQueryCameraR")[0];
    EXPECT_EQ(e.b, 0);
    EXPECT_EQ(e.ids, (std::vector<std::string>{CameraId(131, 1), CameraId(132, 3)}));
    EXPECT_TRUE(capture.Contains("摄像机编号不对：" + CameraId(200, 2) + "\n"));
    EXPECT_TRUE(capture.Contains("摄像机编号不对：340200000\n"));
    // With no id to show, the log line gives a dash and the name of the entry instead.
    EXPECT_TRUE(capture.Contains("摄像机编号不对：-camera:\n"));
}

TEST_F(CameraRecordTest, StalledCameraPartsEndWithTheCamerasGathered) {
    fake_.AnswerMessages(0);
    long sn = -1;
    {
        // Held while the parts come; the limit then ends the collection.
        SokelTime::ScopedFrozenTicks frozen(SokelTime::Now());
        sn = session_->QueryCamera();
        Deliver(CameraPart(static_cast<int>(sn), 237, CameraIds(0, 100)));
        Deliver(CameraPart(static_cast<int>(sn), 237, CameraIds(100, 100)));
        // A part that does not parse is no empty last part.
        Deliver("<?xml version=\"1.0\"?><Response><CmdType>CameraList</CmdType><SN>1</SN>");
        EXPECT_TRUE(probe_.Of("onQueryCameraR").empty());
    }
    // With the clock running again the limit passes, and the timer reports the query at 200 of 237
    // cameras.
    ASSERT_TRUE(probe_.WaitFor("onQueryCameraR"));
    ResourceEvent e = probe_.Of("onQueryCameraR")[0];
    EXPECT_EQ(e.a, sn);
    // The error code comes together with the cameras that did arrive, so a receiver of the
    // callback must not take an error to mean an empty list.
    EXPECT_EQ(e.b, SOKEL_LIB::kErrIncomplete);
    EXPECT_EQ(e.ids.size(), 200u);
    // Too late: the query was reported.
    Deliver(CameraPart(static_cast<int>(sn), 237, CameraIds(200, 37)));
    EXPECT_FALSE(probe_.WaitFor("onQueryCameraR", 2, kQuietTime));
}

TEST_F(CameraRecordTest, AFailedCameraQueryIsStillReportedByTheTimer) {
    fake_.AnswerMessages(1201);
    // The caller gets the error from the call and, later, a callback with an empty list. Code that
    // handles the return value must expect the second report too.
    EXPECT_EQ(session_->QueryCamera(), SOKEL_LIB::kErrNotDone);
    ASSERT_TRUE(probe_.WaitFor("onQueryCameraR"));
    ResourceEvent e = probe_.Of("onQueryCameraR")[0];
    EXPECT_EQ(e.b, SOKEL_LIB::kErrIncomplete);
    EXPECT_TRUE(e.ids.empty());
}

TEST_F(CameraRecordTest, ARecordSearchSendsItsSpanAndTypesAndJoinsItsParts) {
    // The mask is read by bits: 7 differs from 6 by the lowest bit, which adds "manual". A mask of
    // 0 is written as "none", while 8 sets none of the three known bits and leaves the element
    // out.
    struct Case {
        int mask;
        const char* types;  // the Type element; null: none
    } cases[] = {{0, "none"}, {6, "alarm,schedule"}, {7, "manual,alarm,schedule"}, {8, nullptr}};
    fake_.AnswerMessages(0);
    // Month, day, hour, minute and second have one digit each, so the expected text also proves
    // the padding with zeros.
    HLV_DATA_TYPE::HLV_TIME start;
    start.year = 2015;
    start.month = 3;
    start.day = 7;
    start.hour = 8;
    start.minute = 5;
    start.second = 9;
    HLV_DATA_TYPE::HLV_TIME end = start;
    end.hour = 23;
    std::size_t searches = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        long sn = session_->SearchRecordFileByTime(CameraId(131, 9).c_str(), 2, start, end, c.mask);
        ASSERT_GE(sn, 0);
        // The count rises before the call, so each pass waits for its own request and not for that
        // of an earlier case.
        FakeRequest sent = WaitSent("RecordInfo", ++searches);
        EXPECT_EQ(ElementText(sent.body, "SN"), std::to_string(sn));
        EXPECT_EQ(ElementText(sent.body, "DeviceID"), CameraId(131, 9));
        EXPECT_EQ(ElementText(sent.body, "StartTime"), "2015-03-07T08:05:09");
        EXPECT_EQ(ElementText(sent.body, "EndTime"), "2015-03-07T23:05:09");
        EXPECT_EQ(ElementText(sent.body, "Secrecy"), "0");
        EXPECT_EQ(ElementText(sent.body, "SearchTarget"), "2");
        // Both sides are truth values: the element must be there exactly when the case names
        // types.
        EXPECT_EQ(sent.body.find("<Type>") != std::string::npos, c.types != nullptr);
        if (c.types != nullptr) {
            EXPECT_EQ(ElementText(sent.body, "Type"), c.types);
        }
    }
    std::string device = CameraId(131, 9);
    ResourceEvent e;
    long sn = -1;
    {
        // Held while the parts come: no collection limit between two of them.
        SokelTime::ScopedFrozenTicks frozen(SokelTime::Now());
        sn = session_->SearchRecordFileByTime(device.c_str(), 0, start, end, 0);
        // The last stretch comes in the middle: files 0 to 99, then 200 to 249, then 100 to 199.
        // That is 100 + 50 + 100 = 250, and the part starting at 200 is the short one.
        for (int first : {0, 200, 100}) {
            Deliver(RecordPart(static_cast<int>(sn), device.c_str(), 250, first,
                               first == 200 ? 50 : 100));
        }
        // The searches of the loop above got no parts and may report as well, so the callback is
        // picked by its SN.
        ASSERT_TRUE(probe_.WaitForMatch(
            "onSearchRecordFileByTimeR", [sn](const ResourceEvent& r) { return r.a == sn; }, &e));
    }
    EXPECT_EQ(e.b, 0);
    EXPECT_EQ(e.c, 250);
    EXPECT_EQ(e.text, device);
    EXPECT_EQ(e.ids.size(), 250u);
    // A device id that does not fit its field is refused.
    EXPECT_EQ(session_->SearchRecordFileByTime("340200000013100000091", 0, start, end, 0),
              SOKEL_LIB::kErrNotDone);
}

TEST_F(CameraRecordTest, ASearchThatIsTheSessionsFirstRequestGetsAHandleAboveZero) {
    // Had an earlier request drawn an SN, the search would get a later value and the test would
    // pass without touching the case it is meant for.
    ASSERT_EQ(session_->CurrentSn(), 0) << "the counter's first value is left for the search";
    fake_.AnswerMessages(0);
    HLV_DATA_TYPE::HLV_TIME start;
    start.year = 2013;
    start.month = 5;
    start.day = 7;
    HLV_DATA_TYPE::HLV_TIME end = start;
    end.hour = 23;
    const std::string device = CameraId(131, 9);
    // Held to the end of the test, so the single part, not the collection limit, ends the search.
    SokelTime::ScopedFrozenTicks frozen(SokelTime::Now());
    const long sn = session_->SearchRecordFileByTime(device.c_str(), 0, start, end, 0);
    ASSERT_GT(sn, 0) << "a handle of 0 reads as a search that did not start";
    EXPECT_EQ(ElementText(WaitSent("RecordInfo", 1).body, "SN"), std::to_string(sn));
    Deliver(RecordPart(static_cast<int>(sn), device.c_str(), 1, 0, 1));
    ResourceEvent e;
    ASSERT_TRUE(probe_.WaitForMatch(
        "onSearchRecordFileByTimeR", [sn](const ResourceEvent& r) { return r.a == sn; }, &e));
    EXPECT_EQ(e.c, 1);
}

TEST_F(CameraRecordTest, SendCameraAnswersInBatchesOfAHundredUnderItsDepartments) {
    fake_.AnswerMessages(0);
    std::vector<KvDOMAIN::Camera> cameras(250);
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        CopyText(cameras[i].DeviceID, CameraId(131, static_cast<int>(i)));
        // The two parents differ so that the test can tell which one is sent: the group goes out
        // as the ParentID.
        CopyText(cameras[i].ParentGroupID, "34020000002160000007");
        CopyText(cameras[i].ParentID, "34020000002150000001");
    }
    EXPECT_EQ(session_->SendCamera(41, cameras), 0);
    std::vector<FakeRequest> sent = Sent("CameraList");
    ASSERT_EQ(sent.size(), 3u);
    // 250 cameras make two full batches and a rest of 50. Each message states the full 250 as
    // SumNum and carries the SN of the query, 41.
    const std::size_t nums[] = {100, 100, 50};
    for (std::size_t i = 0; i < sent.size(); ++i) {
        DeviceDirInfoResponseCmd r;
        ASSERT_TRUE(ParseDeviceDirInfoResponseCmdXML(r, sent[i].body));
        EXPECT_EQ(r.SN, 41);
        EXPECT_EQ(r.SumNum, 250);
        ASSERT_EQ(r.DeviceList.size(), nums[i]);
        EXPECT_EQ(std::string(r.DeviceID), kClientDeviceId);
        EXPECT_EQ(std::string(r.DeviceList[0].ParentID), "34020000002160000007");
    }
    // SendCamera writes the group id into the caller's own vector, and the former ParentID is
    // lost. A caller that still needs it must keep a copy.
    for (const KvDOMAIN::Camera& c : cameras) {
        EXPECT_EQ(std::string(c.ParentID), "34020000002160000007");
    }
    std::vector<KvDOMAIN::Camera> none;
    // An empty list is still answered, by one message with a SumNum of 0. It is the fourth message
    // in all.
    EXPECT_EQ(session_->SendCamera(42, none), 0);
    sent = Sent("CameraList");
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(ElementText(sent[3].body, "SumNum"), "0");
    EXPECT_EQ(ElementText(sent[3].body, "SN"), "42");
}

TEST_F(CameraRecordTest, SendCameraGoesOnAfterARefusalAndSaysSoAtTheEnd) {
    // The second batch is refused with 400. The third goes out all the same, and the refusal shows
    // only in the value returned at the end.
    AnswerEach("CameraList", [](int n) { return n == 2 ? 400 : 0; });
    std::vector<KvDOMAIN::Camera> cameras(250);
    EXPECT_EQ(session_->SendCamera(5, cameras), SOKEL_LIB::kErrNotDone);
    EXPECT_EQ(Sent("CameraList").size(), 3u);
    sip_->FailSends(-5);
    EXPECT_EQ(session_->SendCamera(6, cameras), SOKEL_LIB::kErrNotDone);
    sip_->FailSends(0);
    // Sends that fail leave no request behind, so the count stays at the three of the first call.
    EXPECT_EQ(Sent("CameraList").size(), 3u);
}

}  // namespace camera_record_test
}  // namespace kvsokeltest
