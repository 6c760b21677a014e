#pragma once
// The record-mark searches of the playback and record-manager windows.
#include "Business/RecordQueryManager.h"
#include "Common/Domain/RecordingRecords.h"

using RecordMarkQueryMgr = RecordQueryManager<KvDOMAIN::RecordMark, HLV_DATA_TYPE::RECORD_MARKCOND>;
