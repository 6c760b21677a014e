/*
 * Checks the catalogue store by asking it for answers and parsing the XML it returns. Query makes
 * a request, Answer fetches the parts and Read reduces one part to the counts and names that the
 * tests compare. Many expected numbers come from the shared fixture folder, so a change to a
 * fixture there can require a change here. Tests that need unusual or broken fixtures write them
 * into a folder of their own through TempFixtures.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tinyxml.h>

#include <fstream>

#include "Testing/Platform/CatalogueStore.h"
#include "Testing/Platform/ManscdpText.h"

using namespace kvtest;

namespace {

// The macro has to expand to a string literal, since it is joined to the suffix by literal
// concatenation.
const std::string kFixtures = KV_TEST_PLATFORM_DATA "/fixtures";

// What one part holds, read as the client reads it.
struct AnswerPart {
    // Here and in sumNum, -1 survives only when the body has no root element; otherwise atoi
    // overwrites it, giving 0 for text without a number.
    int sn = -1;
    int sumNum = -1;
    std::string deviceId;
    // Stays -1 when the list is absent or its Num is not a number, so it cannot be mistaken for an
    // empty list's 0.
    int listNum = -1;
    std::vector<std::string> innerLists;  // names of the lists inside each entry (nested)
    // Runs parallel to innerLists: the same index belongs to the same inner list.
    std::vector<int> innerNums;
    int items = 0;
    // Tells an absent list from an empty one, as items is 0 for both.
    bool hasList = false;
};

AnswerPart Read(const std::string& body, const char* list) {
    AnswerPart part;
    TiXmlDocument document;
    document.Parse(body.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = document.RootElement();
    // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded here
    // and the null root is handled separately.
    EXPECT_NE(root, nullptr) << body;
    if (root == nullptr) {
        return part;
    }
    part.sn = std::atoi(ManscdpChildText(body, "SN").c_str());
    part.sumNum = std::atoi(ManscdpChildText(body, "SumNum").c_str());
    part.deviceId = ManscdpChildText(body, "DeviceID");
    // Only a direct child of the root counts. The fields above are filled in before this, so a
    // caller interested in them alone may name a list that is not there.
    const TiXmlElement* items = root->FirstChildElement(list);
    part.hasList = items != nullptr;
    if (items == nullptr) {
        return part;
    }
    items->QueryIntAttribute("Num", &part.listNum);
    for (const TiXmlElement* item = items->FirstChildElement("Item"); item != nullptr;
         item = item->NextSiblingElement("Item")) {
        ++part.items;
        for (const TiXmlElement* inner = item->FirstChildElement(); inner != nullptr;
             inner = inner->NextSiblingElement()) {
            // An inner element counts as a list only with both a Num and at least one Item, so
            // plain text fields and empty inner lists are passed over.
            if (inner->FirstChildElement("Item") != nullptr && inner->Attribute("Num") != nullptr) {
                part.innerLists.push_back(inner->Value());
                int num = -1;
                inner->QueryIntAttribute("Num", &num);
                part.innerNums.push_back(num);
            }
        }
    }
    return part;
}

std::vector<std::string> Answer(const CatalogueStore& store, const CatalogueQuery& query,
                                std::size_t maxPartBytes = 0) {
    std::vector<std::string> parts;
    std::string error;
    // A refusal is reported with the store's own reason; the test goes on with whatever parts
    // there are.
    EXPECT_TRUE(store.BuildAnswer(query, maxPartBytes, &parts, &error)) << error;
    return parts;
}

// Leaves the device and the time span at their defaults; tests that search by them set them
// afterwards.
CatalogueQuery Query(const std::string& cmdType, int sn = 7) {
    CatalogueQuery query;
    query.cmdType = cmdType;
    query.sn = sn;
    return query;
}

// A fixture folder of the test's own.
class TempFixtures {
public:
    // Named after the running test, so two tests of this suite do not share files. It must be
    // built inside a test body, because current_test_info() is null elsewhere. A folder left by an
    // earlier run is used again.
    TempFixtures()
        : folder_(::testing::TempDir() + "catalogue_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
        mkdir(folder_.c_str(), 0755);
    }
    void Write(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before a store reads it. A file of the same name is replaced.
        std::ofstream(folder_ + "/" + name) << text;
    }
    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
};

}  // namespace

// With two entries a part, the five cameras come as 2, 2 and 1. Each part repeats the total in
// SumNum, while the list's Num counts only that part's entries.
TEST(CatalogueStore, SplitsAFlatCatalogueWithTheQuerySnAndSumNum) {
    CatalogueStore store(kFixtures, 2);
    const auto parts = Answer(store, Query("CameraList", 17));
    ASSERT_EQ(parts.size(), 3u);
    const int expected[] = {2, 2, 1};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const AnswerPart part = Read(parts[i], "DeviceList");
        EXPECT_EQ(part.sn, 17);
        EXPECT_EQ(part.sumNum, 5);
        EXPECT_EQ(part.items, expected[i]);
        EXPECT_EQ(part.listNum, expected[i]);
        // The declaration must be the very first bytes, with nothing before it.
        EXPECT_EQ(parts[i].compare(0, 5, "<?xml"), 0);
        EXPECT_EQ(parts[i].find('\n'), std::string::npos);
        EXPECT_EQ(parts[i].find("<!--"), std::string::npos) << "fixture comments stay home";
    }
    // The platform's own sizes: three departments fit one part of fifty.
    EXPECT_EQ(Answer(CatalogueStore(kFixtures), Query("DepartmentList")).size(), 1u);
}

TEST(CatalogueStore, KeepsGroupsAndTheirCamerasInPartsOfTheirOwn) {
    // One expected answer: kinds and nums hold the inner list's name and Num for each part in
    // order, and their common length is the expected number of parts.
    struct Case {
        const char* cmdType;
        const char* list;
        int partSize;
        std::vector<std::string> kinds;
        std::vector<int> nums;
        int sumNum;
    };
    // SumNum counts the inner entries over all parts, not the outer ones: 2 + 2 + 1 = 5 in the
    // first case and 1 + 2 = 3 in the others. A partSize of 0 leaves the store's own sizes in
    // force.
    const Case cases[] = {
        {"CustomGroupCatalog",
         "CustomGroupInfoList",
         2,
         {"CustomGroupList", "CustomGroupCameraList", "CustomGroupCameraList"},
         {2, 2, 1},
         5},
        {"SceneCatalog", "SceneInfoList", 0, {"Scene", "SceneCameraList"}, {1, 2}, 3},
        {"CustomGroupTemp",
         "CustomGroupInfoList",
         0,
         {"CustomGroupList", "CustomGroupCameraList"},
         {1, 2},
         3},
    };
    for (const Case& test : cases) {
        const auto parts = Answer(CatalogueStore(kFixtures, test.partSize), Query(test.cmdType));
        // Has to be an ASSERT, because the loop below indexes kinds and nums by part number.
        ASSERT_EQ(parts.size(), test.kinds.size()) << test.cmdType;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const AnswerPart part = Read(parts[i], test.list);
            EXPECT_EQ(part.sumNum, test.sumNum) << test.cmdType;
            EXPECT_EQ(part.items, 1) << test.cmdType << ": one entry per part";
            EXPECT_EQ(part.listNum, 1) << test.cmdType;
            ASSERT_EQ(part.innerLists.size(), 1u) << test.cmdType;
            EXPECT_EQ(part.innerLists[0], test.kinds[i]) << test.cmdType;
            EXPECT_EQ(part.innerNums[0], test.nums[i]) << test.cmdType;
        }
    }
}

// Two strategies give two parts of one entry each, with SumNum 2 already in the first, whereas
// both output channels share a single part.
TEST(CatalogueStore, SendsOneStrategyPerPartAndAllChannelsInOne) {
    const CatalogueStore store(kFixtures);
    const auto strategies = Answer(store, Query("DecStrategyCatalog"));
    ASSERT_EQ(strategies.size(), 2u);
    EXPECT_EQ(Read(strategies[0], "DecStrategyList").sumNum, 2);
    EXPECT_EQ(Read(strategies[1], "DecStrategyList").items, 1);
    const auto channels = Answer(store, Query("DecOutChannCatalog"));
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(Read(channels[0], "DeviceList").items, 2);
    // A single-message answer carries the SN and nothing is split.
    const auto identity = Answer(store, Query("UserIDInfo", 12));
    ASSERT_EQ(identity.size(), 1u);
    // Only the SN is looked at here, so the list name passed to Read has no bearing on the check.
    EXPECT_EQ(Read(identity[0], "Num").sn, 12);
}

TEST(CatalogueStore, FindsTheRecordsOfTheSearchedDeviceAndSpan) {
    const CatalogueStore store(kFixtures);
    struct Case {
        const char* device;
        const char* start;
        const char* end;
        int records;
    };
    // The second span crosses midnight. Empty times set no limit, so that case expects 3 where the
    // bounded spans of the same device expect 2. The last span matches nothing, yet must still
    // give one part with an empty list.
    const Case cases[] = {
        {"34020000001310000001", "2013-05-07T00:00:00", "2013-05-07T23:59:59", 2},
        {"34020000001310000001", "2013-05-07T09:30:00", "2013-05-08T08:30:00", 2},
        {"34020000001310000001", "", "", 3},
        {"34020000001320000001", "2013-05-07T00:00:00", "2013-05-07T23:59:59", 1},
        {"34020000001310000001", "2014-01-01T00:00:00", "2014-01-02T00:00:00", 0},
    };
    for (const Case& test : cases) {
        CatalogueQuery query = Query("RecordInfo", 30);
        query.deviceId = test.device;
        query.startTime = test.start;
        query.endTime = test.end;
        const auto parts = Answer(store, query);
        ASSERT_EQ(parts.size(), 1u);
        const AnswerPart part = Read(parts[0], "RecordList");
        EXPECT_EQ(part.items, test.records) << test.device << " " << test.start;
        EXPECT_EQ(part.sumNum, test.records);
        EXPECT_EQ(part.deviceId, test.device) << "the answer names the searched device";
        EXPECT_TRUE(part.hasList) << "a record answer always carries its list";
        EXPECT_EQ(part.listNum, test.records);
    }
    // Marks are searched by device alone here, with no time span.
    CatalogueQuery marks = Query("RecordMark");
    marks.deviceId = "34020000001320000001";
    EXPECT_EQ(Read(Answer(store, marks)[0], "RecordMarkList").items, 1);
}

// The 300 cameras are generated by the store, and the 16000 passed to Answer bounds each part in
// bytes. Without the bound they fill 300 / 100 = 3 parts, so more than three shows that size did
// the splitting.
TEST(CatalogueStore, BoundsPartsBySizeForDatagrams) {
    const CatalogueStore store(kFixtures, 0, 300);
    const auto parts = Answer(store, Query("CameraList"), 16000);
    ASSERT_GT(parts.size(), 3u);
    int cameras = 0;
    for (const std::string& part : parts) {
        // The limit tested is a little above the 16000 asked for, so the bound is not held to the
        // exact byte.
        EXPECT_LT(part.size(), 17000u);
        const AnswerPart read = Read(part, "DeviceList");
        EXPECT_EQ(read.sumNum, 300);
        cameras += read.items;
    }
    // Adding up the entries of all parts shows that splitting neither lost nor repeated a camera.
    EXPECT_EQ(cameras, 300);
    EXPECT_EQ(Answer(store, Query("CameraList")).size(), 3u) << "a hundred each without the bound";
}

// Both fixtures claim a SumNum of 3 without holding an entry. The wall answer must say 0 and drop
// its list, while the privilege answer must carry an empty list although its fixture has none.
TEST(CatalogueStore, LeavesOutAnEmptyListWhereThePlatformDoes) {
    TempFixtures fixtures;
    fixtures.Write("MonitorWallList.xml",
                   "<?xml version=\"1.0\"?><Response><CmdType>MonitorWallList</CmdType><SN>0</SN>"
                   "<SumNum>3</SumNum><MonitorWallList Num=\"3\"/></Response>");
    fixtures.Write("PrivilegeCatalog.xml",
                   "<?xml version=\"1.0\"?><Response><CmdType>PrivilegeCatalog</CmdType><SN>0</SN>"
                   "<SumNum>3</SumNum></Response>");
    const CatalogueStore store(fixtures.Folder());
    const AnswerPart walls = Read(Answer(store, Query("MonitorWallList"))[0], "MonitorWallList");
    EXPECT_FALSE(walls.hasList);
    EXPECT_EQ(walls.sumNum, 0);
    const AnswerPart privileges =
        Read(Answer(store, Query("PrivilegeCatalog"))[0], "PrivilegeList");
    EXPECT_TRUE(privileges.hasList);
    EXPECT_EQ(privileges.listNum, 0);
}

// A fixture named after both command and device is preferred to the general one. The DeviceID
// texts "general" and "specific" show which file was read.
TEST(CatalogueStore, AnswersOnlyFromPlainFixtureNames) {
    TempFixtures fixtures;
    fixtures.Write("CustomGroupTemp.xml",
                   "<?xml version=\"1.0\"?><Response><CmdType>CustomGroupTemp</CmdType><SN>0</SN>"
                   "<DeviceID>general</DeviceID></Response>");
    fixtures.Write("CustomGroupTemp_34020000002170000009.xml",
                   "<?xml version=\"1.0\"?><Response><CmdType>CustomGroupTemp</CmdType><SN>0</SN>"
                   "<DeviceID>specific</DeviceID></Response>");
    // The root element is never closed, so the file exists but cannot be parsed.
    fixtures.Write("Broken.xml", "<Response><CmdType>Broken</CmdType>");
    const CatalogueStore store(fixtures.Folder());
    CatalogueQuery query = Query("CustomGroupTemp");
    query.deviceId = "34020000002170000009";
    EXPECT_EQ(Read(Answer(store, query)[0], "CustomGroupInfoList").deviceId, "specific");
    // Joined to a folder this would be a path and not a plain name, so the store must fall back to
    // the general fixture.
    query.deviceId = "../CustomGroupTemp_34020000002170000009";
    EXPECT_EQ(Read(Answer(store, query)[0], "CustomGroupInfoList").deviceId, "general");

    std::vector<std::string> parts;
    std::string error;
    // This folder has no fixture for the command: Answers says so beforehand, and BuildAnswer
    // fails with a reason.
    EXPECT_FALSE(store.Answers("CameraList"));
    EXPECT_FALSE(store.BuildAnswer(Query("CameraList"), 0, &parts, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(store.Answers("../CustomGroupTemp"));
    EXPECT_FALSE(store.BuildAnswer(Query("Broken"), 0, &parts, &error));
}

// The last argument asks for 250 generated recordings. All lie within the searched day and come
// fifty to a part, hence 250 / 50 = 5 parts.
TEST(CatalogueStore, AnswersRecordSearchesWithGeneratedRecordings) {
    const CatalogueStore store(kFixtures, 0, -1, "34020000002000000001", 250);
    CatalogueQuery query = Query("RecordInfo", 41);
    query.deviceId = "34020000001310000001";
    query.startTime = "2013-05-07T00:00:00";
    query.endTime = "2013-05-07T23:59:59";
    const auto parts = Answer(store, query);
    ASSERT_EQ(parts.size(), 5u) << "fifty a part";
    int records = 0;
    for (const std::string& part : parts) {
        const AnswerPart read = Read(part, "RecordList");
        EXPECT_EQ(read.sn, 41);
        EXPECT_EQ(read.sumNum, 250);
        records += read.items;
    }
    EXPECT_EQ(records, 250);
    // Only the hours searched come back.
    query.startTime = "2013-05-07T12:00:00";
    query.endTime = "2013-05-07T12:59:59";
    const auto hour = Answer(store, query);
    ASSERT_EQ(hour.size(), 1u);
    const int found = Read(hour[0], "RecordList").items;
    // 250 recordings over 24 hours make about 10.4 an hour; the range leaves room for those that
    // touch either edge of the span.
    EXPECT_GE(found, 10);
    EXPECT_LE(found, 12);
    query.deviceId = "34020000001320000001";
    EXPECT_EQ(Read(Answer(store, query)[0], "RecordList").items, 0) << "one camera recorded";
}

// The upload's DeviceID differs from the CameraId inside its item. The search below uses the
// CameraId, so marks must be filed by camera and not by the sender of the message.
TEST(CatalogueStore, UploadedMarksJoinLaterMarkAnswers) {
    CatalogueStore store(kFixtures);
    const std::string upload =
        "<?xml version=\"1.0\"?><Upload><CmdType>RecordMark</CmdType><OperateType>2</OperateType>"
        "<SN>3</SN><DeviceID>34020000001110000001</DeviceID><SumNum>1</SumNum>"
        "<RecordMarkList Num=\"1\"><Item><MarkID></MarkID><MarkName>进门</MarkName>"
        "<CreateTime>2013-05-07 15:00:00</CreateTime><CameraId>34020000001310000001</CameraId>"
        "<StartTime>2013-05-07 14:00:00</StartTime><EndTime>2013-05-07 14:05:00</EndTime>"
        "<SearchTarget>0</SearchTarget></Item></RecordMarkList></Upload>";
    EXPECT_EQ(store.AddRecordMarks(upload), 1);
    std::string deletion = upload;
    // The searched text is 14 characters long and is replaced by one of equal length, so only the
    // operation changes from 2 to 3.
    deletion.replace(deletion.find("<OperateType>2"), 14, "<OperateType>3");
    EXPECT_EQ(store.AddRecordMarks(deletion), 0) << "a deletion adds nothing";
    // Text that cannot be parsed gives -1, distinct from the 0 of a valid message that adds
    // nothing.
    EXPECT_EQ(store.AddRecordMarks("not xml <"), -1);

    CatalogueQuery marks = Query("RecordMark");
    marks.deviceId = "34020000001310000001";
    const auto parts = Answer(store, marks);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(Read(parts[0], "RecordMarkList").items, 2) << "the fixture's mark and the upload";
    EXPECT_NE(parts[0].find("进门"), std::string::npos);
    marks.deviceId = "34020000001320000001";
    EXPECT_EQ(Read(Answer(store, marks)[0], "RecordMarkList").items, 1) << "other cameras keep theirs";
}

// Mended: only two cameras could play live and none of them had recordings of the last days.
TEST(CatalogueStore, ExtrasGiveFullRightCamerasAndRecordingsUpToNow) {
    // The store generates 64 cameras; the extras then add 16 more and recordings for three days,
    // today included.
    CatalogueStore store(kFixtures, 0, 64);
    store.SetExtras(CatalogueExtras{16, true, 3});
    const AnswerPart cameras = Read(Answer(store, Query("CameraList"))[0], "DeviceList");
    EXPECT_EQ(cameras.sumNum, 64 + 16);
    EXPECT_EQ(store.DeviceName("34020000001320001016"), u8"监控点16");
    const std::vector<std::string> departments = Answer(store, Query("DepartmentList"));
    EXPECT_NE(departments[0].find(u8"<Name>监控中心</Name>"), std::string::npos);

    // Every right (type 5, all six flags) on the 16 and on the 64 generated cameras.
    const std::string rights = Answer(store, Query("PrivilegeCatalog"))[0];
    // The first and last of the extra cameras and the last generated one, so an error at either
    // end of a range would show.
    for (const std::string& id : {std::string("34020000001320001001"),
                                  std::string("34020000001320001016"),
                                  std::string("34020000001310000064")}) {
        // Matched as raw text, so the three elements must follow one another in this order with no
        // white space between them. The code is left open after six ones, so further digits may
        // follow.
        EXPECT_NE(rights.find("<RessourceID>" + id +
                              "</RessourceID><PurviewType>5</PurviewType><PurviewCode>111111"),
                  std::string::npos)
            << id;
    }
    // That is 87 entries: one for each of the 16 extra and 64 generated cameras, and 7 besides.
    EXPECT_EQ(Read(rights, "PrivilegeList").items, 7 + 16 + 64);

    // Half-hour recordings every two hours, none ending after now, on today and the two days
    // before; a device the catalogue does not list has none.
    CatalogueQuery records = Query("RecordInfo");
    records.deviceId = "34020000001320001001";
    const std::string found = Answer(store, records)[0];
    const int items = Read(found, "RecordList").items;
    // Each of the two past days has 24 / 2 = 12 recordings, which makes 24. Today adds from 0 to
    // 12: at 05:00 those from 00:00, 02:00 and 04:00 have ended, giving 27.
    EXPECT_GE(items, 24);
    EXPECT_LE(items, 36);
    char today[16];
    const time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    std::strftime(today, sizeof(today), "%Y-%m-%d", &local);
    // Today's first recording runs from 00:00 to 00:30, so before half past midnight it has not
    // ended and must not be expected.
    if (local.tm_hour > 0 || local.tm_min >= 30) {
        EXPECT_NE(found.find(std::string("<StartTime>") + today + " 00:00:00"), std::string::npos);
    }
    records.deviceId = "34020000001310009999";
    EXPECT_EQ(Read(Answer(store, records)[0], "RecordList").items, 0);
}
