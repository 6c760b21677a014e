/*
 * Reduces records or labels to the one time span that covers them, and turns label texts into
 * checked UTC seconds. Both list functions go through SpanOf; labels are parsed first, so one with
 * a bad time drops out before the span is taken.
 */
#include "plugins/Rewa/Hub/RecordSpan.h"

#include <algorithm>

#include "Common/Technic/TimeText.h"

namespace {

template <typename List, typename Start, typename End>
bool SpanOf(const List& list, Start startOf, End endOf, RecordSpanSeconds* span) {
    if (list.empty()) return false;
    // Seeded from the first item rather than from zero, because a start of 0 would win each min.
    RecordSpanSeconds s{startOf(list.front()), endOf(list.front())};
    for (const auto& item : list) {
        s.start = std::min(s.start, startOf(item));
        s.end = std::max(s.end, endOf(item));
    }
    *span = s;
    return true;
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

bool ParseLabelSeconds(const std::string& text, long* seconds) {
    HLV_DATA_TYPE::HLV_TIME t;
    if (!ParseTimeText(text, t)) return false;
    // The year limit keeps the seconds within 32 unsigned bits, which run out in 2106; OnPlayLabel
    // relies on it when it casts.
    if (!InRange(t.year, 1970, 2105) || !InRange(t.month, 1, 12) || !InRange(t.day, 1, 31) ||
        !InRange(t.hour, 0, 23) || !InRange(t.minute, 0, 59) || !InRange(t.second, 0, 59))
        return false;
    // For 31 April the value lands on 1 May, and 1 differs from 31, so the text is refused.
    const long value = HlvTimeToUtc(t);
    // A day past the month's end would roll over into the next month.
    if (value < 0 || UtcToHlvTime(value).day != t.day) return false;
    *seconds = value;
    return true;
}

bool SpanOfRecords(const std::vector<KvDOMAIN::RecordInfo>& records, RecordSpanSeconds* span) {
    return SpanOf(
        records, [](const KvDOMAIN::RecordInfo& r) { return HlvTimeToUtc(r.StartTime); },
        [](const KvDOMAIN::RecordInfo& r) { return HlvTimeToUtc(r.EndTime); }, span);
}

bool SpanOfMarks(const std::vector<KvDOMAIN::RecordMark>& marks, RecordSpanSeconds* span) {
    std::vector<RecordSpanSeconds> parsed;
    for (const KvDOMAIN::RecordMark& m : marks) {
        RecordSpanSeconds one;
        // Both ends must parse; a label with one good time is left out whole.
        if (ParseLabelSeconds(m.StartTime, &one.start) && ParseLabelSeconds(m.EndTime, &one.end))
            parsed.push_back(one);
    }
    return SpanOf(
        parsed, [](const RecordSpanSeconds& s) { return s.start; },
        [](const RecordSpanSeconds& s) { return s.end; }, span);
}
