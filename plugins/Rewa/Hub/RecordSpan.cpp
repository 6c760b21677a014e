#include "plugins/Rewa/Hub/RecordSpan.h"

#include <algorithm>

#include "Common/Technic/TimeText.h"

namespace {

template <typename List, typename Start, typename End>
bool SpanOf(const List& list, Start startOf, End endOf, RecordSpanSeconds* span) {
    if (list.empty()) return false;
    RecordSpanSeconds s{startOf(list.front()), endOf(list.front())};
    for (const auto& item : list) {
        s.start = std::min(s.start, startOf(item));
        s.end = std::max(s.end, endOf(item));
    }
    *span = s;
    return true;
}

long TextSeconds(const std::string& text) {
    long seconds = 0;
    ParseDateTimeText(text, seconds);
    return seconds;
}

}  // namespace

bool SpanOfRecords(const std::vector<KvDOMAIN::RecordInfo>& records, RecordSpanSeconds* span) {
    return SpanOf(
        records, [](const KvDOMAIN::RecordInfo& r) { return HlvTimeToUtc(r.StartTime); },
        [](const KvDOMAIN::RecordInfo& r) { return HlvTimeToUtc(r.EndTime); }, span);
}

bool SpanOfMarks(const std::vector<KvDOMAIN::RecordMark>& marks, RecordSpanSeconds* span) {
    return SpanOf(
        marks, [](const KvDOMAIN::RecordMark& m) { return TextSeconds(m.StartTime); },
        [](const KvDOMAIN::RecordMark& m) { return TextSeconds(m.EndTime); }, span);
}
