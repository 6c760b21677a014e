/*
 * Checks edits deep inside cached decoding strategies, where a strategy holds outputs, an output
 * holds tours, a tour holds windows and a window holds display tours. A request names one id for
 * each level on the way down to the list it edits. The fixture caches one fully nested strategy
 * and one plain one, and the tests compare fresh copies after each edit. A last test covers record
 * policies, which are updated by id.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Business/Data/RemoteDataManager.h"
#include "Business/Data/tests/Records.h"

namespace strategy_edit_test {

using namespace records;
using namespace KvDOMAIN;

DecDisTour DisTour(const char* id) {
    DecDisTour tour;
    CopyText(tour.DecDisTourID, id);
    return tour;
}

// Strategy T1 > output O1 > tour U1 > window D1 with display tours a, b, a.
DecStrategy Nest() {
    DecDisStrategy window;
    CopyText(window.DecDisStrategyID, "D1");
    // The id a stands twice, so a test can tell the removal of one entry from the removal of all
    // with that id.
    window.DecDisTourList = {DisTour("a"), DisTour("b"), DisTour("a")};
    DecOutTour tour;
    CopyText(tour.DecOutTourId, "U1");
    // Assignment copies the window, so each level must be complete before the next one takes it.
    tour.DecDisStrategyList = {window};
    DecOutStrategy output;
    CopyText(output.DecOutStrategyID, "O1");
    output.DecOutTourList = {tour};
    DecStrategy strategy = Strategy("T1", "nest");
    strategy.DecOutStrategyList = {output};
    return strategy;
}

// The ids lead to the one window that Nest builds; passing another strategy id makes the path fail
// at its first step.
SpecDecDisTourList WindowRequest(std::vector<DecDisTour> tours, const char* strategy = "T1") {
    SpecDecDisTourList request;
    CopyText(request.DecStrategyID, strategy);
    CopyText(request.DecOutStrategyID, "O1");
    CopyText(request.DecOutTourId, "U1");
    CopyText(request.DecDisStrategyID, "D1");
    request.DecDisTourList = std::move(tours);
    return request;
}

class StrategyEdits : public testing::Test {
protected:
    StrategyEdits() {
        remote.SetDecStrategyRsrc({Nest(), Strategy("T2")});
        remote.WaitForMerges();
    }
    DecStrategy Cached(const char* id = "T1") {
        DecStrategy strategy;
        // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(remote.GetDecStrategy(id, strategy)) << id;
        return strategy;
    }
    std::vector<std::string> WindowTours() {
        std::vector<std::string> ids;
        // Kept in a local because the loop walks a list inside it, and a temporary copy could be
        // gone before the first step.
        const DecStrategy s = Cached();
        for (const DecDisTour& t :
             s.DecOutStrategyList[0].DecOutTourList[0].DecDisStrategyList[0].DecDisTourList)
            ids.emplace_back(t.DecDisTourID);
        return ids;
    }

    RemoteDataManager remote;
};

TEST_F(StrategyEdits, AnEditOnAStrategyNotCachedChangesNothing) {
    SpecDecOutTour request;
    CopyText(request.DecStrategyID, "T9");
    CopyText(request.DecOutStrategyID, "O1");
    remote.AddSpecDecOutTour(request);
    // The output, tour and window ids are valid here, so only the unknown strategy T9 can stop the
    // edit.
    remote.AddSpecDecDisTourList(WindowRequest({DisTour("z")}, "T9"));
    EXPECT_EQ(Cached(), Nest());  // and the list lock was released
}

TEST_F(StrategyEdits, AddingAnOutputTourAppendsIt) {
    SpecDecOutTour request;
    CopyText(request.DecStrategyID, "T1");
    CopyText(request.DecOutStrategyID, "O1");
    CopyText(request.DecOutTour.DecOutTourId, "U2");
    remote.AddSpecDecOutTour(request);
    const DecStrategy cached = Cached();
    const auto& tours = cached.DecOutStrategyList[0].DecOutTourList;
    ASSERT_EQ(tours.size(), 2u);
    EXPECT_STREQ(tours[1].DecOutTourId, "U2");
}

TEST_F(StrategyEdits, DisplayToursAreAppendedReplacedAndRemoved) {
    remote.AddSpecDecDisTourList(WindowRequest({DisTour("c")}));
    EXPECT_EQ(WindowTours(), (std::vector<std::string>{"a", "b", "a", "c"}));

    // With false, the first tour with the given id is removed and the new ones are appended: a, b,
    // a, c loses its leading a and gains d.
    remote.ReplaceDecDisTourList(WindowRequest({DisTour("d")}), false, "a");
    EXPECT_EQ(WindowTours(), (std::vector<std::string>{"b", "a", "c", "d"}));

    // With true, the request's list takes the place of the whole old one, so four tours become
    // three.
    remote.ReplaceDecDisTourList(WindowRequest({DisTour("x"), DisTour("y"), DisTour("z")}), true,
                                 "");
    EXPECT_EQ(WindowTours(), (std::vector<std::string>{"x", "y", "z"}));
}

TEST_F(StrategyEdits, RemovingAnIdListedTwiceRemovesTwoTours) {
    // Each listed id removes one matching tour, so a has to be listed twice to remove both. The
    // unknown id is skipped.
    SpecDecDisTourIDList request{"T1", "O1", "U1", "D1", {"a", "a", "missing"}};
    remote.DelDecDisTourList(request);
    EXPECT_EQ(WindowTours(), (std::vector<std::string>{"b"}));
}

TEST_F(StrategyEdits, RemovingAnOutputTour) {
    remote.DelDecOutTour({"T1", "O1", "U1"});
    // The output itself stays; only its list of tours becomes empty.
    EXPECT_TRUE(Cached().DecOutStrategyList[0].DecOutTourList.empty());
}

TEST_F(StrategyEdits, StrategiesAreAddedOverwrittenAndRemoved) {
    // T2 is cached already, so it is overwritten in place of being added. With T3 that makes three
    // strategies, not four.
    EXPECT_TRUE(remote.UploadDecStrategy(Strategy("T2", "renamed")));
    remote.AddDecStrategy(Strategy("T3"));
    EXPECT_STREQ(Cached("T2").Name, "renamed");
    std::vector<DecStrategy> all;
    remote.GetDecStrategy(all);
    EXPECT_EQ(all.size(), 3u);

    remote.DelDecStrategy("T1");
    EXPECT_TRUE(remote.DeleteDecStrategy("T3"));
    EXPECT_FALSE(remote.DeleteDecStrategy(nullptr));
    // The vector still holds three strategies from the earlier read, so a size of 1 also shows
    // that the getter replaces its contents.
    remote.GetDecStrategy(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_STREQ(all[0].DecStrategyID, "T2");
}

TEST(RecordPolicies, AreUpdatedByIdAndCopiedUnderEveryGivenId) {
    RemoteDataManager remote;
    KvDOMAIN::RecordPolicy policy;
    EXPECT_FALSE(remote.GetRecordPolicy("P1", policy));  // nothing fills them in this system
    EXPECT_FALSE(remote.GetRecordPolicy(nullptr, policy));

    EXPECT_TRUE(remote.UpdateRecordPolicy(Policy("P1", 1)));
    // The first update added P1 because it was not cached; this one overwrites it, leaving one
    // record with the value 2.
    EXPECT_TRUE(remote.UpdateRecordPolicy(Policy("P1", 2)));
    const std::string longId(25, '7');
    // The policy is stored once per given id, and its own id is replaced by that id.
    EXPECT_TRUE(remote.SetRecordPolicyForIds({"P2", longId}, Policy("ignored", 9)));

    std::vector<KvDOMAIN::RecordPolicy> all;
    remote.GetRecordPolicyRsrc(all);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Value1, 2);
    EXPECT_STREQ(all[1].RecordPolicyID, "P2");
    EXPECT_EQ(all[1].Value1, 9);
    // The 25-character id is cut to the 20 characters that the field keeps.
    EXPECT_EQ(std::string(all[2].RecordPolicyID), longId.substr(0, 20));
}

}  // namespace strategy_edit_test
