#pragma once
// The record-file searches of the playback windows.
#include "Business/RecordQueryManager.h"
#include "Common/Domain/RecordingRecords.h"

using RecordQueryMgr = RecordQueryManager<KvDOMAIN::RecordInfo, HLV_DATA_TYPE::RECORD_FILECOND>;
