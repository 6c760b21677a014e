// The strategy operations by identifier and the output-tour addition.
#include <gtest/gtest.h>

#include <string>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/AddSpecDecOutTourCmdXML.h"
#include "Signalling/Codec/DecStrategyOperationCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"

namespace {

using KvDOMAIN::DecDisStrategy;
using KvDOMAIN::DecDisTour;

// Builds one window entry that names its output tour through DecOutTourId. The list of display
// tours stays empty and AutoDecEnable keeps its default, so a caller that needs either sets it
// afterwards.
DecDisStrategy Window(const char* id, const char* tour, int index) {
    DecDisStrategy window;
    CopyText(window.DecDisStrategyID, id);
    CopyText(window.DecOutTourId, tour);
    window.DecDisChannIndex = index;
    return window;
}

// Builds one display tour that names its window through DecDisStrategyID. That identifier is what
// the reader has to go by when it puts a tour back under a window, so it must match the window the
// tour is stored in.
DecDisTour Camera(const char* id, const char* window, const char* camera) {
    DecDisTour tour;
    CopyText(tour.DecDisTourID, id);
    CopyText(tour.DecDisStrategyID, window);
    CopyText(tour.CameraId, camera);
    return tour;
}

// Sample tree shared by the writing test and the round trip: output tour T1 holds window W1 with
// two display tours and window W2 with one. The identifiers agree at both levels, so no entry is
// lost when the flat body is joined again. A change here also changes the expected text in
// TourTravelsFlatWindowsFirst.
AddSpecDecOutTourCmd Request() {
    AddSpecDecOutTourCmd request;
    request.SN = 8;
    CopyText(request.SpecDecOutTour.DecStrategyID, "S1");
    CopyText(request.SpecDecOutTour.DecOutStrategyID, "O1");
    // A reference, so the assignments below fill the tour inside the request and not a copy.
    KvDOMAIN::DecOutTour& tour = request.SpecDecOutTour.DecOutTour;
    CopyText(tour.DecOutTourId, "T1");
    CopyText(tour.DecOutStrategyID, "O1");
    tour.OutMode = 4;
    tour.IntervalTime = 30;
    DecDisStrategy first = Window("W1", "T1", 0);
    // The first identifier has 36 characters, which shows that this field takes far more than the
    // short ones used elsewhere in the tree.
    first.DecDisTourList = {Camera("0003aaaabbbbccccddddeeeeffff00001111", "W1", "C1"),
                            Camera("D2", "W1", "C2")};
    DecDisStrategy second = Window("W2", "T1", 1);
    // Set on the second window alone, so the round trip carries both values of the flag.
    second.AutoDecEnable = true;
    second.DecDisTourList = {Camera("D3", "W2", "C3")};
    // The braces copy both windows, so their tours must be filled in before this point; later
    // changes to first or second would not reach the request.
    tour.DecDisStrategyList = {first, second};
    return request;
}


TEST(DecStrategyOperationMessagesTest, OperationByIdentifierWritesItsThreeElements) {
    // A default command still writes its three elements, with empty texts and a zero, instead of
    // leaving them out.
    DecStrategyOperationCmd operation;
    EXPECT_EQ(WriteBody<DecStrategyOperationCmdXML>(operation),
              std::string(kShortDecl) +
                  "<Query><CmdType></CmdType><SN>0</SN><DecStrategyID></DecStrategyID></Query>");
    operation.CmdType = kCmdDelDecStrategy;
    // Forty characters come back whole, because the identifier is a std::string here and has no
    // fixed length to exceed.
    operation.DecStrategyID = std::string(40, 'x');
    const DecStrategyOperationCmd read =
        ReadOrFail<DecStrategyOperationCmdXML>(WriteBody<DecStrategyOperationCmdXML>(operation));
    EXPECT_EQ(read.CmdType, kCmdDelDecStrategy);
    EXPECT_EQ(read.DecStrategyID, operation.DecStrategyID);
}

TEST(DecStrategyOperationMessagesTest, TourTravelsFlatWindowsFirst) {
    // In the body the tour, its windows and their display tours are siblings under one Item.
    // Nesting is lost in writing, and only the identifiers carried by the entries tell what
    // belongs where.
    const std::string body = WriteBody<AddSpecDecOutTourCmdXML>(Request());
    const std::string head = std::string(kShortDecl) +
                             "<Query><CmdType>AddSpecDecOutTour</CmdType><SN>8</SN><DecStrategyID>"
                             "S1</DecStrategyID><DecOutStrategyID>O1</DecOutStrategyID><Item>"
                             "<DecOutTour><DecOutTourId>T1</DecOutTourId><DecOutStrategyID>O1"
                             "</DecOutStrategyID><OutMode>4</OutMode><CurResolution>0"
                             "</CurResolution><GroupIndex>0</GroupIndex><IntervalTime>30"
                             "</IntervalTime><Name></Name></DecOutTour><DecDisStrategy>"
                             "<DecDisStrategyID>W1</DecDisStrategyID><DecOutTourId>T1"
                             "</DecOutTourId><DecDisChannIndex>0</DecDisChannIndex><Name></Name>"
                             "<AutoDecEnable>0</AutoDecEnable></DecDisStrategy><DecDisStrategy>";
    // Compares just the start of the body, up to the opening tag of the second window. This pins
    // the element order of the tour and of a window without spelling out the rest.
    EXPECT_EQ(body.substr(0, head.size()), head);
    // One tour, two windows, then the three tours of the windows in their order.
    size_t at = 0;
    for (const char* part : {"<DecOutTour>", "<DecDisStrategy>", "<DecDisStrategy>",
                             "<DecDisTour><DecDisTourID>0003aaaabbbbccccddddeeeeffff00001111",
                             "<DecDisTour><DecDisTourID>D2", "<DecDisTour><DecDisTourID>D3",
                             "</Item></Query>"}) {
        at = body.find(part, at);
        // A miss has to end the test here: with at equal to npos the searches that follow would
        // fail too and hide which part was missing first.
        ASSERT_NE(at, std::string::npos) << part;
    }
}

TEST(DecStrategyOperationMessagesTest, ReadingJoinsTheTreeAgain) {
    // Writing flattens the tree and reading must rebuild it from DecOutTourId and
    // DecDisStrategyID, so this covers both directions at once.
    const AddSpecDecOutTourCmd request = Request();
    const AddSpecDecOutTourCmd read =
        ReadOrFail<AddSpecDecOutTourCmdXML>(WriteBody<AddSpecDecOutTourCmdXML>(request));
    EXPECT_EQ(read.SN, 8);
    EXPECT_STREQ(read.SpecDecOutTour.DecStrategyID, "S1");
    EXPECT_TRUE(read.SpecDecOutTour.DecOutTour == request.SpecDecOutTour.DecOutTour);
}

TEST(DecStrategyOperationMessagesTest, EntriesThatLinkToNothingAreDropped) {
    // The order is mixed on purpose: D1 comes before the window W1 it names, and still joins it,
    // so linking cannot depend on a window being read before its tours. W9 names T0, which T1
    // replaces, so W9 is dropped and D2 goes with it. D3 names W5, which is not in the body at
    // all. What remains is T1, two windows W1, and the tours D1 and D4.
    const std::string body =
        "<Query><Item>"
        "<DecDisTour><DecDisTourID>D1</DecDisTourID><DecDisStrategyID>W1</DecDisStrategyID>"
        "</DecDisTour>"
        "<DecOutTour><DecOutTourId>T0</DecOutTourId><OutMode>1</OutMode></DecOutTour>"
        "<DecOutTour><DecOutTourId>T1</DecOutTourId></DecOutTour>"
        "<DecDisStrategy><DecDisStrategyID>W1</DecDisStrategyID><DecOutTourId>T1</DecOutTourId>"
        "</DecDisStrategy>"
        "<DecDisStrategy><DecDisStrategyID>W1</DecDisStrategyID><DecOutTourId>T1</DecOutTourId>"
        "</DecDisStrategy>"
        "<DecDisStrategy><DecDisStrategyID>W9</DecDisStrategyID><DecOutTourId>T0</DecOutTourId>"
        "</DecDisStrategy>"
        "<DecDisTour><DecDisTourID>D2</DecDisTourID><DecDisStrategyID>W9</DecDisStrategyID>"
        "</DecDisTour>"
        "<DecDisTour><DecDisTourID>D3</DecDisTourID><DecDisStrategyID>W5</DecDisStrategyID>"
        "</DecDisTour>"
        "<DecDisTour><DecDisTourID>D4</DecDisTourID><DecDisStrategyID>W1</DecDisStrategyID>"
        "</DecDisTour>"
        "</Item></Query>";
    const KvDOMAIN::DecOutTour tour =
        ReadOrFail<AddSpecDecOutTourCmdXML>(body).SpecDecOutTour.DecOutTour;
    // The second tour wins whole: its OutMode is not the first one's.
    EXPECT_STREQ(tour.DecOutTourId, "T1");
    // T0 had OutMode 1 and T1 has no such element, so a 0 shows that nothing of the earlier tour
    // is carried over.
    EXPECT_EQ(tour.OutMode, 0);
    // Both windows named W1 join; the tours naming W1 all go to the first of them.
    ASSERT_EQ(tour.DecDisStrategyList.size(), 2u);
    // Tours keep the order they have in the body, D1 before D4, although windows and other tours
    // stand between them. The size is asserted first because the next lines index into the list.
    ASSERT_EQ(tour.DecDisStrategyList[0].DecDisTourList.size(), 2u);
    EXPECT_STREQ(tour.DecDisStrategyList[0].DecDisTourList[0].DecDisTourID, "D1");
    EXPECT_STREQ(tour.DecDisStrategyList[0].DecDisTourList[1].DecDisTourID, "D4");
    EXPECT_TRUE(tour.DecDisStrategyList[1].DecDisTourList.empty());
}

TEST(DecStrategyOperationMessagesTest, ABodyWithoutItemKeepsTheDefaultTour) {
    // A missing Item is not an error: reading succeeds, the elements outside it are taken, and the
    // tour equals a newly made one.
    const AddSpecDecOutTourCmd read = ReadOrFail<AddSpecDecOutTourCmdXML>(
        "<Query><CmdType>AddSpecDecOutTour</CmdType><SN>2</SN><DecStrategyID>S</DecStrategyID>"
        "</Query>");
    EXPECT_EQ(read.SN, 2);
    EXPECT_STREQ(read.SpecDecOutTour.DecStrategyID, "S");
    EXPECT_TRUE(read.SpecDecOutTour.DecOutTour == KvDOMAIN::DecOutTour());

    // In the other direction a request without windows still writes its DecOutTour element. Its
    // closing tag is followed at once by the end of Item, so no window or display tour entry is
    // written.
    AddSpecDecOutTourCmd bare;
    EXPECT_NE(WriteBody<AddSpecDecOutTourCmdXML>(bare).find("</DecOutTour></Item></Query>"),
              std::string::npos);
}

}  // namespace
