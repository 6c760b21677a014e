/*
 * Forwards each call of the manager interface to config_, which does the database work, and hands
 * its result code back unchanged. The methods add no checks, locking or state of their own, so the
 * thread rule and the errors are those of config_. OpenDB comes before the camera and record
 * calls, and CloseDB ends the session.
 */
#include "Business/Database/CVideoComparerManager.h"

int CVideoComparerManager::OpenDB(char* path) { return config_.Open(path); }

int CVideoComparerManager::CloseDB() { return config_.Close(); }

int CVideoComparerManager::SetAllVideoComparerConfig(std::vector<std::string>& cameraIds) {
    return config_.InsertCameras(cameraIds);
}

int CVideoComparerManager::SetVideoComparerConfig(std::string& cameraId) {
    // The braces build a temporary list of one, so a single camera takes the same insert path as a
    // whole list.
    return config_.InsertCameras({cameraId});
}

int CVideoComparerManager::GetAllVideoComparerConfig(std::vector<std::string>& cameraIds) {
    return config_.GetCameras(cameraIds);
}

int CVideoComparerManager::DeleteVideoComparerConfig(std::string& cameraId) {
    return config_.DeleteCamera(cameraId);
}

int CVideoComparerManager::GetAllComparerRecordConfig(std::vector<CComparerInfo>& records) {
    return config_.GetRecords(records);
}

int CVideoComparerManager::GetComparerRecordConfig(std::string& cameraId,
                                                   std::vector<CComparerInfo>& records) {
    return config_.GetRecords(cameraId, records);
}

int CVideoComparerManager::SetComparerRecordConfig(CComparerInfo& record) {
    return config_.InsertRecord(record);
}

int CVideoComparerManager::DeleteComparerRecordInfo(std::string& cameraId, std::string& startTime,
                                                    std::string& endTime) {
    return config_.DeleteRecord(cameraId, startTime, endTime);
}

int CVideoComparerManager::SetComparerRecordPath(std::string& path) {
    return config_.SetRecordPath(path);
}

int CVideoComparerManager::GetComparerRecordPath(std::string& path) {
    return config_.GetRecordPath(path);
}
