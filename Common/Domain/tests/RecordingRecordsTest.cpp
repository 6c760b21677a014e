/*
 * Checks that equality of recording policies covers their fields, nested items and the order of
 * the spans, and that assignment replaces the items. The tests start from a sample that Policy()
 * builds anew on each call, so a difference comes from the one change made to it.
 */
#include <gtest/gtest.h>

#include "Common/Domain/CopyText.h"
#include "Common/Domain/RecordingRecords.h"

namespace {

using KvDOMAIN::RecordPolicy;
using KvDOMAIN::RecordPolicyItem;

RecordPolicy Policy() {
    RecordPolicy p;
    CopyText(p.RecordPolicyID, "1");
    RecordPolicyItem item;
    item.ItemValue = 1;
    item.Spans = {{0, 3600}, {7200, 10800}};
    p.Items.push_back(item);
    return p;
}

TEST(RecordPolicyRecord, SpansInAnotherOrderMakeAnotherPolicy) {
    RecordPolicy swapped = Policy();
    std::swap(swapped.Items[0].Spans[0], swapped.Items[0].Spans[1]);
    EXPECT_TRUE(Policy() == Policy());
    EXPECT_TRUE(swapped != Policy());
}

TEST(RecordPolicyRecord, EveryFieldTakesPartInEquality) {
    // Lambdas without captures convert to this function pointer. Each change must set a value the
    // sample does not already hold, or its check fails.
    const auto differs = [](void (*change)(RecordPolicy&)) {
        RecordPolicy p = Policy();
        change(p);
        return p != Policy();
    };
    EXPECT_TRUE(differs([](RecordPolicy& p) { CopyText(p.RecordPolicyID, "2"); }));
    EXPECT_TRUE(differs([](RecordPolicy& p) { p.Value1 = 1; }));
    EXPECT_TRUE(differs([](RecordPolicy& p) { p.Flag1 = true; }));
    EXPECT_TRUE(differs([](RecordPolicy& p) { p.Flag2 = true; }));
    EXPECT_TRUE(differs([](RecordPolicy& p) { p.Items[0].ItemValue = 2; }));
    EXPECT_TRUE(differs([](RecordPolicy& p) { p.Items.push_back(RecordPolicyItem()); }));
    EXPECT_TRUE(differs([](RecordPolicy& p) { p.Value2 = 1; }));
    EXPECT_TRUE(differs([](RecordPolicy& p) { p.Value3 = 1; }));
    EXPECT_TRUE(differs([](RecordPolicy& p) { p.Flag3 = true; }));
    EXPECT_TRUE(differs([](RecordPolicy& p) { p.Flag4 = true; }));
}

TEST(RecordPolicyRecord, AssignmentReplacesTheItems) {
    RecordPolicy target = Policy();
    target = RecordPolicy();
    EXPECT_TRUE(target.Items.empty());
    // self refers to target, so the last assignment is a self-assignment; clearing the items
    // before copying them would lose them.
    RecordPolicy& self = target;
    target = Policy();
    target = self;
    EXPECT_TRUE(target == Policy());
}

}  // namespace
