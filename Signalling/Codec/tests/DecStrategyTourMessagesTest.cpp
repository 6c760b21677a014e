// The display-tour requests of one window, the strategy start and stop and the
// running-strategy notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/AddSpecDecDisTourListCmdXML.h"
#include "Signalling/Codec/DecoderStrategyControlCmdXML.h"
#include "Signalling/Codec/DecoderStrategyIsRunningNotifyCmdXML.h"
#include "Signalling/Codec/ReplaceSpecDecDisTourListCmdXML.h"
#include "Signalling/Codec/SpecDecDisTourListOperationCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"

namespace {

// Forty characters, more than the 20 bytes of the fixed identifier fields but no problem for
// std::string fields. The tests use the same text to tell the two kinds apart.
const std::string kLong(40, 'x');

// Builds a display tour of window W1. Camera, group and remark keep their defaults, which is why
// the replace case below expects them as empty texts and a zero.
KvDOMAIN::DecDisTour Tour(const char* id) {
    KvDOMAIN::DecDisTour tour;
    CopyText(tour.DecDisTourID, id);
    CopyText(tour.DecDisStrategyID, "W1");
    tour.IntervalTime = 10;
    return tour;
}

// Collects the written bodies next to the texts they must equal. Writing happens while the table
// is built, so the test that walks it merely compares strings, and a new message needs just
// another entry here.
std::vector<BodyCase> WrittenDecStrategyTourBodies() {
    std::vector<BodyCase> cases;
    // With no tour identifiers the DecDisTourIDList element is left out altogether, while the four
    // single identifiers are written even when empty.
    cases.push_back({"identifiers, none", WriteDefaultBody<SpecDecDisTourListOperationCmdXML>(),
                     std::string(kShortDecl) +
                         "<Query><CmdType></CmdType><SN>0</SN><DecStrategyID></DecStrategyID>"
                         "<DecOutStrategyID></DecOutStrategyID><DecOutTourId></DecOutTourId>"
                         "<DecDisStrategyID></DecDisStrategyID></Query>"});
    {
        SpecDecDisTourListOperationCmd cmd;
        cmd.CmdType = kCmdAddSpecDecDisTourListByID;
        cmd.SN = 3;
        // Filled by position: strategy, output strategy, output tour, window, then the list.
        // Reordering the members of the struct would put these texts into other elements, and the
        // expected body would show it. The Num attribute is the length of the list, 2 for D1 and
        // D2.
        cmd.SpecDecDisTourIDList = {"S", "O", "T", "W", {"D1", "D2"}};
        cases.push_back({"identifiers", WriteBody<SpecDecDisTourListOperationCmdXML>(cmd),
                         std::string(kShortDecl) +
                             "<Query><CmdType>AddSpecDecDisTourListByID</CmdType><SN>3</SN>"
                             "<DecStrategyID>S</DecStrategyID><DecOutStrategyID>O"
                             "</DecOutStrategyID><DecOutTourId>T</DecOutTourId>"
                             "<DecDisStrategyID>W</DecDisStrategyID><DecDisTourIDList Num=\"2\">"
                             "<DecDisTourID>D1</DecDisTourID><DecDisTourID>D2</DecDisTourID>"
                             "</DecDisTourIDList></Query>"});
    }
    {
        // This message has Control as its root and the full declaration, unlike the Query bodies
        // around it that use the short one.
        DecoderStrategyControlCmd cmd;
        CopyText(cmd.DeviceID, "S1");
        cmd.IsEnable = 1;
        cases.push_back({"start", WriteBody<DecoderStrategyControlCmdXML>(cmd),
                         std::string(kFullDecl) +
                             "<Control><CmdType>DecStrategy</CmdType><SN>0</SN><DeviceID>S1"
                             "</DeviceID><IsEnable>1</IsEnable></Control>"});
    }
    // An empty tour list still writes its Item, as an empty element. The identifier list above
    // behaves differently and disappears when it has no entries.
    cases.push_back({"add, no tours", WriteDefaultBody<AddSpecDecDisTourListCmdXML>(),
                     std::string(kShortDecl) +
                         "<Query><CmdType>AddSpecDecDisTourList</CmdType><SN>0</SN>"
                         "<DecStrategyID></DecStrategyID><DecOutStrategyID></DecOutStrategyID>"
                         "<DecOutTourId></DecOutTourId><DecDisStrategyID></DecDisStrategyID>"
                         "<Item /></Query>"});
    {
        ReplaceSpecDecDisTourListCmd cmd;
        // The window identifier appears twice in the body: once for the request, from this line,
        // and once inside the tour, from Tour().
        CopyText(cmd.SpecDecDisTourList.DecDisStrategyID, "W1");
        cmd.SpecDecDisTourList.DecDisTourList = {Tour("D1")};
        // ReplaceAllDecDisTour is not set here, so the 1 in the expected body comes from its
        // default of true. The current tour is written after Item, not inside it.
        cmd.CurDecDisTourID = "D1";
        cases.push_back({"replace", WriteBody<ReplaceSpecDecDisTourListCmdXML>(cmd),
                         std::string(kShortDecl) +
                             "<Query><CmdType>ReplaceSpecDecDisTourList</CmdType><SN>0</SN>"
                             "<DecStrategyID></DecStrategyID><DecOutStrategyID></DecOutStrategyID>"
                             "<DecOutTourId></DecOutTourId><DecDisStrategyID>W1"
                             "</DecDisStrategyID><Item><DecDisTour><DecDisTourID>D1"
                             "</DecDisTourID><DecDisStrategyID>W1</DecDisStrategyID><CameraId>"
                             "</CameraId><GroupIndex>0</GroupIndex><IntervalTime>10"
                             "</IntervalTime><RemarkName></RemarkName></DecDisTour></Item>"
                             "<ReplaceAllDecDisTour>1</ReplaceAllDecDisTour><CurDecDisTourID>D1"
                             "</CurDecDisTourID></Query>"});
    }
    {
        // CmdType is not set either; the command brings SynRunningDecStrategy with it. OperateType
        // goes out as a plain number.
        DecoderStrategyIsRunningNotifyCmd cmd;
        cmd.OperateType = 2;
        cases.push_back({"running", WriteBody<DecoderStrategyIsRunningNotifyCmdXML>(cmd),
                         std::string(kFullDecl) +
                             "<Notify><CmdType>SynRunningDecStrategy</CmdType><SN>0</SN>"
                             "<DeviceID></DeviceID><OperateType>2</OperateType></Notify>"});
    }
    return cases;
}

TEST(DecStrategyTourMessagesTest, WritesTheBodiesOfItsTables) {
    // An EXPECT lets the loop go on after a mismatch, and the streamed name tells which entry of
    // the table differs.
    for (const BodyCase& c : WrittenDecStrategyTourBodies())
        EXPECT_EQ(c.written, c.expected) << c.name;
}

TEST(DecStrategyTourMessagesTest, IdentifierListIsReadByItsEntriesNotItsCount) {
    // Num says 5 but two identifiers come back: the count is not used to size or to check the
    // list. The empty DecDisTourID and the element named Other are passed over without failing the
    // request.
    const SpecDecDisTourListOperationCmd cmd = ReadOrFail<SpecDecDisTourListOperationCmdXML>(
        "<Query><CmdType>DelSpecDecDisTourList</CmdType><DecStrategyID>" + kLong +
        "</DecStrategyID><DecDisTourIDList Num=\"5\"><DecDisTourID>D1</DecDisTourID>"
        "<DecDisTourID></DecDisTourID><Other>X</Other><DecDisTourID>D2</DecDisTourID>"
        "</DecDisTourIDList></Query>");
    EXPECT_EQ(cmd.CmdType, kCmdDelSpecDecDisTourList);
    // The identifiers of this request are texts of any length.
    EXPECT_EQ(cmd.SpecDecDisTourIDList.DecStrategyID, kLong);
    EXPECT_EQ(cmd.SpecDecDisTourIDList.DecDisTourIDs, (std::vector<std::string>{"D1", "D2"}));
}

TEST(DecStrategyTourMessagesTest, AddAndReplaceReadTheToursOfTheirItem) {
    // One body serves both messages, since add and replace share the same tour list. Inside Item
    // the nested Item is skipped because of its name, but the empty DecDisTour counts as a tour.
    const std::string body =
        "<Query><DecStrategyID>" + kLong +
        "</DecStrategyID><DecOutTourId>T1</DecOutTourId>"
        "<Item><DecDisTour><DecDisTourID>D1</DecDisTourID></DecDisTour><Item/><DecDisTour/>"
        "</Item></Query>";
    const AddSpecDecDisTourListCmd add = ReadOrFail<AddSpecDecDisTourListCmdXML>(body);
    const ReplaceSpecDecDisTourListCmd replace = ReadOrFail<ReplaceSpecDecDisTourListCmdXML>(body);
    // Pointers to the lists of both commands let a single set of checks cover the two readers.
    for (const KvDOMAIN::SpecDecDisTourList* tours :
         {&add.SpecDecDisTourList, &replace.SpecDecDisTourList}) {
        // Here the identifiers hold 20 bytes; a longer one is not taken.
        EXPECT_STREQ(tours->DecStrategyID, "");
        EXPECT_STREQ(tours->DecOutTourId, "T1");
        ASSERT_EQ(tours->DecDisTourList.size(), 2u);
        EXPECT_STREQ(tours->DecDisTourList[0].DecDisTourID, "D1");
        // An empty DecDisTour gives an entry with all defaults. This differs from the identifier
        // list, where an empty entry is skipped.
        EXPECT_TRUE(tours->DecDisTourList[1] == KvDOMAIN::DecDisTour());
    }
    // An empty Item and a missing one give the same result, an empty list and a successful read.
    EXPECT_TRUE(ReadOrFail<AddSpecDecDisTourListCmdXML>("<Query><Item/></Query>")
                    .SpecDecDisTourList.DecDisTourList.empty());
    EXPECT_TRUE(ReadOrFail<AddSpecDecDisTourListCmdXML>("<Query/>")
                    .SpecDecDisTourList.DecDisTourList.empty());
}

TEST(DecStrategyTourMessagesTest, ReplaceAllIsAnyNumberButZero) {
    // The default is true and holds when the element is missing or empty. Any text in it is taken
    // as a number: 2 is not zero and gives true, while "no" has no digits, counts as 0 and gives
    // false.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", true},
        {"<ReplaceAllDecDisTour>0</ReplaceAllDecDisTour>", false},
        {"<ReplaceAllDecDisTour>2</ReplaceAllDecDisTour>", true},
        {"<ReplaceAllDecDisTour>no</ReplaceAllDecDisTour>", false},
        {"<ReplaceAllDecDisTour></ReplaceAllDecDisTour>", true},
    };
    for (const auto& [element, expected] : cases) {
        // Each case reads into a command of its own, so a value from the case before cannot leak
        // into the default that is checked.
        EXPECT_EQ(ReadOrFail<ReplaceSpecDecDisTourListCmdXML>("<Query>" + element + "</Query>")
                      .ReplaceAllDecDisTour,
                  expected)
            << element;
    }
}

TEST(DecStrategyTourMessagesTest, ControlAndRunningNoticeTakeTheirNumbers) {
    EXPECT_EQ(ReadOrFail<DecoderStrategyControlCmdXML>("<Control><IsEnable>1</IsEnable></Control>")
                  .IsEnable,
              1);
    // Without its element IsEnable stays 0, so a bare Control does not ask for a start.
    EXPECT_EQ(ReadOrFail<DecoderStrategyControlCmdXML>("<Control/>").IsEnable, 0);
    // The 40 characters do not fit DeviceID, which stays empty instead of holding a cut-off text.
    // The rest of the notice is still read, and the negative OperateType shows that the number is
    // signed and not limited to a range.
    const DecoderStrategyIsRunningNotifyCmd notice =
        ReadOrFail<DecoderStrategyIsRunningNotifyCmdXML>(
            "<Notify><CmdType>SynRunningDecStrategy</CmdType><SN>4</SN><DeviceID>" + kLong +
            "</DeviceID><OperateType>-3</OperateType></Notify>");
    EXPECT_EQ(notice.SN, 4);
    EXPECT_STREQ(notice.DeviceID, "");
    EXPECT_EQ(notice.OperateType, -3);
    DecoderStrategyControlCmd control;
    // The root element decides before the content does: the same IsEnable under Query instead of
    // Control makes the read fail.
    EXPECT_FALSE(
        ReadBody<DecoderStrategyControlCmdXML>("<Query><IsEnable>1</IsEnable></Query>", control));
}

}  // namespace
