#pragma once
// The span a record search asks for: one local day, from its midnight to the next one, or to
// the current second when the day is today. Times are local calendar fields.
#include <ctime>

#include "Common/Domain/HlvTime.h"

namespace kelda {

struct RecordQueryRange {
    HLV_DATA_TYPE::HLV_TIME start;
    HLV_DATA_TYPE::HLV_TIME end;
};

// The day of the local date and time `day` (its time of day is not read), as of `now`.
RecordQueryRange DayQueryRange(time_t day, time_t now);
// "%Y/%m/%d %H:%M:%S" as the operator log writes a search's span.
void FormatLogTime(const HLV_DATA_TYPE::HLV_TIME& time, char* out, size_t size);

}  // namespace kelda
