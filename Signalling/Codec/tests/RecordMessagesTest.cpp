// The record-file answer and the record-mark query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/RecordInfoResponseCmdXML.h"
#include "Signalling/Codec/RecordMarkQueryCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"
#include "Signalling/Codec/tests/SampleRecords.h"

namespace {

// Checks how the record-file answer and the record-mark query are turned into XML and read back.
// Write tests fill a command struct, pass it to WriteBody and compare the text, either whole or by
// searching for fragments. Read tests hand XML to ReadOrFail and inspect the struct that comes
// out. The helper here wraps item markup in an answer whose list claims Num 50 whatever it holds,
// so a reader that trusted that attribute would show up. Each test builds its own data, so their
// order does not matter.
std::string Answer(const std::string& items) {
    return "<Response><CmdType>RecordInfo</CmdType><SN>1</SN><RecordList Num=\"50\">" + items +
           "</RecordList></Response>";
}

// Num and SumNum are plain elements, independent of the list: 4 and 6 survive a round trip
// although no file is carried. The list element stays in the body with its own count of 0, and
// Result 1 is written as the word OK.
TEST(RecordMessagesTest, AnAnswerWithoutFilesEndsWithItsEmptyList) {
    RecordInfoResponseCmd answer;
    answer.Result = 1;
    answer.Num = 4;
    answer.SumNum = 6;
    const std::string body = WriteBody<RecordInfoResponseCmdXML>(answer);
    EXPECT_EQ(body, std::string(kShortDecl) +
                        "<Response><CmdType>RecordInfo</CmdType><SN>0</SN><DeviceID></DeviceID>"
                        "<Result>OK</Result><Num>4</Num><SumNum>6</SumNum>"
                        "<RecordList Num=\"0\" /></Response>");
    const RecordInfoResponseCmd read = ReadOrFail<RecordInfoResponseCmdXML>(body);
    EXPECT_TRUE(read.RecordList.empty());
    EXPECT_EQ(read.Num, 4);
    EXPECT_EQ(read.SumNum, 6);
}

TEST(RecordMessagesTest, AFileWritesItsOptionalElementsOnlyWhenSet) {
    RecordInfoResponseCmd answer;
    answer.RecordList = {samples::RecordFile(false), samples::RecordFile(true)};
    // A year below 1000 is padded with a blank, not a zero, so 999 becomes " 999" and the date
    // keeps its fixed width.
    answer.RecordList[0].StartTime = {999, 1, 2, 3, 4, 5, 0};
    const std::string body = WriteBody<RecordInfoResponseCmdXML>(answer);
    // The first file has no FilePath, Address or RecorderID, so StartTime follows SearchTarget
    // directly and Size follows Type. The second file supplies all three, which fixes where each
    // one is inserted.
    EXPECT_NE(body.find(std::string("<RecordList Num=\"2\"><Item><DeviceID>") + kId +
                        "</DeviceID><Name>录像</Name><SearchTarget>1</SearchTarget><StartTime>"
                        " 999-01-02 03:04:05</StartTime><EndTime>2013-05-07 09:00:00</EndTime>"
                        "<Secrecy>1</Secrecy><Type>4</Type><Size>1024</Size></Item><Item>"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("<SearchTarget>1</SearchTarget><FilePath>/录像/1.mp4</FilePath><Address>"
                        "机房</Address><StartTime>2013-05-07 08:09:10</StartTime>"),
              std::string::npos);
    EXPECT_NE(body.find("<Type>4</Type><RecorderID>34020000001320000002</RecorderID><Size>"),
              std::string::npos);
}

TEST(RecordMessagesTest, ReadsFilesByTheirItemsAndTimesWithBlankOrT) {
    // Three items give three files: an empty item still counts, and a time that cannot be parsed
    // leaves the year at 0 without dropping its file.
    const RecordInfoResponseCmd answer = ReadOrFail<RecordInfoResponseCmdXML>(Answer(
        "<Item><StartTime>2013-05-07T08:09:10</StartTime><EndTime>2013-05-07 08:09:10</EndTime>"
        "</Item><Item/><Item><StartTime>yesterday</StartTime></Item>"));
    ASSERT_EQ(answer.RecordList.size(), 3u);
    EXPECT_EQ(answer.Num, 0);  // the element's, not the list's
    for (const HLV_DATA_TYPE::HLV_TIME& time :
         {answer.RecordList[0].StartTime, answer.RecordList[0].EndTime}) {
        EXPECT_EQ(time.year, 2013);
        EXPECT_EQ(time.month, 5);
        EXPECT_EQ(time.day, 7);
        EXPECT_EQ(time.hour, 8);
        EXPECT_EQ(time.minute, 9);
        EXPECT_EQ(time.second, 10);
    }
    EXPECT_EQ(answer.RecordList[2].StartTime.year, 0);

    // An end time over 64 bytes is no time; a start time has no such limit.
    const std::string longTime = "2013-05-07 08:09:10" + std::string(46, '0');
    // The text is 19 + 46 = 65 bytes, one over the limit. The start time is still taken from its
    // leading date and time, and the zeros after the seconds are ignored.
    const RecordInfoResponseCmd longer = ReadOrFail<RecordInfoResponseCmdXML>(Answer(
        "<Item><StartTime>" + longTime + "</StartTime><EndTime>" + longTime + "</EndTime></Item>"));
    EXPECT_EQ(longer.RecordList[0].StartTime.year, 2013);
    EXPECT_EQ(longer.RecordList[0].EndTime.year, 0);
}

TEST(RecordMessagesTest, ASizeIsReadWholeAndOneOutsideTheFieldIsUnknown) {
    // Zero up to 2147483647 is kept and everything else becomes -1. That includes -2147483648,
    // which would fit an int but is negative. The last value has 1 in its low 32 bits, so a reader
    // that merely narrowed it would report a size of 1.
    const std::pair<const char*, int> sizes[] = {
        {"0", 0},           {"102400", 102400},  {"2147483647", 2147483647},
        {"2147483648", -1}, {"-1", -1},          {"-2147483648", -1},
        {"99999999999999999999", -1},            {"9007199254740993", -1}};
    for (const auto& [text, size] : sizes) {
        const RecordInfoResponseCmd answer = ReadOrFail<RecordInfoResponseCmdXML>(
            Answer(std::string("<Item><Size>") + text + "</Size></Item>"));
        ASSERT_EQ(answer.RecordList.size(), 1u) << text;
        EXPECT_EQ(answer.RecordList[0].Size, size) << text;
    }
}

TEST(RecordMessagesTest, ResultAndIdentifiersAreReadByTheirRules) {
    // The words are matched exactly, including case. The digit 1 is refused even though OK is
    // stored as 1, and an unknown word gives -1, distinct from the 0 of ERROR.
    const std::vector<std::pair<const char*, int>> results = {
        {"OK", 1}, {"ERROR", 0}, {"ok", -1}, {"1", -1}};
    for (const auto& [text, value] : results) {
        EXPECT_EQ(ReadOrFail<RecordInfoResponseCmdXML>(std::string("<Response><Result>") + text +
                                                       "</Result></Response>")
                      .Result,
                  value)
            << text;
    }
    // A refused identifier is stored as empty, not cut to fit, and it does not affect its
    // neighbours: the item keeps its DeviceID while its RecorderID is dropped.
    const RecordInfoResponseCmd answer = ReadOrFail<RecordInfoResponseCmdXML>(
        std::string("<Response><DeviceID>") + kId21 + "</DeviceID><RecordList><Item><DeviceID>" +
        kId + "</DeviceID><RecorderID>" + kId21 + "</RecorderID></Item></RecordList></Response>");
    EXPECT_STREQ(answer.DeviceID, "");
    EXPECT_STREQ(answer.RecordList[0].DeviceID, kId);
    EXPECT_STREQ(answer.RecordList[0].RecorderID, "");
}

// The times are plain strings here, so an unset StartTime is written as an empty element and reads
// back as empty.
TEST(RecordMessagesTest, MarkQueryCarriesItsTimesUnchanged) {
    RecordMarkQueryCmd query;
    CopyText(query.DeviceID, kId);
    query.EndTime = "2015-01-02 00:00:00";
    const std::string body = WriteBody<RecordMarkQueryCmdXML>(query);
    EXPECT_EQ(body, std::string(kFullDecl) +
                        "<Query><CmdType>RecordMark</CmdType><SN>0</SN><DeviceID>" + kId +
                        "</DeviceID><StartTime></StartTime><EndTime>2015-01-02 00:00:00"
                        "</EndTime><SearchTarget>0</SearchTarget></Query>");
    const RecordMarkQueryCmd read = ReadOrFail<RecordMarkQueryCmdXML>(body);
    EXPECT_EQ(read.StartTime, "");
    EXPECT_EQ(read.EndTime, "2015-01-02 00:00:00");
    EXPECT_STREQ(read.DeviceID, kId);

    // The class's own copies move every field.
    RecordMarkQueryCmdXML xml;
    // No XML is involved in this part: the record goes into the object and straight out again.
    xml.SetRecord(samples::Filled<RecordMarkQueryCmd>());
    RecordMarkQueryCmd out;
    xml.GetRecord(out);
    EXPECT_EQ(out.StartTime, "2015-01-01 00:00:00");
    EXPECT_EQ(out.SN, 63);
}

}  // namespace
