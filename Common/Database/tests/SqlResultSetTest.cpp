/*
 * Checks name lookup and the null results of SqlResultSet on sets built by hand, with no database
 * involved. The tests start mostly from the set of TwoRows and move currentRow themselves, as a
 * caller walking the rows does. Null from GetValue means that there was nothing to read.
 */
#include <gtest/gtest.h>

#include <string>

#include "Common/Database/SqlResultSet.h"

namespace {

SqlResultSet TwoRows() {
    SqlResultSet set;
    set.columns = {"szName", "nType", "szName", "szNote"};
    set.rows = {{"first", "1", "shadowed", "a"}, {"second", "2", "shadowed", "b"}};
    set.currentRow = &set.rows[0];
    // currentRow survives the return: moving a vector hands over its buffer, so the row keeps its
    // address. A copy of the set would still point into the source's rows.
    return set;
}

TEST(SqlResultSet, ColumnIndexIsExactCaseSensitiveAndFirstOfDuplicates) {
    const SqlResultSet set = TwoRows();
    const struct {
        const char* name;
        int index;
    } cases[] = {
        {"szName", 0},  {"nType", 1},    {"szNote", 3}, {"SZNAME", -1},
        {"szname", -1}, {"szName ", -1}, {"", -1},      {"missing", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(set.GetColumnIndex(c.name), c.index) << c.name;
}

TEST(SqlResultSet, ValueFollowsTheCurrentRow) {
    SqlResultSet set = TwoRows();
    EXPECT_STREQ(set.GetValue("szName"), "first");
    set.currentRow = &set.rows[1];
    EXPECT_STREQ(set.GetValue("szName"), "second");
    EXPECT_STREQ(set.GetValue("nType"), "2");
    EXPECT_EQ(set.GetValue("NTYPE"), nullptr);
}

TEST(SqlResultSet, ValueIsNullWithoutARowToRead) {
    SqlResultSet empty;
    empty.columns = {"szName"};
    EXPECT_EQ(empty.GetValue("szName"), nullptr);

    SqlResultSet set = TwoRows();
    set.currentRow = nullptr;
    EXPECT_EQ(set.GetValue("szName"), nullptr);
    // A walk that stepped past the last row reads nothing.
    set.currentRow = &set.rows[0] + set.rows.size();
    EXPECT_EQ(set.GetValue("szName"), nullptr);
}

TEST(SqlResultSet, ShortRowGivesNullForColumnsItLacks) {
    SqlResultSet set = TwoRows();
    set.rows.push_back({"third"});
    // push_back may have reallocated the rows, so the old pointer must not be used again.
    set.currentRow = &set.rows[2];
    EXPECT_STREQ(set.GetValue("szName"), "third");
    // szNote has index 3 and this row holds one text, so 3 >= 1 gives null.
    EXPECT_EQ(set.GetValue("szNote"), nullptr);
}

TEST(SqlResultSet, ClearForgetsRowsColumnsAndPosition) {
    SqlResultSet set = TwoRows();
    set.Clear();
    EXPECT_TRUE(set.rows.empty());
    EXPECT_TRUE(set.columns.empty());
    EXPECT_EQ(set.currentRow, nullptr);
    EXPECT_EQ(set.GetColumnIndex("szName"), -1);
    EXPECT_EQ(set.GetValue("szName"), nullptr);
}

}  // namespace
