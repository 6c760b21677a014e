/*
 * Exercises a list that keeps records in arrival order and finds them by a two-part key, which a
 * function passed to the constructor derives from each record. The tests check that lookups still
 * agree with the items after duplicates, bulk removal and clearing.
 */
#include "Business/Data/IndexedList.h"

#include <gtest/gtest.h>

#include <string>

namespace indexed_list_test {

struct Entry {
    std::string id;
    std::string owner;
    int value = 0;
};

// An entry with an empty owner is found by a key whose second part is {}.
RecordKey KeyOf(const Entry& e) { return {e.id, e.owner}; }

TEST(IndexedList, FindsTheFirstOfDuplicateKeysInArrivalOrder) {
    IndexedList<Entry> list(&KeyOf);
    list.Append({"a", "", 1});
    list.Append({"b", "", 2});
    list.Append({"a", "", 3});
    ASSERT_NE(list.Find({"a", {}}), nullptr);
    EXPECT_EQ(list.Find({"a", {}})->value, 1);

    // Removing the first makes the later duplicate the one found.
    EXPECT_TRUE(list.RemoveFirst({"a", {}}));
    ASSERT_NE(list.Find({"a", {}}), nullptr);
    EXPECT_EQ(list.Find({"a", {}})->value, 3);
    EXPECT_EQ(list.Size(), 2u);
}

TEST(IndexedList, PairKeysTellOwnersApart) {
    IndexedList<Entry> list(&KeyOf);
    list.Append({"cam", "A", 1});
    list.Append({"cam", "B", 2});
    list.Append({"camA", "", 3});  // the same bytes joined differently
    EXPECT_EQ(list.Find({"cam", "B"})->value, 2);
    EXPECT_EQ(list.Find({"camA", {}})->value, 3);
    // The id alone does not match an entry that has an owner, and neither does a longer owner such
    // as AX for A.
    EXPECT_EQ(list.Find({"cam", {}}), nullptr);
    EXPECT_EQ(list.Find({"cam", "AX"}), nullptr);
}

TEST(IndexedList, KeepsEveryRecordFindableWhileItGrowsAndShrinks) {
    IndexedList<Entry> list(&KeyOf);
    for (int i = 0; i < 5000; ++i) list.Append({std::to_string(i), "", i});
    // Removing the even values shifts the survivors, so lookups must follow them to their new
    // places. Afterwards 1 is at the front and 4999 at the back.
    EXPECT_EQ(list.RemoveIf([](const Entry& e) { return e.value % 2 == 0; }), 2500u);
    for (int i = 0; i < 5000; ++i) {
        const Entry* found = list.Find({std::to_string(i), {}});
        if (i % 2 == 0) {
            EXPECT_EQ(found, nullptr) << i;
        } else {
            ASSERT_NE(found, nullptr) << i;
            EXPECT_EQ(found->value, i);
        }
    }
    EXPECT_EQ(list.Items().front().value, 1);
    EXPECT_EQ(list.Items().back().value, 4999);
}

TEST(IndexedList, AnEmptyListFindsNothingAndRemovesNothing) {
    IndexedList<Entry> list(&KeyOf);
    EXPECT_EQ(list.Find({"a", {}}), nullptr);
    EXPECT_FALSE(list.RemoveFirst({"a", {}}));
    list.Append({"a", "", 1});
    // The key must vanish from the lookup as well as from the items.
    list.Clear();
    EXPECT_EQ(list.Find({"a", {}}), nullptr);
}

}  // namespace indexed_list_test
