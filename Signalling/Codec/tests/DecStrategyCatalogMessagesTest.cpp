// The strategy catalogue answer and upload, the whole-strategy addition and its notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/AddDecStrategyCmdXML.h"
#include "Signalling/Codec/DecoderStrategyNotifyCmdXML.h"
#include "Signalling/Codec/DecoderStrategyOperationCmdXML.h"
#include "Signalling/Codec/DecoderStrategyResponseCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"
#include "Signalling/Codec/tests/SampleRecords.h"

namespace {

using KvDOMAIN::DecStrategy;

// The length is compared first because the subtraction is unsigned and would wrap for a text
// shorter than its ending.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The positions of the parts in body, in order; fails the test where one is missing.
void ExpectInOrder(const std::string& body, const std::vector<std::string>& parts) {
    // Each search begins after the previous match, so a part listed twice must occur twice in the
    // body.
    size_t at = 0;
    for (const std::string& part : parts) {
        at = body.find(part, at);
        // A failure leaves this helper but not the calling test, which goes on with its next
        // statement.
        ASSERT_NE(at, std::string::npos) << part << " in " << body;
        at += part.size();
    }
}

TEST(DecStrategyCatalogMessagesTest, ListsAreLeftOutAsTheirTablesSay) {
    DecoderStrategyResponseCmd answer;
    const std::string empty = WriteBody<DecoderStrategyResponseCmdXML>(answer);
    // An empty list leaves out the whole DecStrategyList element, while SumNum is written even
    // when it is 0.
    EXPECT_EQ(empty, std::string(kShortDecl) +
                         "<Response><CmdType>DecStrategyCatalog</CmdType><SN>0</SN><DeviceID>"
                         "</DeviceID><SumNum>0</SumNum><ErrorCode>0</ErrorCode><ErrorInfo>"
                         "</ErrorInfo></Response>");
    const DecoderStrategyResponseCmd read = ReadOrFail<DecoderStrategyResponseCmdXML>(empty);
    EXPECT_EQ(read.Num, 0);
    EXPECT_TRUE(read.DecStrategyList.empty());

    DecoderStrategyOperationCmd upload;
    // The upload differs from the answer: with SumNum at 0 both SumNum and the list are left out,
    // although the list has an entry.
    upload.DecStrategyList = {samples::Catalogue("S1")};
    EXPECT_TRUE(EndsWith(WriteBody<DecoderStrategyOperationCmdXML>(upload),
                         "<DeviceID></DeviceID><OperateType>0</OperateType></Upload>"));
    // Now the count is set and the list is empty, so SumNum appears alone.
    upload.SumNum = 3;
    upload.DecStrategyList.clear();
    EXPECT_TRUE(EndsWith(WriteBody<DecoderStrategyOperationCmdXML>(upload),
                         "<OperateType>0</OperateType><SumNum>3</SumNum></Upload>"));
    // Only with a count and an entry do both appear. Num in the body is the list's size, 1, and is
    // independent of the SumNum of 3.
    upload.DecStrategyList = {samples::Catalogue("S1")};
    ExpectInOrder(
        WriteBody<DecoderStrategyOperationCmdXML>(upload),
        {"<Upload><CmdType>DecStrategyCatalog</CmdType>", "<SumNum>3</SumNum>",
         "<DecStrategyList Num=\"1\"><Item><DecStrategy>", "<DecOutStrategy>", "<DecOutStrategy>",
         "<DecOutTour>", "<DecDisStrategy>", "<DecDisTour>", "</Item></DecStrategyList></Upload>"});
}

TEST(DecStrategyCatalogMessagesTest, CatalogueEntriesAreCountedAsRead) {
    // Num claims five entries but there are two Item elements, and the empty one counts. In the
    // first, the unknown element is skipped and the empty DecDisTour still adds a tour, giving
    // two.
    const std::string body =
        "<Response><SumNum>9</SumNum><DecStrategyList Num=\"5\"><Item><DecDisTour>"
        "<DecDisTourID>D1</DecDisTourID></DecDisTour><Other/><DecDisTour/></Item><Item/>"
        "</DecStrategyList></Response>";
    const DecoderStrategyResponseCmd answer = ReadOrFail<DecoderStrategyResponseCmdXML>(body);
    EXPECT_EQ(answer.SumNum, 9);
    EXPECT_EQ(answer.Num, 2);
    ASSERT_EQ(answer.DecStrategyList.size(), 2u);
    const DecStrategyLists& first = answer.DecStrategyList[0];
    // An item with tours alone is accepted; the other four lists stay empty and the missing levels
    // are not made up.
    EXPECT_TRUE(first.Strategies.empty() && first.OutStrategies.empty() && first.OutTours.empty() &&
                first.DisStrategies.empty());
    ASSERT_EQ(first.DisTours.size(), 2u);
    EXPECT_STREQ(first.DisTours[0].DecDisTourID, "D1");
    // The same layout under the upload's root.
    DecoderStrategyOperationCmd upload;
    EXPECT_FALSE(ReadBody<DecoderStrategyOperationCmdXML>(body, upload));
    std::string asUpload = body;
    // "<Response>" has 10 characters and "</Response>" has 11. The second replacement works from
    // the end, so the length changed by the first does not matter.
    asUpload.replace(0, 10, "<Upload>");
    asUpload.replace(asUpload.size() - 11, 11, "</Upload>");
    EXPECT_EQ(ReadOrFail<DecoderStrategyOperationCmdXML>(asUpload).Num, 2);
}

// The nested strategy is written as one flat run of elements: all outputs, then all their tours,
// then the display strategies and their tours. The reader has to rebuild the tree from the parent
// identifiers, which the final comparison checks.
TEST(DecStrategyCatalogMessagesTest, AStrategyTravelsFlatLevelByLevel) {
    AddDecStrategyCmd request;
    request.DecStrategy = samples::StrategyTree();
    const std::string body = WriteBody<AddDecStrategyCmdXML>(request);
    ExpectInOrder(
        body,
        {std::string(kShortDecl) + "<Query><CmdType>AddDecStrategy</CmdType>",
         "<Item><DecStrategy><DecStrategyID>S1</DecStrategyID>",
         "<DecOutStrategy><DecOutStrategyID>O1<", "<DecOutStrategy><DecOutStrategyID>O2<",
         "<DecOutTourId>O1a<", "<DecOutTourId>O1b<", "<DecOutTourId>O2a<", "<DecOutTourId>O2b<",
         "<DecDisStrategyID>WO1a<", "<DecDisStrategyID>WO2b<", "<DecDisTourID>T1WO1a<",
         "<DecDisTourID>T2WO1a<", "<DecDisTourID>T2WO2b<", "</Item></Query>"});
    EXPECT_TRUE(ReadOrFail<AddDecStrategyCmdXML>(body).DecStrategy == request.DecStrategy);
}

TEST(DecStrategyCatalogMessagesTest, ReadingDropsWhatLinksToNothing) {
    DecStrategy strategy = samples::StrategyTree();
    AddDecStrategyCmd request;
    request.DecStrategy = strategy;
    std::string body = WriteBody<AddDecStrategyCmdXML>(request);
    // The second output's first tour now names no output; an output of another strategy,
    // and a second output with a taken identifier, join the body.
    const std::string tour = "<DecOutTourId>O2a</DecOutTourId><DecOutStrategyID>O2<";
    body.replace(body.find(tour), tour.size(),
                 "<DecOutTourId>O2a</DecOutTourId><DecOutStrategyID>O9<");
    const std::string extra =
        "<DecOutStrategy><DecOutStrategyID>O3</DecOutStrategyID><DecStrategyID>S2"
        "</DecStrategyID></DecOutStrategy><DecOutStrategy><DecOutStrategyID>O1"
        "</DecOutStrategyID><DecStrategyID>S1</DecStrategyID><Name>twin</Name></DecOutStrategy>";
    // The first "<DecOutTour>" follows the last output, so the additions come after O1 and O2.
    // That makes the twin the later of the two outputs named O1.
    body.insert(body.find("<DecOutTour>"), extra);
    const DecStrategy read = ReadOrFail<AddDecStrategyCmdXML>(body).DecStrategy;

    // Erasing the tour also takes everything nested under it out of the expectation, as those
    // parts have lost their way to the strategy. O3 needs no change here because it belongs to S2
    // and is dropped.
    strategy.DecOutStrategyList[1].DecOutTourList.erase(
        strategy.DecOutStrategyList[1].DecOutTourList.begin());
    KvDOMAIN::DecOutStrategy twin;
    CopyText(twin.DecOutStrategyID, "O1");
    CopyText(twin.DecStrategyID, "S1");
    CopyText(twin.Name, "twin");
    strategy.DecOutStrategyList.push_back(twin);  // joins, but its tours went to the first O1
    EXPECT_TRUE(read == strategy);
}

TEST(DecStrategyCatalogMessagesTest, AStrategyWithoutItemOrHeadKeepsItsDefaults) {
    // Without an Item the other elements are still read, so SN is 4 while the strategy equals a
    // fresh one.
    const AddDecStrategyCmd bare = ReadOrFail<AddDecStrategyCmdXML>(
        "<Query><CmdType>AddDecStrategy</CmdType><SN>4</SN></Query>");
    EXPECT_EQ(bare.SN, 4);
    EXPECT_TRUE(bare.DecStrategy == DecStrategy());
    // Without its own element the strategy's identifier is empty, and so must its outputs'.
    const AddDecStrategyCmd headless = ReadOrFail<AddDecStrategyCmdXML>(
        "<Query><Item><DecOutStrategy><DecOutStrategyID>O1</DecOutStrategyID>"
        "</DecOutStrategy></Item></Query>");
    // The output names no strategy either, and two empty identifiers count as a match, so it is
    // kept.
    ASSERT_EQ(headless.DecStrategy.DecOutStrategyList.size(), 1u);
    EXPECT_STREQ(headless.DecStrategy.DecOutStrategyList[0].DecOutStrategyID, "O1");

    // Nothing follows the strategy's own element when it has no outputs; the Item is still
    // written.
    AddDecStrategyCmd empty;
    EXPECT_NE(WriteBody<AddDecStrategyCmdXML>(empty).find("</DecStrategy></Item></Query>"),
              std::string::npos);
}

TEST(DecStrategyCatalogMessagesTest, NoticeReadsLeniently) {
    DecoderStrategyNotifyCmd notice;
    notice.OperateType = 2;
    CopyText(notice.DeviceID, "S1");
    EXPECT_EQ(WriteBody<DecoderStrategyNotifyCmdXML>(notice),
              std::string(kFullDecl) +
                  "<Notify><CmdType>DecStrategy</CmdType><SN>0</SN><DeviceID>S1</DeviceID>"
                  "<OperateType>2</OperateType></Notify>");
    // Text that is not a number gives 0 and does not cause a refusal, and the missing SN is 0 too.
    const DecoderStrategyNotifyCmd read =
        ReadOrFail<DecoderStrategyNotifyCmdXML>("<Notify><OperateType>abc</OperateType></Notify>");
    EXPECT_EQ(read.OperateType, 0);
    EXPECT_EQ(read.SN, 0);
    DecoderStrategyNotifyCmd other;
    // The leniency ends at the root: a Query is not accepted as a Notify.
    EXPECT_FALSE(ReadBody<DecoderStrategyNotifyCmdXML>("<Query><SN>1</SN></Query>", other));
}

}  // namespace
