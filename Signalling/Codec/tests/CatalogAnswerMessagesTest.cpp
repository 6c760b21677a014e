// The catalog, identity, template, decoder-output and record-mark answers.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/CustomGroupTempResponseCmdXML.h"
#include "Signalling/Codec/DecoderOutChannResponseCmdXML.h"
#include "Signalling/Codec/DeviceDirInfoResponseCmdXML.h"
#include "Signalling/Codec/RecordMarkResponseCmdXML.h"
#include "Signalling/Codec/UserIDInfoResponseCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"

namespace {

// The elements of one default entry in the order they are written; the tests compare whole text,
// so a moved element fails too. Not all defaults are zero: EmergencyState is -1 and NeedEmergency
// is 1. Status 0 prints as OFF, and zero coordinates print as empty elements.
const char kItemDefaults[] =
    "<DeviceID></DeviceID><Name></Name><Manufacturer></Manufacturer><Model></Model><Owner>"
    "</Owner><CivilCode></CivilCode><Block></Block><Address></Address><Parental>0</Parental>"
    "<ParentID></ParentID><SafetyWay>0</SafetyWay><RegisterWay>0</RegisterWay><CertNum>"
    "</CertNum><Certifiable>0</Certifiable><ErrorCode>0</ErrorCode><EndTime></EndTime><Secrecy>0"
    "</Secrecy><IPAddress></IPAddress><Port>0</Port><Password></Password><Status>OFF</Status>"
    "<Longitude></Longitude><Latitude></Latitude><CameraDescription></CameraDescription>"
    "<EmergencyState>-1</EmergencyState><NeedEmergency>1</NeedEmergency><StreamType>0"
    "</StreamType><BeofflineHide>0</BeofflineHide>";

// Serves both as the expected text of a written answer and as a body to read. The head holds the
// values of an answer in which just CmdType was set, so a test that sets SN, DeviceID or SumNum
// cannot compare against it.
std::string Catalog(const std::string& list) {
    return std::string(kShortDecl) +
           "<Response><CmdType>CameraList</CmdType><SN>0</SN><DeviceID></DeviceID><SumNum>0"
           "</SumNum>" + list + "</Response>";
}

// The same record also carries other lists, such as DepartmentList, so the command has to be set
// before the head matches Catalog.
DeviceDirInfoResponseCmd CameraAnswer() {
    DeviceDirInfoResponseCmd answer;
    answer.CmdType = kCmdCameraList;
    return answer;
}

TEST(CatalogAnswerMessagesTest, WritesADefaultEntryAndAnEmptyList) {
    DeviceDirInfoResponseCmd answer = CameraAnswer();
    EXPECT_EQ(WriteBody<DeviceDirInfoResponseCmdXML>(answer), Catalog("<DeviceList Num=\"0\" />"));
    // Num is left alone here, yet the attribute becomes "1": the writer counts the entries of the
    // vector and does not use the record's Num field.
    answer.DeviceList.resize(1);
    EXPECT_EQ(WriteBody<DeviceDirInfoResponseCmdXML>(answer),
              Catalog(std::string("<DeviceList Num=\"1\"><Item>") + kItemDefaults +
                      "</Item></DeviceList>"));
}

// The Info block depends on IsCamera and not on CameraType, and stands between Password and
// Status.
TEST(CatalogAnswerMessagesTest, WritesTheInfoBlockForCamerasOnly) {
    DeviceDirInfoResponseCmd answer = CameraAnswer();
    CatalogItem camera;
    camera.IsCamera = true;
    camera.CameraType = 3;
    answer.DeviceList = {camera};
    const std::string body = WriteBody<DeviceDirInfoResponseCmdXML>(answer);
    EXPECT_NE(body.find("<Password></Password><Info><CameraType>3</CameraType></Info><Status>"),
              std::string::npos);
    // Read back, the flag is clear: the entry written again has no Info.
    const DeviceDirInfoResponseCmd read = ReadOrFail<DeviceDirInfoResponseCmdXML>(body);
    ASSERT_EQ(read.DeviceList.size(), 1u);
    EXPECT_EQ(read.DeviceList[0].CameraType, 3);
    // Reading Info restores CameraType but not the flag. Code that passes a read entry on has to
    // set IsCamera again, or the camera type is lost in the next body.
    EXPECT_FALSE(read.DeviceList[0].IsCamera);
    EXPECT_EQ(WriteBody<DeviceDirInfoResponseCmdXML>(read).find("<Info>"), std::string::npos);
}

TEST(CatalogAnswerMessagesTest, CoordinatesUseSixDecimalsAndEmptyForZero) {
    DeviceDirInfoResponseCmd answer = CameraAnswer();
    CatalogItem entry;
    entry.Latitude = 39.9;
    // The seventh decimal makes the rounding visible: -116.3833335 is written as -116.383334, not
    // cut to -116.383333.
    entry.Longitude = -116.3833335;
    answer.DeviceList = {entry};
    std::string body = WriteBody<DeviceDirInfoResponseCmdXML>(answer);
    EXPECT_NE(body.find("<Longitude>-116.383334</Longitude><Latitude>39.900000</Latitude>"),
              std::string::npos);
    // Zero stands for "no coordinate" in the text. It is written empty, and the empty element
    // leaves the fresh record's 0.0 in place on reading, so the value survives although no number
    // was sent.
    answer.DeviceList[0].Longitude = 0.0;
    body = WriteBody<DeviceDirInfoResponseCmdXML>(answer);
    EXPECT_NE(body.find("<Longitude></Longitude><Latitude>39.900000</Latitude>"),
              std::string::npos);
    const CatalogItem read = ReadOrFail<DeviceDirInfoResponseCmdXML>(body).DeviceList.at(0);
    EXPECT_DOUBLE_EQ(read.Latitude, 39.9);
    EXPECT_DOUBLE_EQ(read.Longitude, 0.0);
}

// Under a locale with a decimal comma, printf would write 39,900000 and strtod would stop at the
// point of 39.900000 and return 39. Both directions therefore run while such a locale is set.
TEST(CatalogAnswerMessagesTest, CoordinatesIgnoreTheProcessLocale) {
    // setlocale returns null and changes nothing when the locale is not installed, hence the
    // second try with another one.
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (german == nullptr) german = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    if (german == nullptr) {
        // The setup installs one; where it ran, a missing locale is a failure, not a pass.
        if (std::getenv("CI") != nullptr) FAIL() << "no locale with a decimal comma (de_DE.UTF-8)";
        GTEST_SKIP() << "no locale with a decimal comma";
    }
    DeviceDirInfoResponseCmd answer = CameraAnswer();
    CatalogItem entry;
    entry.Latitude = 39.9;
    answer.DeviceList = {entry};
    const std::string body = WriteBody<DeviceDirInfoResponseCmdXML>(answer);
    const double latitude = ReadOrFail<DeviceDirInfoResponseCmdXML>(body).DeviceList.at(0).Latitude;
    // The locale belongs to the whole process, so it is put back before the results are checked
    // and before other tests run.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_NE(body.find("<Latitude>39.900000</Latitude>"), std::string::npos);
    EXPECT_DOUBLE_EQ(latitude, 39.9);
}

TEST(CatalogAnswerMessagesTest, StatusUsesTheOnOffWords) {
    // Values other than 1 and 0 have no word and give an empty element instead of a number.
    const std::vector<std::pair<int, const char*>> written = {
        {1, "<Status>ON</Status>"}, {0, "<Status>OFF</Status>"}, {2, "<Status></Status>"},
        {-1, "<Status></Status>"}};
    for (const auto& [status, element] : written) {
        DeviceDirInfoResponseCmd answer = CameraAnswer();
        answer.DeviceList.resize(1);
        answer.DeviceList[0].Status = status;
        EXPECT_NE(WriteBody<DeviceDirInfoResponseCmdXML>(answer).find(element), std::string::npos)
            << status;
    }
    // The words are matched exactly, with case. Any other text sets -1 rather than leaving the
    // default, which is 0 and would pass for OFF.
    const std::vector<std::pair<const char*, int>> read = {
        {"ON", 1}, {"OFF", 0}, {"on", -1}, {"1", -1}};
    for (const auto& [text, status] : read) {
        const std::string body = Catalog(std::string("<DeviceList><Item><Status>") + text +
                                         "</Status></Item></DeviceList>");
        EXPECT_EQ(ReadOrFail<DeviceDirInfoResponseCmdXML>(body).DeviceList.at(0).Status, status)
            << text;
    }
}

// The body differs from written ones on purpose: line breaks between elements, another order,
// unknown elements, a wrong Num and values that do not fit. One odd element must not spoil the
// rest of the entry or the entries after it.
TEST(CatalogAnswerMessagesTest, ReadsAHandWrittenEntry) {
    const std::string body =
        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<Response>\n<CmdType>CameraList</CmdType>\n"
        "<SN>17</SN>\n<DeviceID>34020000002000000001</DeviceID>\n<SumNum>120</SumNum>\n"
        "<DeviceList Num=\"5\">\n<Item>\n<Name>北门 1</Name>\n<DeviceID>34020000001320000001"
        "</DeviceID>\n<Status>ON</Status><Parental>2</Parental><ParentID>340200000021600000012"
        "</ParentID><Info><CameraType>2</CameraType></Info><Longitude>116.4abc</Longitude>"
        "<EndTime>2020-01-01</EndTime><Secrecy>1</Secrecy><CameraSerialNumber>SN9"
        "</CameraSerialNumber><Unknown>x</Unknown><Password>p&amp;w</Password>"
        "<RegisterWay>1</RegisterWay><NeedEmergency>0</NeedEmergency></Item>\n<Item/>\n"
        "<Other/><Item><DeviceID>B</DeviceID></Item></DeviceList>\n</Response>\n";
    const DeviceDirInfoResponseCmd read = ReadOrFail<DeviceDirInfoResponseCmdXML>(body);
    EXPECT_EQ(read.CmdType, kCmdCameraList);
    EXPECT_EQ(read.SN, 17);
    EXPECT_EQ(read.SumNum, 120);
    EXPECT_STREQ(read.DeviceID, "34020000002000000001");
    // Num is counted from the Item elements and not taken from the attribute, which says 5. The
    // full entry, the empty <Item/> and the one with DeviceID B make 3; <Other/> is passed over.
    EXPECT_EQ(read.Num, 3);
    ASSERT_EQ(read.DeviceList.size(), 3u);
    const CatalogItem& entry = read.DeviceList[0];
    EXPECT_EQ(entry.Name, "北门 1");
    EXPECT_STREQ(entry.DeviceID, "34020000001320000001");
    EXPECT_EQ(entry.Status, 1);
    // The text is 2: any number other than 0 reads as true.
    EXPECT_TRUE(entry.Parental);
    EXPECT_STREQ(entry.ParentID, "");  // 21 bytes do not fit
    EXPECT_EQ(entry.CameraType, 2);
    // The number ends at the first character that cannot belong to it, so "116.4abc" gives 116.4.
    EXPECT_DOUBLE_EQ(entry.Longitude, 116.4);
    // EndTime and Secrecy are written but not read. The body holds 2020-01-01 and 1, and the
    // record keeps its defaults, so these two do not survive a round trip.
    EXPECT_EQ(entry.EndTime, "");
    EXPECT_EQ(entry.Secrecy, 0);
    EXPECT_EQ(entry.CameraSerialNumber, "SN9");
    EXPECT_EQ(entry.Password, "p&w");
    EXPECT_EQ(entry.RegisterWay, 1);
    EXPECT_FALSE(entry.NeedEmergency);
    // The empty entry starts from its own defaults: NeedEmergency is true here although the entry
    // before it was read as false.
    EXPECT_EQ(read.DeviceList[1].EmergencyState, -1);
    EXPECT_TRUE(read.DeviceList[1].NeedEmergency);
    EXPECT_STREQ(read.DeviceList[2].DeviceID, "B");
    // Never written, though read.
    EXPECT_EQ(WriteBody<DeviceDirInfoResponseCmdXML>(read).find("CameraSerialNumber"),
              std::string::npos);
}

TEST(CatalogAnswerMessagesTest, TheFirstElementOfANameCountsInAnyOrder) {
    // The third case shows that an empty first Name still counts as the first, so the later "b" is
    // not used in its place. The second does the same for Owner. The last begins with
    // BeofflineHide, which is written at the end of an entry, so the names after it have to be
    // found behind the usual last one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<Name>a</Name><DeviceID>x</DeviceID><Name>b</Name>", "a"},
        {"<DeviceID>x</DeviceID><Owner/><Name>a</Name><Owner>o</Owner><Name>b</Name>", "a"},
        {"<Name/><Name>b</Name>", ""},
        {"<BeofflineHide>1</BeofflineHide><Model>m</Model><Name>c</Name><DeviceID>x</DeviceID>",
         "c"},
    };
    for (const auto& [children, name] : cases) {
        const CatalogItem entry = ReadOrFail<DeviceDirInfoResponseCmdXML>(
            Catalog("<DeviceList><Item>" + children + "</Item></DeviceList>")).DeviceList.at(0);
        EXPECT_EQ(entry.Name, name) << children;
        EXPECT_EQ(entry.Owner, "") << children;
    }
}

// SumNum is the total named by the sender and has no effect on Num, which stays 0 although SumNum
// is 3. The body also has no XML declaration and no SN, and is still accepted.
TEST(CatalogAnswerMessagesTest, AMissingListLeavesNumAtZero) {
    const DeviceDirInfoResponseCmd read = ReadOrFail<DeviceDirInfoResponseCmdXML>(
        "<Response><CmdType>DepartmentList</CmdType><SumNum>3</SumNum></Response>");
    EXPECT_EQ(read.CmdType, kCmdDepartmentList);
    EXPECT_EQ(read.Num, 0);
    EXPECT_TRUE(read.DeviceList.empty());
}

// Both identities use the element name Num, so position alone tells them apart: the first is the
// user, the second the platform.
TEST(CatalogAnswerMessagesTest, IdentityAnswerNamesBothIdentitiesNum) {
    UserIDInfoResponseCmd answer;
    answer.SN = 2;
    CopyText(answer.UserIDInfo.UserID, "U1");
    CopyText(answer.UserIDInfo.PlatformID, "P1");
    const std::string body = WriteBody<UserIDInfoResponseCmdXML>(answer);
    EXPECT_EQ(body, std::string(kShortDecl) +
                        "<Response><CmdType>UserIDInfo</CmdType><SN>2</SN><Num>U1</Num><Num>P1"
                        "</Num></Response>");
    // An empty or too long first Num (21 digits do not fit) leaves UserID empty but keeps its
    // place, so P1 still goes to the platform. Were it skipped, the platform would be taken for
    // the user. Other elements in between do not shift the positions, and a third Num is ignored.
    const std::vector<std::tuple<std::string, const char*, const char*>> cases = {
        {"<Num>U1</Num><Num>P1</Num>", "U1", "P1"},
        {"<Num>U1</Num>", "U1", ""},
        {"", "", ""},
        {"<Num/><Num>P1</Num>", "", "P1"},
        {"<Num>340200000013200000012</Num><Num>P1</Num>", "", "P1"},
        {"<Num>U1</Num><X/><Num>P1</Num><Num>P2</Num>", "U1", "P1"},
    };
    for (const auto& [children, user, platform] : cases) {
        const UserIDInfoResponseCmd read = ReadOrFail<UserIDInfoResponseCmdXML>(
            "<Response><CmdType>UserIDInfo</CmdType>" + children + "</Response>");
        EXPECT_STREQ(read.UserIDInfo.UserID, user) << children;
        EXPECT_STREQ(read.UserIDInfo.PlatformID, platform) << children;
    }
}

TEST(CatalogAnswerMessagesTest, TemplateAnswerCountsEntries) {
    CustomGroupTempResponseCmd answer;
    EXPECT_EQ(WriteBody<CustomGroupTempResponseCmdXML>(answer),
              std::string(kShortDecl) +
                  "<Response><CmdType>CustomGroupTemp</CmdType><SN>0</SN><DeviceID></DeviceID>"
                  "<SumNum>0</SumNum><CustomGroupInfoList Num=\"0\" /></Response>");
    CustomGroupInfo groups;
    groups.Groups.resize(2);
    CustomGroupInfo cameras;
    cameras.GroupCameras.resize(3);
    answer.CustomGroupInfoList = {groups, cameras};
    const std::string body = WriteBody<CustomGroupTempResponseCmdXML>(answer);
    // Each entry writes just the lists that have members. The first ends right after its groups,
    // without an empty camera list, and the second opens with its three cameras, without an empty
    // group list. The answer's own list, in contrast, is written even when empty.
    EXPECT_NE(body.find("</CustomGroupList></Item><Item><CustomGroupCameraList Num=\"3\">"),
              std::string::npos);
    const CustomGroupTempResponseCmd read = ReadOrFail<CustomGroupTempResponseCmdXML>(body);
    EXPECT_EQ(read.Num, 2);
    EXPECT_EQ(read.CustomGroupInfoList.at(0).Groups.size(), 2u);
    EXPECT_EQ(read.CustomGroupInfoList.at(1).GroupCameras.size(), 3u);
}

TEST(CatalogAnswerMessagesTest, DecoderOutputAnswerAlwaysWritesItsList) {
    DecoderOutChannResponseCmd answer;
    EXPECT_EQ(WriteBody<DecoderOutChannResponseCmdXML>(answer),
              std::string(kShortDecl) +
                  "<Response><CmdType>DecOutChannCatalog</CmdType><SN>0</SN><DeviceID></DeviceID>"
                  "<SumNum>0</SumNum><ErrorCode>0</ErrorCode><ErrorInfo></ErrorInfo><DeviceList "
                  "Num=\"0\" /></Response>");
    KvDOMAIN::DecOutChann channel;
    CopyText(channel.DecOutChannID, "O1");
    channel.SupportResolutionList = {1, 2, 3};
    channel.WallInnerIndex = 4;
    answer.DeviceList = {channel};
    answer.ErrorInfo = "ok";
    const DecoderOutChannResponseCmd read =
        ReadOrFail<DecoderOutChannResponseCmdXML>(WriteBody<DecoderOutChannResponseCmdXML>(answer));
    EXPECT_EQ(read.Num, 1);
    EXPECT_EQ(read.ErrorInfo, "ok");
    // The comparison uses the channel's own operator==, so a field that operator does not look at
    // is not covered here.
    EXPECT_TRUE(read.DeviceList.at(0) == channel);
}

// Unlike the catalog, template and decoder-output answers, this one writes no list element at all
// for zero entries, so a receiver must not depend on finding it.
TEST(CatalogAnswerMessagesTest, MarkAnswerLeavesAnEmptyListOut) {
    RecordMarkResponseCmd answer;
    EXPECT_EQ(WriteBody<RecordMarkResponseCmdXML>(answer),
              std::string(kShortDecl) +
                  "<Response><CmdType>RecordMark</CmdType><SN>0</SN><DeviceID></DeviceID>"
                  "<SumNum>0</SumNum></Response>");
    // The first mark stays at its defaults and must still be written as an entry; if it were
    // dropped, Num would be 1 and the named mark would move to index 0.
    answer.RecordMarkList.resize(2);
    answer.RecordMarkList[1].MarkName = "x";
    const RecordMarkResponseCmd read =
        ReadOrFail<RecordMarkResponseCmdXML>(WriteBody<RecordMarkResponseCmdXML>(answer));
    EXPECT_EQ(read.Num, 2);
    EXPECT_EQ(read.RecordMarkList.at(1).MarkName, "x");
}

}  // namespace
