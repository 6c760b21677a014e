// The log codes the filters use and the rules that keep the page's time range within the kept
// days and three days long.
#include <gtest/gtest.h>

#include "Common/Technic/TimeText.h"
#include "plugins/Ledra/LogCodes.h"
#include "plugins/Ledra/LogPurgeThread.h"
#include "plugins/Ledra/LogTimes.h"

namespace ledra_rules_test {

using namespace ledra;

// Fixes the year and month, so a case gives only the day and time; dates outside March 2026 are
// reached by subtracting multiples of kDay.
long At(int day, int hour, int minute, int second) {
    HLV_DATA_TYPE::HLV_TIME t{};
    t.year = 2026;
    t.month = 3;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return HlvTimeToUtc(t);
}

TEST(LogCodes, TextsMapToTheStoredCodes) {
    EXPECT_EQ(LogTypeCode("全部"), 0);
    EXPECT_EQ(LogTypeCode("用户日志"), 1);
    EXPECT_EQ(LogTypeCode("系统日志"), 2);
    EXPECT_EQ(LogTypeCode("其它"), -1);
    const char* operations[] = {"开启视频", "关闭视频", "开启回放", "关闭回放",
                                "下载录像", "停止录像", "云台控制"};
    // The operation codes are single bits in the order of the texts: index 0 gives 1 and index 6
    // gives 64. The array is indexed up to kOperationCount, so it must hold at least that many
    // texts.
    for (int i = 0; i < kOperationCount; ++i) {
        EXPECT_EQ(OperationCode(operations[i]), 1 << i) << operations[i];
        EXPECT_STREQ(OperationText(i), operations[i]);
    }
    // "全部" is 0, with no operation bit set, while an unknown or empty text is -1. As a mask -1 has
    // all bits set, so it must be told apart before any bit test.
    EXPECT_EQ(OperationCode("全部"), 0);
    EXPECT_EQ(OperationCode(""), -1);
    EXPECT_STREQ(LogTypeText(1), "用户日志");
    EXPECT_STREQ(LogTypeText(2), "系统日志");
    EXPECT_STREQ(LogTypeText(3), "");
}

// With now at 15:00 on the 10th, a start that is too old or after now gives the whole of today,
// and one after the end gives its own whole day. A span that is too long keeps the start's
// midnight and cuts the end: from the 9th the third day would be the 11th, so the end stops at
// today's last second.
TEST(LogTimes, AStartChangeFollowsTheFirstRuleThatApplies) {
    const long now = At(10, 15, 0, 0);
    struct Case {
        const char* what;
        long start, end;
        long wantStart, wantEnd;
        const char* tip;
    } const cases[] = {
        {"the example: three days from the start's midnight", At(1, 8, 0, 0), At(5, 10, 0, 0),
         At(1, 0, 0, 0), At(3, 23, 59, 59), "查询日期间隔不能超过三天"},
        {"older than the kept days", At(10, 15, 0, 0) - 30 * kDay, At(10, 23, 59, 59),
         At(10, 0, 0, 0), At(10, 23, 59, 59), "客户端本地日志只保存30天"},
        {"just inside the kept days", now - KeepSpan(30), At(10, 23, 59, 59) - 29 * kDay,
         DayStart(now - KeepSpan(30)), At(10, 23, 59, 59) - 29 * kDay, ""},
        {"after now", At(10, 16, 0, 0), At(10, 23, 59, 59), At(10, 0, 0, 0), At(10, 23, 59, 59),
         "查询开始日期不能大于当前日期"},
        {"after the end", At(8, 12, 0, 0), At(7, 12, 0, 0), At(8, 0, 0, 0), At(8, 23, 59, 59),
         "查询开始日期不能大于结束日期"},
        {"three days ending after now end today", At(9, 12, 0, 0), At(9, 12, 0, 0) + 4 * kDay,
         At(9, 0, 0, 0), At(10, 23, 59, 59), "查询日期间隔不能超过三天"},
        {"plain: its own midnight", At(9, 12, 0, 0), At(10, 12, 0, 0), At(9, 0, 0, 0),
         At(10, 12, 0, 0), ""},
    };
    for (const Case& c : cases) {
        // An empty tip does not mean an unchanged range: the plain case still moves the start from
        // 12:00 to midnight.
        const TimeRange r = StartChanged(c.start, c.end, now, 30);
        EXPECT_EQ(r.start, c.wantStart) << c.what;
        EXPECT_EQ(r.end, c.wantEnd) << c.what;
        EXPECT_EQ(r.tip, c.tip) << c.what;
    }
}

TEST(LogTimes, WithoutAValidKeepTimeNoRangeIsTooOld) {
    const long now = At(10, 15, 0, 0);
    // The range lies over 400 days back but is only one day long and begins at midnight, so the
    // age rule alone could change its start or set a tip.
    const long start = At(1, 0, 0, 0) - 400 * kDay;
    const TimeRange s = StartChanged(start, start + kDay, now, ledra::kNoKeepTime);
    EXPECT_EQ(s.start, start);
    EXPECT_EQ(s.tip, "");
    const TimeRange e = EndChanged(start, start + kDay, now, ledra::kNoKeepTime);
    EXPECT_EQ(e.end, DayEnd(start + kDay));
    EXPECT_EQ(e.tip, "");
}

// Unlike a start change, the start keeps its time of day when only the end is corrected: 12:00 on
// the 9th stays 12:00. An end on today's date at 09:00 becomes now, 15:00, while one at 16:00 is
// refused with a tip and gives today's last second.
TEST(LogTimes, AnEndChangeFollowsTheFirstRuleThatApplies) {
    const long now = At(10, 15, 0, 0);
    struct Case {
        const char* what;
        long start, end;
        long wantStart, wantEnd;
        const char* tip;
    } const cases[] = {
        {"on today's date it becomes now", At(9, 0, 0, 0), At(10, 9, 0, 0), At(9, 0, 0, 0), now, ""},
        {"an earlier date ends at its last second", At(8, 0, 0, 0), At(9, 9, 0, 0), At(8, 0, 0, 0),
         At(9, 23, 59, 59), ""},
        {"after now", At(10, 0, 0, 0), At(10, 16, 0, 0), At(10, 0, 0, 0), At(10, 23, 59, 59),
         "查询结束日期不能大于当前日期"},
        {"before the start", At(9, 12, 0, 0), At(9, 11, 0, 0), At(9, 12, 0, 0), At(9, 23, 59, 59),
         "查询结束日期不能小于开始日期"},
        {"longer than three days", At(1, 0, 0, 0), At(6, 0, 0, 0), At(1, 0, 0, 0),
         At(3, 23, 59, 59), "查询日期间隔不能超过三天"},
        {"older than the kept days", At(1, 0, 0, 0) - 40 * kDay, At(1, 0, 0, 0) - 39 * kDay,
         At(10, 0, 0, 0), At(10, 23, 59, 59), "客户端本地日志只保存30天"},
    };
    for (const Case& c : cases) {
        const TimeRange r = EndChanged(c.start, c.end, now, 30);
        EXPECT_EQ(r.start, c.wantStart) << c.what;
        EXPECT_EQ(r.end, c.wantEnd) << c.what;
        EXPECT_EQ(r.tip, c.tip) << c.what;
    }
}

}  // namespace ledra_rules_test
