/*
 * Declares a thin adapter: callers can work through the abstract manager interface, and the
 * overrides pass their arguments to one database object held by value. The non-const reference
 * parameters belong to the interface's signatures, which the overrides have to match exactly.
 */
#pragma once
// The comparer database behind IVideoComparerDataManager. Used from one thread at a time.
#include "Business/Database/CVideoComparerDatabaseConfig.h"
#include "Business/Database/IVideoComparerDataManager.h"

class CVideoComparerManager : public IVideoComparerDataManager {
public:
    CVideoComparerManager() = default;
    ~CVideoComparerManager() override = default;
    // config_ cannot be copied, so a copy of the manager could not be formed either; the deletion
    // states this openly.
    CVideoComparerManager(const CVideoComparerManager&) = delete;
    CVideoComparerManager& operator=(const CVideoComparerManager&) = delete;

    int OpenDB(char* path) override;
    int CloseDB() override;
    int SetAllVideoComparerConfig(std::vector<std::string>& cameraIds) override;
    int SetVideoComparerConfig(std::string& cameraId) override;
    int GetAllVideoComparerConfig(std::vector<std::string>& cameraIds) override;
    int DeleteVideoComparerConfig(std::string& cameraId) override;
    int GetAllComparerRecordConfig(std::vector<CComparerInfo>& records) override;
    int GetComparerRecordConfig(std::string& cameraId,
                                std::vector<CComparerInfo>& records) override;
    int SetComparerRecordConfig(CComparerInfo& record) override;
    int DeleteComparerRecordInfo(std::string& cameraId, std::string& startTime,
                                 std::string& endTime) override;
    int SetComparerRecordPath(std::string& path) override;
    int GetComparerRecordPath(std::string& path) override;

private:
    // Held by value, so it is built and destroyed together with the manager.
    DBCONFIG::CVideoComparerDatabaseConfig config_;
};
