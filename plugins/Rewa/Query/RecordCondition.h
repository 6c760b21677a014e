#pragma once
// The record search condition of a picked day: from its midnight to the next one, or to now
// when the day is today; the types are the ticked kinds (4 scheduled, 2 alarm).
#include <ctime>
#include <string>

#include "Common/Domain/RecordingRecords.h"

namespace rewa {

HLV_DATA_TYPE::RECORD_FILECOND MakeRecordCondition(const std::string& cameraId, time_t day,
                                                   time_t now, bool scheduled, bool alarm,
                                                   int searchTarget);
// The label search condition of the same span.
HLV_DATA_TYPE::RECORD_MARKCOND MakeMarkCondition(const std::string& cameraId, time_t day,
                                                 time_t now);
// "%Y/%m/%d %H:%M:%S" of a condition's time, for the operation log.
std::string SearchLogTimeText(const HLV_DATA_TYPE::HLV_TIME& t);

}  // namespace rewa
