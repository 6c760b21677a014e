#pragma once
// The time a list of records or labels covers, in UTC seconds: from the smallest start to the
// largest end, whatever order the list is in.
#include <string>
#include <vector>

#include "Common/Domain/RecordingRecords.h"

struct RecordSpanSeconds {
    long start = 0;
    long end = 0;
    long Centre() const { return start + (end - start) / 2; }
};

// A label time "YYYY-MM-DD hh:mm:ss" as UTC seconds; false, and nothing written, for a text
// that does not parse or whose fields are out of range.
bool ParseLabelSeconds(const std::string& text, long* seconds);

// False for an empty list; labels whose times do not parse do not count.
bool SpanOfRecords(const std::vector<KvDOMAIN::RecordInfo>& records, RecordSpanSeconds* span);
bool SpanOfMarks(const std::vector<KvDOMAIN::RecordMark>& marks, RecordSpanSeconds* span);
