// The behaviour every message class shares, shown on a few of them.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Signalling/Codec/EmergencyRequestCmdXML.h"
#include "Signalling/Codec/KeepAliveNotifyCmdXML.h"
#include "Signalling/Codec/MonitorWallResponseCmdXML.h"
#include "Signalling/Codec/RecordMarkOperationCmdXML.h"
#include "Signalling/Codec/UserIDInfoQueryCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"

namespace {

// Pins down what the codec writes around and inside a body, and what its reading accepts, refuses
// or replaces by a default. Most tests name a message class as template argument to WriteBody,
// ReadBody or ReadOrFail. One test holds a message object itself, because it is about calling
// ToXml and FromXml repeatedly on the same object. The constant is a complete keep-alive that
// other tests cut up or put behind another element, and its SN of 7 tells it apart from its
// surroundings.
const std::string kKeepAlive = "<Notify><CmdType>Keepalive</CmdType><SN>7</SN>"
                               "<DeviceID>34020000001320000001</DeviceID><Status>OK</Status>"
                               "</Notify>";

TEST(MessageFrameworkTest, EachClassWritesItsDeclarationOnOneLine) {
    const std::string keepAlive = WriteDefaultBody<KeepAliveNotifyCmdXML>();
    EXPECT_EQ(keepAlive, std::string(kShortDecl) +
                             "<Notify><CmdType>Keepalive</CmdType><SN>0</SN><DeviceID></DeviceID>"
                             "<Status>OK</Status></Notify>");
    const std::string walls = WriteDefaultBody<MonitorWallResponseCmdXML>();
    EXPECT_EQ(walls, std::string(kFullDecl) +
                         "<Response><CmdType>MonitorWallList</CmdType><SN>0</SN><DeviceID></DeviceID>"
                         "<SumNum>0</SumNum><ErrorCode>0</ErrorCode><ErrorInfo></ErrorInfo>"
                         "</Response>");
    // Neither the declaration nor any element may be followed by a line break, so the whole body
    // is searched for both characters.
    for (const std::string& body : {keepAlive, walls}) {
        EXPECT_EQ(body.find_first_of("\r\n"), std::string::npos);
    }
}

TEST(MessageFrameworkTest, ACmdTypeWithoutTextGivesAnEmptyElement) {
    // None of these numbers has a text in the command table. Writing still succeeds and keeps the
    // CmdType element, only without content.
    for (int cmdType : {6, 10, 111, 0, -1, 114}) {
        UserIDInfoQueryCmd query;
        query.CmdType = cmdType;
        EXPECT_EQ(WriteBody<UserIDInfoQueryCmdXML>(query),
                  std::string(kFullDecl) + "<Query><CmdType></CmdType><SN>0</SN></Query>")
            << cmdType;
    }
}

TEST(MessageFrameworkTest, RefusesWhatIsNoBodyOfTheClass) {
    // Each body is either malformed or lacks the right root. The substr call takes the 8
    // characters of <Notify> off the front and, with the 9 of </Notify>, 17 off the length, so the
    // sixth entry is a valid keep-alive whose only flaw is its Response root.
    const std::vector<std::string> refused = {
        "",
        "   ",
        "Keepalive",
        "<Notify><CmdType>Keepalive</CmdType>",                    // left unclosed
        "<Notify><SN>1</Notify>",                                 // crossed
        "<Response>" + kKeepAlive.substr(8, kKeepAlive.size() - 17) + "</Response>",
        "<notify><CmdType>Keepalive</CmdType></notify>",           // root in other case
        "<Notify><a x=\"1></a></Notify>",
    };
    for (const std::string& body : refused) {
        EmergencyRequestCmd request;
        // The preset of 42 shows that a refused body leaves the caller's record as it was.
        request.SN = 42;
        EXPECT_FALSE(ReadBody<EmergencyRequestCmdXML>(body, request)) << body;
        EXPECT_EQ(request.SN, 42);
        KeepAliveNotifyCmd keepAlive;
        EXPECT_FALSE(ReadBody<KeepAliveNotifyCmdXML>(body, keepAlive)) << body;
    }
}

TEST(MessageFrameworkTest, TakesTheFirstTopLevelElementOfItsRootName) {
    // The element in front has an SN of 1. A reader that simply took the first top-level element
    // would refuse the body or return 1 instead of 7.
    const std::string body = "<?xml version=\"1.0\"?><Other><SN>1</SN></Other>" + kKeepAlive;
    EXPECT_EQ(ReadOrFail<KeepAliveNotifyCmdXML>(body).SN, 7);
}

TEST(MessageFrameworkTest, ReadsLeniently) {
    const std::vector<std::string> bodies = {
        // reordered, with elements no table names
        "<Notify><Status>OK</Status><Extra>x</Extra><DeviceID>34020000001320000001</DeviceID>"
        "<SN>7</SN><CmdType>Keepalive</CmdType></Notify>",
        // pretty-printed, declaration naming another encoding
        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<Notify>\r\n  <CmdType>Keepalive</CmdType>\n"
        "  <SN>7</SN>\n\t<DeviceID>34020000001320000001</DeviceID>\n  <Status>OK</Status>\n"
        "</Notify>\n",
        // repeated names: the first counts
        "<Notify><CmdType>Keepalive</CmdType><SN>7</SN><SN>8</SN><DeviceID>34020000001320000001"
        "</DeviceID><Status>OK</Status><Status>ERROR</Status></Notify>",
    };
    for (const std::string& body : bodies) {
        const KeepAliveNotifyCmd cmd = ReadOrFail<KeepAliveNotifyCmdXML>(body);
        EXPECT_EQ(cmd.CmdType, kCmdKeepalive);
        EXPECT_EQ(cmd.SN, 7);
        EXPECT_STREQ(cmd.DeviceID, "34020000001320000001");
        // OK is held as 1. The third body has a second Status of ERROR, which must not replace the
        // first.
        EXPECT_EQ(cmd.Status, 1);
    }
}

TEST(MessageFrameworkTest, ReadsNumbersTheWayAtoiDoes) {
    // Leading blanks and a sign are accepted and reading stops at the first character that is no
    // digit, so 12ab gives 12 and abc gives 0. An empty first SN counts as 0, and the 9 in the
    // next one is not used. Values beyond the int range end at its limits, where the C function
    // itself promises nothing.
    const std::vector<std::pair<std::string, int>> cases = {
        {"<SN>abc</SN>", 0},   {"<SN>12ab</SN>", 12},        {"<SN>  7</SN>", 7},
        {"<SN>-3</SN>", -3},   {"<SN>+5</SN>", 5},            {"", 0},
        {"<SN/>", 0},          {"<SN></SN><SN>9</SN>", 0},    {"<SN>99999999999</SN>", INT_MAX},
        {"<SN>-99999999999</SN>", INT_MIN},
    };
    for (const auto& [sn, expected] : cases) {
        const std::string body = "<Query><CmdType>EmergencyRequest</CmdType>" + sn + "</Query>";
        EXPECT_EQ(ReadOrFail<EmergencyRequestCmdXML>(body).SN, expected) << sn;
    }
}

TEST(MessageFrameworkTest, ACmdTypeOutsideTheTableReadsAsMinusOne) {
    // The comparison is exact: the first text differs from a known one only in case, the last only
    // by a blank. An unknown text gives -1 and not the preset.
    for (const char* text : {"keepalive", "Unknown", "Keep alive"}) {
        const std::string body = std::string("<Query><CmdType>") + text + "</CmdType></Query>";
        EXPECT_EQ(ReadOrFail<UserIDInfoQueryCmdXML>(body).CmdType, -1) << text;
    }
    // A missing CmdType keeps the preset.
    EXPECT_EQ(ReadOrFail<UserIDInfoQueryCmdXML>("<Query/>").CmdType, kCmdUserIDInfo);
}

TEST(MessageFrameworkTest, TextsTravelAsTheirBytes) {
    RecordMarkOperationCmd upload;
    KvDOMAIN::RecordMark mark;
    mark.MarkName = "用户日志 & <标记> \"'";  // GBK bytes in the binary
    mark.CreateTime = "\xB0\xA1\xFE\xFE";        // double-byte lead and trail bytes
    upload.RecordMarkList.push_back(mark);
    const std::string body = WriteBody<RecordMarkOperationCmdXML>(upload);
    // The Chinese characters are spelled out here as their GBK bytes. They must pass unchanged,
    // while the five characters special to XML become entities.
    EXPECT_NE(body.find("\xD3\xC3\xBB\xA7\xC8\xD5\xD6\xBE &amp; &lt;\xB1\xEA\xBC\xC7&gt; "
                        "&quot;&apos;"),
              std::string::npos)
        << body;
    const RecordMarkOperationCmd read = ReadOrFail<RecordMarkOperationCmdXML>(body);
    ASSERT_EQ(read.RecordMarkList.size(), 1u);
    EXPECT_EQ(read.RecordMarkList[0].MarkName, mark.MarkName);
    EXPECT_EQ(read.RecordMarkList[0].CreateTime, mark.CreateTime);
}

TEST(MessageFrameworkTest, OneObjectBuildsAndReadsAgainFromScratch) {
    MonitorWallResponseCmdXML xml;
    // The two entries stay in the object through everything that follows, so each later step has
    // old content it could wrongly add to.
    xml.Cmd().MonitorWallList.resize(2);
    ASSERT_TRUE(xml.ToXml());
    const std::string first = xml.GetXml();
    ASSERT_TRUE(xml.ToXml());
    // A second build has to replace the first text. If it added to it, the body would hold
    // everything twice.
    EXPECT_EQ(xml.GetXml(), first);

    xml.SetXml(first);
    ASSERT_TRUE(xml.FromXml());
    ASSERT_TRUE(xml.FromXml());
    // Each read has to empty the list first. If entries were added to what is there, the 2 from
    // building and 2 from each of the two reads would make 6.
    EXPECT_EQ(xml.Cmd().MonitorWallList.size(), 2u);
    EXPECT_EQ(xml.Cmd().Num, 2);
}

TEST(MessageFrameworkTest, RefusesBodiesNestedTooDeep) {
    std::string body = "<Notify><CmdType>Keepalive</CmdType><SN>1</SN><Item>";
    // The tags are properly nested and closed, so the body is well-formed and its depth of 100000
    // is the only thing wrong with it. It must be refused with a plain false, before recursion
    // over the elements can use up the stack.
    for (int i = 0; i < 100000; ++i) body += "<a>";
    for (int i = 0; i < 100000; ++i) body += "</a>";
    body += "</Item></Notify>";
    UserIDInfoQueryCmd unused;
    EXPECT_FALSE(ReadBody<UserIDInfoQueryCmdXML>(body, unused));
    KeepAliveNotifyCmd keepAlive;
    // This class does read a Notify root, so here the refusal can only come from the depth and not
    // from the root name.
    EXPECT_FALSE(ReadBody<KeepAliveNotifyCmdXML>(body, keepAlive));
}

}  // namespace
