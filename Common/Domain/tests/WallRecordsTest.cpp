/*
 * Checks equality, copying and merging of wall records, whose lists nest four deep from a strategy
 * down to its display tours. Assignment and merging differ on an empty list: assignment copies the
 * emptiness, while MergeKeepingNested takes the other fields and keeps the list the target had.
 * Tour and Strategy build equal records from equal arguments, so a result can be compared with a
 * newly built one.
 */
#include <gtest/gtest.h>

#include <string>

#include "Common/Domain/CopyText.h"
#include "Common/Domain/WallRecords.h"

namespace {

using namespace KvDOMAIN;

// A 36-character display tour id, as the client makes them (kind 3, then a GUID).
const std::string kTourId = "0003" + std::string("0123456789abcdef0123456789abcdef");

DecDisTour Tour(const char* camera) {
    DecDisTour t;
    CopyText(t.DecDisTourID, kTourId);
    CopyText(t.CameraId, camera);
    t.IntervalTime = 10;
    return t;
}

// A strategy with `outputs` output strategies, each one tour deep down to a display tour.
DecStrategy Strategy(const char* id, int outputs) {
    DecStrategy s;
    CopyText(s.DecStrategyID, id);
    CopyText(s.Name, "策略");
    s.MonitorWallID = "wall";
    for (int i = 0; i < outputs; ++i) {
        // The nest is filled from the inside out because push_back stores a copy: a tour added to
        // window after window was pushed would not reach the strategy.
        DecDisStrategy window;
        window.DecDisTourList.push_back(Tour("34020000001310000001"));
        DecOutTour tour;
        tour.DecDisStrategyList.push_back(window);
        DecOutStrategy output;
        // Numbering the outputs makes them differ from each other, so a test can tell which one it
        // still finds.
        output.MonitorLeft = i;
        output.DecOutTourList.push_back(tour);
        s.DecOutStrategyList.push_back(output);
    }
    return s;
}

TEST(WallEquality, ARenamedWallIsADifferentWall) {
    MonitorWall a;
    CopyText(a.MonitorWallID, "1");
    a.MonitorWallName = "一号墙";
    MonitorWall b = a;
    EXPECT_TRUE(a == b);
    b.MonitorWallName = "二号墙";
    EXPECT_TRUE(a != b);
}

TEST(WallEquality, ADecoderChannelWithOtherResolutionsIsDifferent) {
    DecOutChann a;
    a.SupportResolutionList = {1, 2, 3};
    DecOutChann b = a;
    EXPECT_TRUE(a == b);
    // The list keeps its length of three, so only a comparison of the elements finds this change.
    b.SupportResolutionList.back() = 4;
    EXPECT_TRUE(a != b);
    b = a;
    b.Name = "renamed";
    EXPECT_TRUE(a != b);
}

TEST(WallEquality, AChangeAnywhereInTheNestMakesTheStrategyDifferent) {
    const DecStrategy original = Strategy("1", 2);
    DecStrategy changed = original;
    EXPECT_TRUE(changed == original);
    // The second output is changed at the innermost level and all list lengths stay the same, so
    // == must go through each level and past the first output.
    changed.DecOutStrategyList[1]
        .DecOutTourList[0]
        .DecDisStrategyList[0]
        .DecDisTourList[0]
        .IntervalTime = 20;
    EXPECT_TRUE(changed != original);

    changed = original;
    changed.DecOutStrategyList.pop_back();
    EXPECT_TRUE(changed != original);

    changed = original;
    CopyText(changed.Name, "另一个");
    EXPECT_TRUE(changed != original);
}

TEST(WallCopies, AssignmentCopiesTheWholeNestEvenWhenEmpty) {
    DecStrategy target = Strategy("old", 3);
    target = Strategy("new", 0);
    EXPECT_STREQ(target.DecStrategyID, "new");
    EXPECT_TRUE(target.DecOutStrategyList.empty());

    DecOutChann channel;
    channel.SupportResolutionList = {1, 2, 3, 4};
    channel = DecOutChann();
    EXPECT_TRUE(channel.SupportResolutionList.empty());
}

TEST(WallCopies, ACopyIsIndependentOfItsSource) {
    const DecStrategy source = Strategy("1", 1);
    DecStrategy copy = source;
    CopyText(copy.DecOutStrategyList[0]
                 .DecOutTourList[0]
                 .DecDisStrategyList[0]
                 .DecDisTourList[0]
                 .CameraId,
             "other");
    EXPECT_STREQ(source.DecOutStrategyList[0]
                     .DecOutTourList[0]
                     .DecDisStrategyList[0]
                     .DecDisTourList[0]
                     .CameraId,
                 "34020000001310000001");
}

TEST(WallMerge, AHeaderWithoutNestKeepsTheNestItUpdates) {
    DecStrategy target = Strategy("1", 3);
    DecStrategy header = Strategy("1", 0);
    CopyText(header.Name, "新名字");
    header.IsEnable = 1;
    // The header brings a new name and flag but no outputs, and the target keeps its three. A
    // merge therefore cannot clear the list; plain assignment does that.
    MergeKeepingNested(target, header);
    EXPECT_STREQ(target.Name, "新名字");
    EXPECT_EQ(target.IsEnable, 1);
    ASSERT_EQ(target.DecOutStrategyList.size(), 3u);
    EXPECT_EQ(target.DecOutStrategyList[2].MonitorLeft, 2);
}

// Lists are replaced, not joined by index: three outputs merged with two leave two, not three.
TEST(WallMerge, ANonEmptyNestReplacesTheOldOneWhole) {
    DecStrategy target = Strategy("1", 3);
    MergeKeepingNested(target, Strategy("1", 2));
    EXPECT_EQ(target.DecOutStrategyList.size(), 2u);
    EXPECT_TRUE(target == Strategy("1", 2));
}

// Source and target are the same object here, so a merge must not clear the target's list before
// reading the source's.
TEST(WallMerge, MergingARecordIntoItselfChangesNothing) {
    DecStrategy s = Strategy("1", 2);
    MergeKeepingNested(s, s);
    EXPECT_TRUE(s == Strategy("1", 2));
}

TEST(WallMerge, EveryLevelAndRequestKeepsItsOwnList) {
    // The output is taken by value: the temporary strategy is gone after this statement, and a
    // reference into its list would dangle.
    DecOutStrategy output = Strategy("1", 1).DecOutStrategyList[0];
    MergeKeepingNested(output, DecOutStrategy());
    EXPECT_EQ(output.DecOutTourList.size(), 1u);

    DecOutTour tour = output.DecOutTourList[0];
    MergeKeepingNested(tour, DecOutTour());
    EXPECT_EQ(tour.DecDisStrategyList.size(), 1u);

    DecDisStrategy window = tour.DecDisStrategyList[0];
    MergeKeepingNested(window, DecDisStrategy());
    EXPECT_EQ(window.DecDisTourList.size(), 1u);

    SpecDecDisTourList tours;
    tours.DecDisTourList.push_back(Tour("1"));
    SpecDecDisTourList toursHeader;
    CopyText(toursHeader.DecOutTourId, "5");
    MergeKeepingNested(tours, toursHeader);
    EXPECT_STREQ(tours.DecOutTourId, "5");
    EXPECT_EQ(tours.DecDisTourList.size(), 1u);

    SpecDecDisTourIDList ids;
    ids.DecDisTourIDs = {kTourId};
    SpecDecDisTourIDList idsHeader;
    idsHeader.DecDisStrategyID = "7";
    MergeKeepingNested(ids, idsHeader);
    EXPECT_EQ(ids.DecDisStrategyID, "7");
    EXPECT_EQ(ids.DecDisTourIDs.size(), 1u);

    SpecDecOutTour request;
    request.DecOutTour = tour;
    SpecDecOutTour requestHeader;
    CopyText(requestHeader.DecStrategyID, "9");
    requestHeader.DecOutTour.OutMode = 4;
    // The request holds a tour, not a list of them, so the merge goes one level down: OutMode
    // comes from the header while the list inside the tour is kept.
    MergeKeepingNested(request, requestHeader);
    EXPECT_STREQ(request.DecStrategyID, "9");
    EXPECT_EQ(request.DecOutTour.OutMode, 4);
    EXPECT_EQ(request.DecOutTour.DecDisStrategyList.size(), 1u);
}

TEST(WallIds, AClientMadeDisplayTourIdFitsWholeEverywhere) {
    // A buffer needs 37 bytes for this id, 36 characters and the terminator; with a shorter one
    // the comparisons below would fail.
    ASSERT_EQ(kTourId.size(), 36u);
    const DecDisTour tour = Tour("1");
    EXPECT_EQ(std::string(DecDisTour(tour).DecDisTourID), kTourId);

    DecStrategySyncInfo sync;
    CopyText(sync.DecDisTourID, tour.DecDisTourID);
    EXPECT_EQ(std::string(sync.DecDisTourID), kTourId);
}

}  // namespace
