// The requests on one part of a strategy, the output position notice and the running-tour
// synchronisation notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/DecoderStrategyRunSynNotifyCmdXML.h"
#include "Signalling/Codec/ReplaceSpecDecDisTourListByIDCmdXML.h"
#include "Signalling/Codec/SpecDecDisStrategyAutoDecCmdXML.h"
#include "Signalling/Codec/SpecDecOutTourOperationCmdXML.h"
#include "Signalling/Codec/UpdateDecOutStrategyPosCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"

namespace {

// Four identifiers with four different letters, so a writer or reader that swaps two of them
// fails. The same text serves as expected output and as input in the replace test.
const char kWindow[] =
    "<DecStrategyID>S</DecStrategyID><DecOutStrategyID>O</DecOutStrategyID><DecOutTourId>T"
    "</DecOutTourId><DecDisStrategyID>W</DecDisStrategyID>";

// Each case pairs a written body with the full text expected for it. The comparison is exact, so
// element order, the declaration and the absence of an optional element are checked along with the
// values.
std::vector<BodyCase> WrittenTourPositionSyncBodies() {
    std::vector<BodyCase> cases;
    // Nothing is filled in here: unset strings still appear as empty elements and SN as 0, so a
    // default command keeps every element of the delete request.
    cases.push_back({"delete tour, type unset", WriteDefaultBody<SpecDecOutTourOperationCmdXML>(),
                     std::string(kShortDecl) +
                         "<Query><CmdType></CmdType><SN>0</SN><DecStrategyID></DecStrategyID>"
                         "<DecOutStrategyID></DecOutStrategyID><DecOutTourId></DecOutTourId>"
                         "</Query>"});
    {
        ReplaceSpecDecDisTourListByIDCmd cmd;
        cmd.CmdType = kCmdReplaceSpecDecDisTourListByID;
        // The trailing empty braces leave the list of tour identifiers empty, which is the
        // condition this case is about.
        cmd.DisTourList = {"S", "O", "T", "W", {}};
        // A value is set on purpose although the list is empty. The expected body ends right after
        // the four window identifiers, so an empty list suppresses the list element,
        // ReplaceAllDecDisTour and CurDecDisTourID together.
        cmd.CurDecDisTourID = "not sent";
        const std::string head = std::string(kShortDecl) +
                                 "<Query><CmdType>ReplaceSpecDecDisTourListByID</CmdType><SN>0"
                                 "</SN>" +
                                 kWindow;
        cases.push_back({"replace without identifiers",
                         WriteBody<ReplaceSpecDecDisTourListByIDCmdXML>(cmd), head + "</Query>"});
        // With two identifiers the three optional elements appear, and Num is the size of the
        // list, here 2.
        cmd.DisTourList.DecDisTourIDs = {"D1", "D2"};
        // False is the informative value here, because a body without this element reads back as
        // true.
        cmd.ReplaceAllDecDisTour = false;
        cmd.CurDecDisTourID = "D2";
        cases.push_back({"replace", WriteBody<ReplaceSpecDecDisTourListByIDCmdXML>(cmd),
                         head + "<DecDisTourIDList Num=\"2\"><DecDisTourID>D1</DecDisTourID>"
                                "<DecDisTourID>D2</DecDisTourID></DecDisTourIDList>"
                                "<ReplaceAllDecDisTour>0</ReplaceAllDecDisTour><CurDecDisTourID>D2"
                                "</CurDecDisTourID></Query>"});
    }
    {
        // CmdType is not assigned in this case, yet the body must carry
        // SetSpecDecDisStrategyAutoDec, so the name comes from the defaults and not from the
        // caller.
        SpecDecDisStrategyAutoDecCmd cmd;
        cmd.DisStrategy = {"S", "O", "T", "W"};
        cmd.AutoDecEnable = true;
        cases.push_back({"automatic decoding", WriteBody<SpecDecDisStrategyAutoDecCmdXML>(cmd),
                         std::string(kShortDecl) +
                             "<Query><CmdType>SetSpecDecDisStrategyAutoDec</CmdType><SN>0</SN>" +
                             kWindow + "<AutoDecEnable>1</AutoDecEnable></Query>"});
    }
    {
        UpdateDecOutStrategyPosCmd cmd;
        cmd.DecStrategyID = "S";
        cmd.DecOutStrategyID = "O";
        // The order is left, top, width, height, but the body puts the height before the width:
        // 200 goes to MonitorHight, then 300 to MonitorWidth.
        cmd.Rect = {10, 20, 300, 200};
        cases.push_back({"position", WriteBody<UpdateDecOutStrategyPosCmdXML>(cmd),
                         std::string(kFullDecl) +
                             "<Notify><CmdType>UpdateDecOutStrategyPos</CmdType><SN>0</SN>"
                             "<DecStrategyID>S</DecStrategyID><DecOutStrategyID>O"
                             "</DecOutStrategyID><MonitorLeft>10</MonitorLeft><MonitorTop>20"
                             "</MonitorTop><MonitorHight>200</MonitorHight><MonitorWidth>300"
                             "</MonitorWidth></Notify>"});
    }
    {
        DecoderStrategyRunSynNotifyCmd cmd;
        // Both notices start with the full declaration, while the requests above start with the
        // short one.
        const std::string head = std::string(kFullDecl) +
                                 "<Notify><CmdType>DecStrategySync</CmdType><SN>0</SN><DeviceID>"
                                 "</DeviceID>";
        // An empty list leaves out the DecStrategyList element altogether instead of writing it
        // with Num 0.
        cases.push_back({"sync, no entry", WriteBody<DecoderStrategyRunSynNotifyCmdXML>(cmd),
                         head + "</Notify>"});
        // Only the list is resized and the Num member is left alone, so the 1 expected in the
        // attribute follows from the list. Identifiers left unset inside an item are still
        // written, as empty elements.
        cmd.DecStrategyList.resize(1);
        CopyText(cmd.DecStrategyList[0].MonitorWallID, "M");
        CopyText(cmd.DecStrategyList[0].DecDisTourID, "D");
        cases.push_back({"sync", WriteBody<DecoderStrategyRunSynNotifyCmdXML>(cmd),
                         head +
                             "<DecStrategyList Num=\"1\"><Item><DecStrategyID></DecStrategyID>"
                             "<DecOutStrategyID></DecOutStrategyID><DecOutTourId></DecOutTourId>"
                             "<DecDisStrategyID></DecDisStrategyID><DecDisTourID>D</DecDisTourID>"
                             "<MonitorWallID>M</MonitorWallID></Item></DecStrategyList></Notify>"});
    }
    return cases;
}

TEST(TourPositionSyncMessagesTest, WritesTheBodiesOfItsTables) {
    // EXPECT lets the loop go on after a mismatch, so one run reports every differing body by its
    // case name.
    for (const BodyCase& c : WrittenTourPositionSyncBodies())
        EXPECT_EQ(c.written, c.expected) << c.name;
}

TEST(TourPositionSyncMessagesTest, ReplaceWithoutIdentifiersReadsItsDefaults) {
    // Only the command type and the window are present. The missing elements give an empty list,
    // an empty current tour and ReplaceAllDecDisTour true.
    const ReplaceSpecDecDisTourListByIDCmd cmd = ReadOrFail<ReplaceSpecDecDisTourListByIDCmdXML>(
        std::string("<Query><CmdType>ReplaceSpecDecDisTourListByID</CmdType>") + kWindow +
        "</Query>");
    EXPECT_EQ(cmd.DisTourList.DecDisStrategyID, "W");
    EXPECT_TRUE(cmd.DisTourList.DecDisTourIDs.empty());
    EXPECT_TRUE(cmd.ReplaceAllDecDisTour);
    EXPECT_EQ(cmd.CurDecDisTourID, "");
    // Num claims 1 while three children follow, one of them empty. The result is A and B: the
    // children decide the count, not the attribute, and an empty identifier is dropped. The flag
    // text 2 reads as true, unlike AutoDecEnable below, where 2 is false.
    const ReplaceSpecDecDisTourListByIDCmd listed = ReadOrFail<ReplaceSpecDecDisTourListByIDCmdXML>(
        "<Query><DecDisTourIDList Num=\"1\"><DecDisTourID>A</DecDisTourID><DecDisTourID/>"
        "<DecDisTourID>B</DecDisTourID></DecDisTourIDList><ReplaceAllDecDisTour>2"
        "</ReplaceAllDecDisTour></Query>");
    EXPECT_EQ(listed.DisTourList.DecDisTourIDs, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(listed.ReplaceAllDecDisTour);
}

TEST(TourPositionSyncMessagesTest, AutomaticDecodingIsOnlyTheNumberOne) {
    // The text is compared as a number, not as a string: "01" and " 1" both become 1 and switch
    // the flag on. Any other number, such as 2, and text without a number give false.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"1", true}, {"01", true}, {" 1", true}, {"2", false}, {"0", false}, {"x", false}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ReadOrFail<SpecDecDisStrategyAutoDecCmdXML>(
                      std::string("<Query><AutoDecEnable>") + text + "</AutoDecEnable></Query>")
                      .AutoDecEnable,
                  expected)
            << text;
    }
}

TEST(TourPositionSyncMessagesTest, PositionReadsBackItsRectangle) {
    UpdateDecOutStrategyPosCmd cmd;
    // Four different values, so a mix-up of width and height between writer and reader shows up
    // even if each body looks plausible alone.
    cmd.Rect = {10, 20, 300, 200};
    const UpdateDecOutStrategyPosCmd read =
        ReadOrFail<UpdateDecOutStrategyPosCmdXML>(WriteBody<UpdateDecOutStrategyPosCmdXML>(cmd));
    EXPECT_EQ(read.Rect.Left, 10);
    EXPECT_EQ(read.Rect.Top, 20);
    EXPECT_EQ(read.Rect.Width, 300);
    EXPECT_EQ(read.Rect.Height, 200);
}

TEST(TourPositionSyncMessagesTest, SyncCountsTheEntriesItRead) {
    // Num says 3 but a single Item follows, and the command must report 1. Both device identifiers
    // have 21 characters and come back empty rather than cut to a shorter, different identifier.
    // The 36 characters of DecDisTourID are kept whole.
    const DecoderStrategyRunSynNotifyCmd cmd = ReadOrFail<DecoderStrategyRunSynNotifyCmdXML>(
        "<Notify><DeviceID>340200000013200000012</DeviceID><DecStrategyList Num=\"3\"><Item>"
        "<DecDisTourID>0003aaaabbbbccccddddeeeeffff00001111</DecDisTourID><MonitorWallID>"
        "340200000013200000012</MonitorWallID></Item></DecStrategyList></Notify>");
    EXPECT_STREQ(cmd.DeviceID, "");
    EXPECT_EQ(cmd.Num, 1);
    // Fatal on purpose, since the next lines index the first entry.
    ASSERT_EQ(cmd.DecStrategyList.size(), 1u);
    EXPECT_STREQ(cmd.DecStrategyList[0].DecDisTourID, "0003aaaabbbbccccddddeeeeffff00001111");
    EXPECT_STREQ(cmd.DecStrategyList[0].MonitorWallID, "");
    EXPECT_EQ(ReadOrFail<DecoderStrategyRunSynNotifyCmdXML>("<Notify/>").Num, 0);
}

}  // namespace
