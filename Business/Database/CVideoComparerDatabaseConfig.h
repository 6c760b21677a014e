#pragma once
// The comparer database "videocomparer.db". Used from one thread at a time (the window code
// of the comparer); the wrapper's process-wide lock serialises its statements with those of
// the other two databases.
#include <string>
#include <vector>

#include "Business/Database/LocalDatabase.h"
#include "Common/Domain/LocalRecords.h"

namespace DBCONFIG {

class CVideoComparerDatabaseConfig {
public:
    CVideoComparerDatabaseConfig();
    virtual ~CVideoComparerDatabaseConfig();
    CVideoComparerDatabaseConfig(const CVideoComparerDatabaseConfig&) = delete;
    CVideoComparerDatabaseConfig& operator=(const CVideoComparerDatabaseConfig&) = delete;

    int Open(const char* path);
    int Close();

    int InsertCameras(const std::vector<std::string>& cameraIds);
    int GetCameras(std::vector<std::string>& cameraIds);
    int DeleteCamera(const std::string& cameraId);
    int GetRecords(std::vector<CComparerInfo>& records);
    int GetRecords(const std::string& cameraId, std::vector<CComparerInfo>& records);
    int InsertRecord(const CComparerInfo& record);
    int DeleteRecord(const std::string& cameraId, const std::string& startTime,
                     const std::string& endTime);
    int SetRecordPath(const std::string& path);
    // Paths of up to 256 characters; a longer one leaves path as it was.
    int GetRecordPath(std::string& path);

private:
    int ReadRecords(const char* sql, const std::vector<SqlValue>& params,
                    std::vector<CComparerInfo>& records);

    LocalDatabase file_;
};

}  // namespace DBCONFIG
