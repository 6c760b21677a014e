/*
 * Checks the conversions between calendar time, seconds since 1970 and text, and then the
 * fixed-size text formatters. Times are compared through FormatDateTimeText, so a mismatch shows
 * up as readable text. The reserved field is not part of that text and gets checks of its own.
 */
#include "Common/Technic/TimeText.h"

#include <gtest/gtest.h>

#include "Common/Technic/FormatText.h"

using HLV_DATA_TYPE::HLV_TIME;

namespace {
HLV_TIME T(int y, int mo, int d, int h, int mi, int s) {
    HLV_TIME t;
    t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s;
    return t;
}
}  // namespace

TEST(TimeText, ConversionsBothWays) {
    struct Case {
        HLV_TIME time;
        long seconds;
    } cases[] = {
        {T(1970, 1, 1, 0, 0, 0), 0},
        {T(2038, 1, 19, 3, 14, 7), 2147483647L},
        {T(2106, 2, 7, 6, 28, 15), 4294967295L},
        {T(2015, 3, 7, 8, 5, 9), 1425715509L},
        {T(2000, 2, 29, 23, 59, 59), 951868799L},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HlvTimeToUtc(c.time), c.seconds) << c.seconds;
        HLV_TIME back = UtcToHlvTime(c.seconds);
        EXPECT_EQ(FormatDateTimeText(back), FormatDateTimeText(c.time));
        EXPECT_EQ(back.reserved, 0);
    }
}

TEST(TimeText, NormalisesOutOfRangeAndRefusesBefore1970) {
    // Month 13 of 2014 carries over into January 2015, so both sides give the same second.
    EXPECT_EQ(HlvTimeToUtc(T(2014, 13, 1, 0, 0, 0)), HlvTimeToUtc(T(2015, 1, 1, 0, 0, 0)));
    EXPECT_EQ(HlvTimeToUtc(T(1969, 12, 31, 23, 59, 59)), -1);
}

TEST(TimeText, MinusOneReadsAsTheLastUnsigned32BitSecond) {
    // As an unsigned 32-bit value -1 is 4294967295, the same second as the 2106 row in the
    // conversion table.
    EXPECT_EQ(FormatDateTimeText(UtcToHlvTime(-1)), "2106-02-07 06:28:15");
}

TEST(TimeText, FormatPadsTheYearWithBlanks) {
    EXPECT_EQ(FormatDateTimeText(T(2015, 3, 7, 8, 5, 9)), "2015-03-07 08:05:09");
    // The year is padded to four places with blanks while the other fields get zeros; a longer
    // value such as 12345 or 123 is printed whole.
    EXPECT_EQ(FormatDateTimeText(T(15, 1, 2, 3, 4, 5)), "  15-01-02 03:04:05");
    EXPECT_EQ(FormatTimeText(T(12345, 123, 1, 0, 0, 0)), "12345-123-01 00:00:00");
}

TEST(TimeText, ParseTimeTextTable) {
    struct Case {
        const char* text;
        bool ok;
        HLV_TIME expected;
    } cases[] = {
        {"2015-03-07T08:05:09", true, T(2015, 3, 7, 8, 5, 9)},
        {"2015-03-07 08:05:09", true, T(2015, 3, 7, 8, 5, 9)},
        {"2015-13-07 25:05:09", true, T(2015, 13, 7, 25, 5, 9)},  // no range check
        {"2015-03-07 08T05:09:11", true, T(2015, 3, 7, 5, 9, 11)},  // "T" is searched first
        {"2015-03-07", false, {}},
        {"2015-03-07 08:05", false, {}},
        {"20150307", false, {}},
    };
    for (const Case& c : cases) {
        // Starts from recognisable values, so that a refused text can be shown to leave every
        // printed field as it was.
        HLV_TIME t = T(1, 2, 3, 4, 5, 6);
        t.reserved = 99;
        EXPECT_EQ(ParseTimeText(c.text, t), c.ok) << c.text;
        const HLV_TIME want = c.ok ? c.expected : T(1, 2, 3, 4, 5, 6);
        EXPECT_EQ(FormatDateTimeText(t), FormatDateTimeText(want)) << c.text;
        // Parsing leaves reserved alone even when it succeeds, whereas UtcToHlvTime sets it to 0.
        EXPECT_EQ(t.reserved, 99) << c.text;
    }
}

TEST(TimeText, ParseDateTimeTextGivesSeconds) {
    long s = 123;
    ParseDateTimeText("", s);
    EXPECT_EQ(s, 123);
    ParseDateTimeText("2015-03-07 08:05:09", s);
    EXPECT_EQ(s, 1425715509L);
    ParseDateTimeText("2015-03-07T08:05:09", s);
    EXPECT_EQ(s, 1425715509L);
    // A text without a time part leaves the caller's value in place, so the old 5 must survive.
    s = 5;
    ParseDateTimeText("2015-03-07", s);
    EXPECT_EQ(s, 5);
}

TEST(FormatText, ResultsThatDoNotFitLeaveTheEmptyText) {
    char shortBuf[kShortTextSize];
    FormatShortText(shortBuf, "%d", 123456789);
    EXPECT_STREQ(shortBuf, "123456789");
    // The minus sign makes ten characters where nine still fitted, and the result is the empty
    // text, not a cut number.
    FormatShortText(shortBuf, "%d", -123456789);
    EXPECT_STREQ(shortBuf, "");
    char id[kIdTextSize];
    FormatId21(id, "%020u", 7u);
    EXPECT_STREQ(id, "00000000000000000007");
    FormatId21(id, "%021u", 7u);
    EXPECT_STREQ(id, "");
    char longBuf[kLongTextSize];
    FormatLongText(longBuf, "%s", std::string(511, 'a').c_str());
    EXPECT_EQ(std::string(longBuf).size(), 511u);
    // 511 characters and the terminator fill the buffer; one more character empties it.
    FormatLongText(longBuf, "%s", std::string(512, 'a').c_str());
    EXPECT_STREQ(longBuf, "");
}
