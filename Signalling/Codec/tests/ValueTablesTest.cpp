/*
 * Checks four pairs of functions that turn an integer code into a word and back. One list of rows
 * holds the function pointers with their expected data, and each test walks the whole list, so a
 * new row is covered in both directions and for input that must not match.
 */
#include "Signalling/Codec/ValueTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Table {
    const char* name;
    std::string (*toText)(int);
    int (*toValue)(const char*);
    std::vector<std::pair<int, std::string>> words;
    // Codes that must give an empty string. For record types this includes 3, which is not
    // composed from the words of 1 and 2.
    std::vector<int> withoutText;
};

const std::vector<Table> kTables = {
    {"on/off", OnOffToString, StringToOnOff, {{0, "OFF"}, {1, "ON"}}, {2, -1, 100}},
    {"result", ResultToString, StringToResult, {{0, "ERROR"}, {1, "OK"}}, {2, -1}},
    {"record type", RecordTypeToString, StringToRecordType,
     {{0, "none"}, {1, "manual"}, {2, "alarm"}, {4, "schedule"}, {7, "all"}}, {3, 5, 6, 8, -1}},
    {"online", OnlineStatusToString, StringToOnlineStatus, {{0, "OFFLINE"}, {1, "ONLINE"}},
     {2, -1}},
};

TEST(ValueTablesTest, EveryWordMapsBothWays) {
    for (const Table& table : kTables) {
        for (const auto& [value, text] : table.words) {
            EXPECT_EQ(table.toText(value), text) << table.name;
            EXPECT_EQ(table.toValue(text.c_str()), value) << table.name;
        }
    }
}

TEST(ValueTablesTest, ValuesOutsideATableGiveTheEmptyString) {
    for (const Table& table : kTables) {
        for (int value : table.withoutText) EXPECT_EQ(table.toText(value), "") << table.name;
    }
}

TEST(ValueTablesTest, UnknownTextsAndNullGiveMinusOne) {
    for (const Table& table : kTables) {
        EXPECT_EQ(table.toValue(nullptr), -1) << table.name;
        EXPECT_EQ(table.toValue(""), -1) << table.name;
        for (const auto& word : table.words) {
            std::string lower;
            // Flipping bit 0x20 swaps the case of an ASCII letter, so "ON" becomes "on" and "none"
            // becomes "NONE": matching is case-sensitive.
            for (char c : word.second) lower += static_cast<char>(c ^ 0x20);
            EXPECT_EQ(table.toValue(lower.c_str()), -1) << lower;
            // Neither a leading space nor an extra final letter is tolerated, so the match covers
            // the whole text without trimming.
            EXPECT_EQ(table.toValue((" " + word.second).c_str()), -1) << table.name;
            EXPECT_EQ(table.toValue((word.second + "s").c_str()), -1) << table.name;
        }
    }
}

}  // namespace
