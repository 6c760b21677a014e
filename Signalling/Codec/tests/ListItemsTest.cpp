// The list items, driven the way their owning messages drive them.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/AssetXML.h"
#include "Signalling/Codec/CustomGroupXML.h"
#include "Signalling/Codec/DecDisStrategyXML.h"
#include "Signalling/Codec/DecDisTourXML.h"
#include "Signalling/Codec/DecOutChannXML.h"
#include "Signalling/Codec/DecOutStrategyXML.h"
#include "Signalling/Codec/DecOutTourXML.h"
#include "Signalling/Codec/DecStrategySynInfoXML.h"
#include "Signalling/Codec/DecStrategyXML.h"
#include "Signalling/Codec/GroupCameraXML.h"
#include "Signalling/Codec/GroupTempletXML.h"
#include "Signalling/Codec/MonitorWallXML.h"
#include "Signalling/Codec/PrivilegeXML.h"
#include "Signalling/Codec/SceneCameraXML.h"
#include "Signalling/Codec/SceneXML.h"
#include "Signalling/Codec/ServiceImplInfoXML.h"

namespace {

// The children an item writes into an "Item" element, printed on one line.
template <typename Item, typename Record>
std::string WriteItem(const Record& record) {
    // The element stands for the one an owning message would supply. It is declared before the
    // item, so it is still alive when the item that points to it is destroyed.
    TiXmlElement element("Item");
    Item item;
    // The record and the target both have to be in place before BuildDocument, which takes its
    // values from the one and adds children to the other.
    item.Entry() = record;
    item.SetTarget(&element);
    item.BuildDocument();
    TiXmlPrinter printer;
    // TiXmlPrinter indents and breaks lines by default. Both strings are emptied so that the
    // result can be compared with a one-line literal.
    printer.SetIndent("");
    printer.SetLineBreak("");
    // Only the children are printed, so the surrounding Item tag is not part of the result and the
    // expected texts start with the first field.
    for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling()) {
        child->Accept(&printer);
    }
    return printer.Str();
}

// The record an item reads from the children given, wrapped in an "Item".
template <typename Item>
auto ReadItem(const std::string& children) {
    // The document owns the element the item reads from, so it has to outlive the item. The plain
    // auto return type makes the caller's record a copy that does not depend on either of them.
    TiXmlDocument document;
    // The wrapper gives the sibling elements the single parent that the item needs as its target.
    // Legacy encoding makes TinyXML take the bytes as they are, which matters for the Chinese
    // texts, since these are not UTF-8 in the binary.
    document.Parse(("<Item>" + children + "</Item>").c_str(), nullptr, TIXML_ENCODING_LEGACY);
    // A fatal ASSERT cannot be used in a function that returns a value, so a parse error is
    // recorded here with the offending text and the reading goes on.
    EXPECT_FALSE(document.Error()) << children;
    Item item;
    item.SetTarget(document.FirstChildElement());
    // Reading must succeed even when the Item has no children at all. Missing fields are no error,
    // and some cases below pass an empty string.
    EXPECT_TRUE(item.ReadDocument());
    return item.Entry();
}

TEST(ListItemsTest, WritesEveryElementOfAnEmptyRecord) {
    // Empty texts are written as an opening and a closing tag, never left out, so a receiver finds
    // each element of these tables.
    EXPECT_EQ(WriteItem<CustomGroupXML>(KvDOMAIN::CustomGroup()),
              "<GroupId></GroupId><Name></Name><ParentID></ParentID><Description></Description>");
    EXPECT_EQ(WriteItem<GroupTempletXML>(KvDOMAIN::GroupTemplet()),
              "<DeviceID></DeviceID><Name></Name><Description></Description>");
    EXPECT_EQ(WriteItem<DecStrategySynInfoXML>(KvDOMAIN::DecStrategySyncInfo()),
              "<DecStrategyID></DecStrategyID><DecOutStrategyID></DecOutStrategyID><DecOutTourId>"
              "</DecOutTourId><DecDisStrategyID></DecDisStrategyID><DecDisTourID></DecDisTourID>"
              "<MonitorWallID></MonitorWallID>");
    // Numbers have no empty form: an unset one is written as 0.
    EXPECT_EQ(WriteItem<DecOutStrategyXML>(KvDOMAIN::DecOutStrategy()),
              "<DecOutStrategyID></DecOutStrategyID><DecOutChannID></DecOutChannID><DecStrategyID>"
              "</DecStrategyID><Name></Name><MonitorLeft>0</MonitorLeft><MonitorTop>0</MonitorTop>"
              "<MonitorHight>0</MonitorHight><MonitorWidth>0</MonitorWidth>");
}

TEST(ListItemsTest, WritesTheElementsOfEachTableInOrder) {
    // Each field of the asset gets a value of its own, so two elements swapped in the table would
    // show up in the comparison.
    KvDOMAIN::AssetInfo asset;
    CopyText(asset.AssetID, "A");
    CopyText(asset.DeviceID, "D");
    asset.AssetType = 2;
    CopyText(asset.AssetMode, "M");
    CopyText(asset.DepartmentId, "P");
    CopyText(asset.AssetAdministratorID, "U");
    CopyText(asset.InstalPlace, "I");
    // Plain assignment works for the string members such as this one. The identifiers are
    // character arrays, which cannot be assigned and therefore go through CopyText.
    asset.InstalTime = "T";
    asset.PrincipalName = "N";
    CopyText(asset.PrincipalPhoneNum, "1");
    asset.Status = -1;
    KvDOMAIN::Scene scene;
    CopyText(scene.SceneId, "S");
    CopyText(scene.RemarkName, "R");
    scene.ViewMode = 9;
    CopyText(scene.Description, "D");
    // Description is left unset here, so the expected text ends in an empty Description element.
    KvDOMAIN::Scene_Camera sceneCamera;
    CopyText(sceneCamera.SceneId, "S");
    CopyText(sceneCamera.CameraId, "C");
    CopyText(sceneCamera.RemarkName, "R");
    sceneCamera.ViewIndex = 3;
    KvDOMAIN::Group_Camera groupCamera;
    CopyText(groupCamera.CameraId, "C");
    CopyText(groupCamera.Name, "N");
    CopyText(groupCamera.ParentID, "G");
    KvDOMAIN::DecDisTour tour;
    CopyText(tour.DecDisTourID, "T");
    CopyText(tour.DecDisStrategyID, "W");
    CopyText(tour.CameraId, "C");
    tour.GroupIndex = 1;
    tour.IntervalTime = 20;
    CopyText(tour.RemarkName, "R");
    // SupportResolutionList stays empty, which is why no such element stands between DecOutType
    // and MonitorWallID in the expected text.
    KvDOMAIN::DecOutChann channel;
    CopyText(channel.DecOutChannID, "O");
    channel.Name = "N";
    CopyText(channel.DecoderID, "D");
    channel.ChannIndex = 2;
    channel.DecOutType = 1;
    channel.MonitorWallID = "M";
    channel.WallInnerIndex = 5;
    KvDOMAIN::MonitorWall wall;
    CopyText(wall.MonitorWallID, "M");
    wall.MonitorWallName = "N";
    wall.MonitorWallLength = 1;
    wall.MonitorWallWidth = 2;
    wall.MonitorWallXScreenNum = 3;
    wall.MonitorWallYScreenNum = 4;

    // Each pair holds the written text and the expected one. The checks at the end of the test
    // pick the written texts by index, so a new case belongs at the end, or those indexes have to
    // move with it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {WriteItem<AssetXML>(asset),
         "<AssetID>A</AssetID><DeviceID>D</DeviceID><AssetType>2</AssetType><AssetMode>M"
         "</AssetMode><DepartmentId>P</DepartmentId><AssetAdministratorID>U"
         "</AssetAdministratorID><InstalPlace>I</InstalPlace><InstalTime>T</InstalTime>"
         "<PrincipalName>N</PrincipalName><PrincipalPhoneNum>1</PrincipalPhoneNum><Status>-1"
         "</Status>"},
        {WriteItem<SceneXML>(scene),
         "<SceneId>S</SceneId><RemarkName>R</RemarkName><ViewMode>9</ViewMode><Description>D"
         "</Description>"},
        {WriteItem<SceneCameraXML>(sceneCamera),
         "<SceneId>S</SceneId><CameraId>C</CameraId><RemarkName>R</RemarkName><ViewIndex>3"
         "</ViewIndex><Description></Description>"},
        {WriteItem<GroupCameraXML>(groupCamera),
         "<CameraId>C</CameraId><Name>N</Name><ParentID>G</ParentID><Description></Description>"},
        {WriteItem<DecDisTourXML>(tour),
         "<DecDisTourID>T</DecDisTourID><DecDisStrategyID>W</DecDisStrategyID><CameraId>C"
         "</CameraId><GroupIndex>1</GroupIndex><IntervalTime>20</IntervalTime><RemarkName>R"
         "</RemarkName>"},
        {WriteItem<DecOutChannXML>(channel),
         "<DecOutChannID>O</DecOutChannID><Name>N</Name><DecoderID>D</DecoderID><ChannIndex>2"
         "</ChannIndex><DecOutType>1</DecOutType><MonitorWallID>M</MonitorWallID>"
         "<WallInnerIndex>5</WallInnerIndex>"},
        {WriteItem<MonitorWallXML>(wall),
         "<MonitorWallID>M</MonitorWallID><MonitorWallName>N</MonitorWallName>"
         "<MonitorWallLength>1</MonitorWallLength><MonitorWallWidth>2</MonitorWallWidth>"
         "<MonitorWallXScreenNum>3</MonitorWallXScreenNum><MonitorWallYScreenNum>4"
         "</MonitorWallYScreenNum>"},
    };
    for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);

    // Read back, each gives its record again.
    EXPECT_TRUE(ReadItem<AssetXML>(cases[0].first) == asset);
    EXPECT_TRUE(ReadItem<SceneXML>(cases[1].first) == scene);
    EXPECT_TRUE(ReadItem<SceneCameraXML>(cases[2].first) == sceneCamera);
    EXPECT_TRUE(ReadItem<GroupCameraXML>(cases[3].first) == groupCamera);
    EXPECT_TRUE(ReadItem<DecDisTourXML>(cases[4].first) == tour);
    // The wall, cases[6], is not read back here. Its round trip is covered by
    // ItemsReadBackWhatTheyWrite with other values.
    EXPECT_TRUE(ReadItem<DecOutChannXML>(cases[5].first) == channel);
}

TEST(ListItemsTest, ReadsInAnyOrderAndLeavesMissingFieldsEmpty) {
    // Only the last element of the table is present. It must be found although the three before it
    // are missing, and those fields must stay empty.
    const KvDOMAIN::CustomGroup onlyDescription =
        ReadItem<CustomGroupXML>("<Description>d</Description>");
    EXPECT_STREQ(onlyDescription.Description, "d");
    EXPECT_STREQ(onlyDescription.GroupId, "");
    EXPECT_STREQ(onlyDescription.Name, "");

    const KvDOMAIN::CustomGroup reversed = ReadItem<CustomGroupXML>(
        "<Description>d</Description><ParentID>p</ParentID><Name>n</Name><GroupId>g</GroupId>");
    const KvDOMAIN::CustomGroup ordered = ReadItem<CustomGroupXML>(
        "<GroupId>g</GroupId><Name>n</Name><ParentID>p</ParentID><Description>d</Description>");
    // Fields are looked up by name, so the reversed order must give an equal record.
    EXPECT_TRUE(reversed == ordered);
    // Two records that had both stayed empty would also be equal, so one field is checked to show
    // that something was read.
    EXPECT_STREQ(ordered.Name, "n");
}

TEST(ListItemsTest, TextsLongerThanTheirFieldAreNotTaken) {
    // Two of these texts are too long for their fields, SceneId with 21 bytes and Description with
    // 129, while RemarkName with 128 bytes still fits.
    const KvDOMAIN::Scene_Camera camera = ReadItem<SceneCameraXML>(
        "<SceneId>" + std::string(21, 's') + "</SceneId><RemarkName>" + std::string(128, 'r') +
        "</RemarkName><Description>" + std::string(129, 'd') + "</Description>");
    // A text that does not fit is dropped whole and the field stays empty. It is not cut to
    // length, since a shortened identifier could be taken for another one.
    EXPECT_STREQ(camera.SceneId, "");
    EXPECT_EQ(std::string(camera.RemarkName), std::string(128, 'r'));
    EXPECT_STREQ(camera.Description, "");

    // Here 36 bytes still fit the identifier, where the 21 bytes above were too many for SceneId:
    // the limit belongs to the field, not to identifiers in general.
    const KvDOMAIN::DecDisTour tour = ReadItem<DecDisTourXML>(
        "<DecDisTourID>" + std::string(36, 't') + "</DecDisTourID><RemarkName>别名</RemarkName>");
    EXPECT_EQ(std::string(tour.DecDisTourID), std::string(36, 't'));
    EXPECT_STREQ(tour.RemarkName, "别名");
}

TEST(ListItemsTest, ItemsReadBackWhatTheyWrite) {
    KvDOMAIN::MonitorWall wall;
    CopyText(wall.MonitorWallID, "W");
    // The wall name is a string without a fixed size, so 300 characters have to come back
    // complete, unlike the texts of the array fields.
    wall.MonitorWallName = std::string(300, 'n');
    wall.MonitorWallYScreenNum = 3;
    const KvDOMAIN::MonitorWall wallRead =
        ReadItem<MonitorWallXML>(WriteItem<MonitorWallXML>(wall));
    EXPECT_EQ(wallRead.MonitorWallName, wall.MonitorWallName);
    EXPECT_TRUE(wallRead == wall);

    KvDOMAIN::DecOutTour tour;
    CopyText(tour.DecOutTourId, "T");
    CopyText(tour.DecOutStrategyID, "O");
    tour.OutMode = 1;
    tour.CurResolution = 2;
    tour.GroupIndex = 3;
    tour.IntervalTime = 4;
    // A name of 128 bytes has to survive the round trip, and the comparison of whole records below
    // includes it along with the numbers.
    CopyText(tour.Name, std::string(128, 'x'));
    EXPECT_TRUE(ReadItem<DecOutTourXML>(WriteItem<DecOutTourXML>(tour)) == tour);

    KvDOMAIN::DecStrategySyncInfo sync;
    // Only the last two of the six identifiers are set. The four empty elements written before
    // them must not keep the reader from reaching these.
    CopyText(sync.MonitorWallID, "M");
    CopyText(sync.DecDisTourID, "D");
    const KvDOMAIN::DecStrategySyncInfo syncRead =
        ReadItem<DecStrategySynInfoXML>(WriteItem<DecStrategySynInfoXML>(sync));
    EXPECT_STREQ(syncRead.MonitorWallID, "M");
    EXPECT_STREQ(syncRead.DecDisTourID, "D");
}

TEST(ListItemsTest, StrategyWritesItsOwnFieldsOnly) {
    KvDOMAIN::DecStrategy strategy;
    CopyText(strategy.DecStrategyID, "S");
    strategy.MonitorWallID = "W";
    strategy.IsEnable = 1;
    // The two nested entries leave no trace in the expected text: the item writes the strategy's
    // own fields and nothing for this list.
    strategy.DecOutStrategyList.resize(2);
    EXPECT_EQ(WriteItem<DecStrategyXML>(strategy),
              "<DecStrategyID>S</DecStrategyID><Name></Name><MonitorWallID>W</MonitorWallID>"
              "<IsEnable>1</IsEnable><MonitorHight>0</MonitorHight><MonitorWidth>0"
              "</MonitorWidth>");
}

TEST(ListItemsTest, PrivilegeCodeDependsOnItsType) {
    KvDOMAIN::Purview purview;
    purview.RessourceID = "R";
    // The last two flags are set although no type writes them. A code that ran past its six places
    // would come out as 10100111 and fail.
    const unsigned char flags[] = {1, 0, 1, 0, 0, 1, 1, 1};
    std::copy(std::begin(flags), std::end(flags), purview.PurviewCode.Flags);
    // The type decides how many flags go into the code: types 3 and 5 write the first six, type 7
    // writes only the first, and 4 and 0 write none.
    const std::vector<std::pair<int, const char*>> written = {
        {3, "101001"}, {5, "101001"}, {7, "1"}, {4, ""}, {0, ""}};
    for (const auto& [type, code] : written) {
        // The same record is used for each case and only its type changes, so the difference in
        // the code comes from the type alone.
        purview.PurviewType = type;
        // The PurviewCode element is written even if the type has no code, and is then empty.
        EXPECT_EQ(WriteItem<PrivilegeXML>(purview),
                  "<RessourceID>R</RessourceID><PurviewType>" + std::to_string(type) +
                      "</PurviewType><PurviewCode>" + code + "</PurviewCode>")
            << type;
    }

    struct ReadCase {
        std::string children;
        std::vector<int> flags;
    };
    // Reading applies the same lengths as writing. With type 3, 10100111 fills six flags and its
    // last two digits are ignored; type 7 takes one digit of 111111; type 4 or a missing type
    // takes none. The code may stand before its type. A short code leaves the remaining flags at
    // 0. Each character counts at its own place and only a 1 sets a flag, so 1x2y01 sets the first
    // and the sixth.
    const std::vector<ReadCase> read = {
        {"<PurviewType>5</PurviewType><PurviewCode>101001</PurviewCode>", {1, 0, 1, 0, 0, 1, 0, 0}},
        {"<PurviewCode>10100111</PurviewCode><PurviewType>3</PurviewType>",
         {1, 0, 1, 0, 0, 1, 0, 0}},
        {"<PurviewType>7</PurviewType><PurviewCode>111111</PurviewCode>", {1, 0, 0, 0, 0, 0, 0, 0}},
        {"<PurviewType>4</PurviewType><PurviewCode>111111</PurviewCode>", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"<PurviewCode>111111</PurviewCode>", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"<PurviewType>3</PurviewType><PurviewCode>1</PurviewCode>", {1, 0, 0, 0, 0, 0, 0, 0}},
        {"<PurviewType>3</PurviewType><PurviewCode>1x2y01</PurviewCode>",
         {1, 0, 0, 0, 0, 1, 0, 0}},
        {"<PurviewType>3</PurviewType>", {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const ReadCase& c : read) {
        const KvDOMAIN::Purview got = ReadItem<PrivilegeXML>(c.children);
        // The eight flags are unsigned chars. Copied into a vector of int, they can be compared
        // with the expected list, and a failure prints them as numbers.
        std::vector<int> flagsRead(got.PurviewCode.Flags, got.PurviewCode.Flags + 8);
        EXPECT_EQ(flagsRead, c.flags) << c.children;
    }
}

TEST(ListItemsTest, ServiceIdentifierIsWrittenAsServiceIDAndReadFromEitherName) {
    KvDOMAIN::ServiceImplInfo service;
    service.ServiceImplType = 18;
    // This identifier has 20 digits and must pass through ServiceID in full.
    CopyText(service.ServiceID, "34020000002000000009");
    service.ServiceName = "web";
    service.IP = "127.0.0.1";
    service.Port = 8080;
    service.Status = 1;
    const std::string written = WriteItem<ServiceImplInfoXML>(service);
    EXPECT_EQ(written,
              "<ServiceImplType>18</ServiceImplType><ServiceID>34020000002000000009</ServiceID>"
              "<ServiceName>web</ServiceName><IP>127.0.0.1</IP><Port>8080</Port><Status>1"
              "</Status>");
    EXPECT_STREQ(ReadItem<ServiceImplInfoXML>(written).ServiceID, "34020000002000000009");
    // ServerID is accepted as a second name for the same field when reading. The written text
    // above uses ServiceID only, so a round trip alone would not show this.
    EXPECT_STREQ(ReadItem<ServiceImplInfoXML>("<ServerID>X</ServerID>").ServiceID, "X");
    EXPECT_EQ(ReadItem<ServiceImplInfoXML>(written).Port, 8080);
}

TEST(ListItemsTest, AutomaticDecodingNeedsTheTextOne) {
    KvDOMAIN::DecDisStrategy window;
    window.AutoDecEnable = true;
    // The window has other elements as well, so only the one in question is searched for.
    EXPECT_NE(WriteItem<DecDisStrategyXML>(window).find("<AutoDecEnable>1</AutoDecEnable>"),
              std::string::npos);
    // The text is compared with "1" and not converted to a number. 2 and 01 would both be non-zero
    // as numbers, yet they read as false, as do an empty and a missing element.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"<AutoDecEnable>1</AutoDecEnable>", true}, {"<AutoDecEnable>0</AutoDecEnable>", false},
        {"<AutoDecEnable>2</AutoDecEnable>", false}, {"<AutoDecEnable>01</AutoDecEnable>", false},
        {"<AutoDecEnable/>", false}, {"", false}};
    for (const auto& [children, enabled] : cases) {
        EXPECT_EQ(ReadItem<DecDisStrategyXML>(children).AutoDecEnable, enabled) << children;
    }
}

TEST(ListItemsTest, ResolutionsAreANestedListLeftOutWhenEmpty) {
    KvDOMAIN::DecOutChann channel;
    // Without resolutions the element is left out completely, not written with Num 0.
    EXPECT_EQ(WriteItem<DecOutChannXML>(channel).find("SupportResolutionList"), std::string::npos);
    channel.SupportResolutionList = {1, 2, 3};
    // The expected text includes both neighbours, which fixes the place of the list between
    // DecOutType and MonitorWallID. Num is the number of values written.
    EXPECT_NE(WriteItem<DecOutChannXML>(channel).find(
                  "<DecOutType>0</DecOutType><SupportResolutionList Num=\"3\"><Item>1</Item><Item>2"
                  "</Item><Item>3</Item></SupportResolutionList><MonitorWallID>"),
              std::string::npos);
    // The Num of 7 has no effect. 4 is taken, the empty Item is skipped instead of being read as
    // 0, 6x gives 6 because the number ends at the first other character, and Other is passed over
    // for its name. That leaves 4 and 6.
    const KvDOMAIN::DecOutChann read = ReadItem<DecOutChannXML>(
        "<SupportResolutionList Num=\"7\"><Item>4</Item><Item/><Item>6x</Item><Other>9</Other>"
        "</SupportResolutionList>");
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // between the braces.
    EXPECT_EQ(read.SupportResolutionList, (std::vector<int>{4, 6}));
}

TEST(ListItemsTest, AnItemWithoutTargetReadsNothing) {
    // SetTarget is not called, so the item has no element to work on.
    CustomGroupXML item;
    EXPECT_FALSE(item.ReadDocument());
    // Building has no result to check. The test only requires that the call returns without
    // touching the missing target.
    item.BuildDocument();
    MonitorWallXML wall;
    EXPECT_FALSE(wall.ReadDocument());
}

}  // namespace
