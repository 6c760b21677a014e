// The record manager's rules without a window: the span of a day's search, the result
// list's cell texts, the save-as folder rule and the playback map of selected rows.
#include <gtest/gtest.h>

#include <ctime>

#include "plugins/Kelda/Query/RecordQueryRange.h"
#include "plugins/Kelda/Results/RecordRowTexts.h"
#include "plugins/Kelda/tests/KeldaTestSupport.h"

namespace record_query_rules_test {

using kelda_test::Recording;

// Feeds hand-made times, numbers, paths and records to the kelda functions and compares the
// results with literal values. Local turns a wall-clock date into the time_t that DayQueryRange
// takes, and Same compares the broken-down time that comes back, so the expectations name local
// dates and not seconds. The play-map test uses records from Recording, and the row-text tests
// mostly plain numbers and times. The tests share no state and can run in any order.
time_t Local(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    // The tm fields count years from 1900 and months from 0, so 2026 and 12 are stored as 126 and
    // 11.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // -1 makes mktime work out daylight saving for the date; 0 would claim standard time and could
    // move a summer date by an hour.
    tm.tm_isdst = -1;
    return mktime(&tm);
}

// The reserved field has to be 0 as well, so a range that leaves it unset does not pass.
bool Same(const HLV_DATA_TYPE::HLV_TIME& t, int y, int mo, int d, int h, int mi, int s) {
    return t.year == y && t.month == mo && t.day == d && t.hour == h && t.minute == mi &&
           t.second == s && t.reserved == 0;
}

TEST(RecordQueryRangeTest, TodayEndsNowAndAnotherDayAtTheNextMidnight) {
    const time_t now = Local(2026, 12, 17, 16, 5, 9);
    // The picker's time of day is not read: only its date counts.
    kelda::RecordQueryRange today = kelda::DayQueryRange(Local(2026, 12, 17, 3, 0, 0), now);
    EXPECT_TRUE(Same(today.start, 2026, 12, 17, 0, 0, 0));
    EXPECT_TRUE(Same(today.end, 2026, 12, 17, 16, 5, 9));
    // The time of day equals that of now, yet the end is midnight: the date decides which rule
    // applies.
    kelda::RecordQueryRange earlier = kelda::DayQueryRange(Local(2013, 5, 7, 16, 5, 9), now);
    EXPECT_TRUE(Same(earlier.start, 2013, 5, 7, 0, 0, 0));
    EXPECT_TRUE(Same(earlier.end, 2013, 5, 8, 0, 0, 0));
    // The next midnight has to carry through day, month and year: 31 December 2025 ends at 1
    // January 2026, not at a day 32.
    kelda::RecordQueryRange yearEnd = kelda::DayQueryRange(Local(2025, 12, 31, 23, 0, 0), now);
    EXPECT_TRUE(Same(yearEnd.end, 2026, 1, 1, 0, 0, 0));
    char text[32];
    kelda::FormatLogTime(earlier.end, text, sizeof text);
    EXPECT_STREQ(text, "2013/05/08 00:00:00");
}

TEST(RecordRowTextsTest, CellTextsOfARecord) {
    struct Case {
        int type;
        const char* text;
    };
    // A type with a bit beside the two is no type the table lists.
    for (const Case& c : {Case{6, "报警录像"}, Case{2, "报警录像"}, Case{4, "计划录像"},
                          Case{1, ""}, Case{0, ""}, Case{999, ""}, Case{3, ""}, Case{-1, ""}})
        EXPECT_EQ(kelda::RecordTypeText(c.type), c.text) << c.type;
    EXPECT_EQ(kelda::RecordSizeText(102400), "102400KB");
    EXPECT_EQ(kelda::RecordSizeText(0), "0KB");
    // The largest 32-bit int has to come out digit for digit, so no arithmetic may overflow on the
    // way to the text.
    EXPECT_EQ(kelda::RecordSizeText(2147483647), "2147483647KB");
    // Zero is a real size and gives "0KB"; a negative one gives an empty cell.
    EXPECT_EQ(kelda::RecordSizeText(-1), "") << "a size the answer did not give";
    EXPECT_EQ(kelda::RecordTimeText({2013, 5, 7, 8, 0, 9, 0}), "2013-05-07 08:00:09");
    EXPECT_EQ(kelda::SearchTargetText(0), "存储服务器");
    EXPECT_EQ(kelda::SearchTargetText(1), "前端设备");
    EXPECT_EQ(kelda::SearchTargetText(2), "");
}

TEST(RecordRowTextsTest, ARecordNeedsAStartAndAnEndThatAreTimes) {
    struct Case {
        HLV_DATA_TYPE::HLV_TIME start, end;
        bool valid;
    };
    // All fields are zero, and month 0 and day 0 are no calendar date.
    const HLV_DATA_TYPE::HLV_TIME none{};
    // Equal start and end count as valid. In the last five rows the end still lies after the
    // start, so only the check of the single fields can refuse them: 29 February exists in 2012
    // but not in 2013.
    const Case cases[] = {
        {{2013, 5, 7, 8, 0, 0, 0}, {2013, 5, 7, 9, 0, 0, 0}, true},
        {{2013, 5, 7, 8, 0, 0, 0}, {2013, 5, 7, 8, 0, 0, 0}, true},
        {{2012, 2, 29, 23, 59, 59, 0}, {2012, 3, 1, 0, 0, 0, 0}, true},
        {none, {2013, 5, 7, 9, 0, 0, 0}, false},  // no start: "   0-00-00 00:00:00"
        {{2013, 5, 7, 8, 0, 0, 0}, none, false},
        {{2013, 5, 7, 9, 0, 0, 0}, {2013, 5, 7, 8, 0, 0, 0}, false},  // ends before it starts
        {{2013, 2, 29, 8, 0, 0, 0}, {2013, 3, 1, 8, 0, 0, 0}, false},
        {{2013, 13, 1, 8, 0, 0, 0}, {2014, 1, 1, 8, 0, 0, 0}, false},
        {{2013, 5, 7, 24, 0, 0, 0}, {2013, 5, 8, 1, 0, 0, 0}, false},
        {{2013, 5, 7, 8, 60, 0, 0}, {2013, 5, 7, 9, 0, 0, 0}, false},
        {{2013, 5, 7, 8, 0, -1, 0}, {2013, 5, 7, 9, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // The record is a good one until its two times are replaced, so the verdict rests on the
        // case's times alone.
        KvDOMAIN::RecordInfo record = Recording(kelda_test::kCamera, 8, 0, 0, 10, 1);
        record.StartTime = c.start;
        record.EndTime = c.end;
        EXPECT_EQ(kelda::HasValidTimes(record), c.valid)
            << kelda::RecordTimeText(c.start) << " " << kelda::RecordTimeText(c.end);
    }
}

TEST(RecordRowTextsTest, SaveFolderRule) {
    struct Case {
        const char* folder;
        bool valid;
    };
    // A relative path and a trailing slash both pass. Apart from the empty path, each refused one
    // holds one of ? : * " < > |.
    const Case cases[] = {
        {"/rec/day", true},   {"//srv/share", true}, {"rec/day", true},  {"/rec/day/", true},
        {"/rec/a?b", false},  {"", false},           {"/rec/a:b", false}, {"/r*", false},
        {"/r\"q", false},     {"/a<b", false},       {"/a>b", false},    {"/a|b", false},
        // A GBK character whose second byte is '|' is no bar: "乗" is 0x81 0x7C.
        {"/\x81\x7c", true},  {"/录像/东门", true},
    };
    for (const Case& c : cases) EXPECT_EQ(kelda::IsValidSaveFolder(c.folder), c.valid) << c.folder;
}

TEST(RecordRowTextsTest, PlayMapGivesEachCameraAWindowInRowOrder) {
    const KvDOMAIN::RecordInfo a1 = Recording("34020000001310000001", 8, 0, 0, 10, 1);
    const KvDOMAIN::RecordInfo b1 = Recording("34020000001310000002", 9, 0, 0, 10, 1);
    const KvDOMAIN::RecordInfo a2 = Recording("34020000001310000001", 10, 0, 0, 10, 1);
    kelda::PlayMap map;
    // a1 takes window 1, b1 takes window 2, and a2 joins window 1 because its camera already has
    // one.
    ASSERT_TRUE(kelda::BuildPlayMap({a1, b1, a2}, map));
    ASSERT_EQ(map.size(), 2u);
    // The size is asserted first, since front() and back() on an empty list are undefined.
    ASSERT_EQ(map[1].size(), 2u);
    EXPECT_EQ(map[1].front().StartTime.hour, 8);
    EXPECT_EQ(map[1].back().StartTime.hour, 10);
    EXPECT_EQ(map[1].front().Target, 1);
    ASSERT_EQ(map[2].size(), 1u);
    EXPECT_STREQ(map[2].front().DeviceID, "34020000001310000002");

    std::vector<KvDOMAIN::RecordInfo> rows;
    for (int i = 0; i < 17; ++i) {
        // Eighteen fixed digits, two for the number and the terminator make 21 bytes.
        char id[21];
        std::snprintf(id, sizeof id, "340200000013100000%02d", i + 1);
        rows.push_back(Recording(id, 8, 0, 0, 10, 1));
    }
    std::vector<KvDOMAIN::RecordInfo> sixteen(rows.begin(), rows.begin() + 16);
    ASSERT_TRUE(kelda::BuildPlayMap(sixteen, map));
    EXPECT_EQ(map.size(), 16u);
    // Numbering starts at 1, so sixteen entries with 16 as the highest key leave no gap.
    EXPECT_EQ(map.rbegin()->first, 16);
    // One camera over the limit refuses the whole selection and also empties the map, which still
    // held the sixteen windows of the call before.
    EXPECT_FALSE(kelda::BuildPlayMap(rows, map));
    EXPECT_TRUE(map.empty());
}

}  // namespace record_query_rules_test
