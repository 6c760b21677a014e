#pragma once
// What the result list shows of a record and decides about a selection: the cell texts, the
// rule a save-as folder must meet, and the playback map of the selected rows.
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Common/Domain/RecordingRecords.h"

namespace kelda {

constexpr int kMaxPlayCameras = 16;

std::string RecordTimeText(const HLV_DATA_TYPE::HLV_TIME& time);
// "%dKB"; empty for a size that is not known (negative).
std::string RecordSizeText(int kilobytes);
// Alarm (bit 2) before scheduled (bit 4); empty for anything else, a type with a bit of its
// own beside them too.
std::string RecordTypeText(int type);
// A record is listed only with a start and an end that are dates and times, the end not
// before the start.
bool HasValidTimes(const KvDOMAIN::RecordInfo& record);
std::string SearchTargetText(int target);

// A folder text split at "/": no part may hold : * ? " < > |; the empty text is invalid.
bool IsValidSaveFolder(const std::string& folder);

using PlayMap = std::map<int, std::list<HLV_DATA_TYPE::RECORD_INFO>>;
// Window 1 for the first camera met, 2 for the next ...; every record goes to its camera's
// window in row order. False (and an empty map) when more than 16 cameras are met.
bool BuildPlayMap(const std::vector<KvDOMAIN::RecordInfo>& rows, PlayMap& map);

}  // namespace kelda
