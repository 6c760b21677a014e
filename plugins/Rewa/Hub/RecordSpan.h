#pragma once
// The time a list of records or labels covers, in UTC seconds: from the smallest start to the
// largest end, whatever order the list is in.
#include <vector>

#include "Common/Domain/RecordingRecords.h"

struct RecordSpanSeconds {
    long start = 0;
    long end = 0;
    long Centre() const { return start + (end - start) / 2; }
};

// False for an empty list.
bool SpanOfRecords(const std::vector<KvDOMAIN::RecordInfo>& records, RecordSpanSeconds* span);
bool SpanOfMarks(const std::vector<KvDOMAIN::RecordMark>& marks, RecordSpanSeconds* span);
