#pragma once
// Log time values (the local date and time counted in seconds as if it were UTC) and the
// rules that keep the page's time range inside the kept days and three days long at most.
#include <functional>
#include <string>

namespace ledra {

constexpr long kDay = 86400;
// A range of three days less one second.
constexpr long kThreeDaySpan = 3 * kDay - 1;

// The current local time as a log time value.
long LocalLogNow();
using LogClock = std::function<long()>;

inline long DayStart(long t) { return t - ((t % kDay) + kDay) % kDay; }
inline long DayEnd(long t) { return DayStart(t) + kDay - 1; }
// Keep days less one second.
inline long KeepSpan(int keepDays) { return keepDays * kDay - 1; }

struct TimeRange {
    long start = 0;
    long end = 0;
    std::string tip;  // what the page tells the operator; empty for nothing
};

// The range after the operator changed the start (or the end) picker; a keep time of 0 days
// (none valid stored) keeps every row, so no range is too old.
TimeRange StartChanged(long start, long end, long now, int keepDays);
TimeRange EndChanged(long start, long end, long now, int keepDays);

}  // namespace ledra
