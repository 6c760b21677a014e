/*
 * Abstract access to the video comparer's data, kept apart from the operator log and the system
 * settings. Camera ids, recordings and the save folder each have their own calls, between opening
 * and closing the database.
 */
#pragma once
// The video comparer's database: cameras chosen for comparison, their recordings and the
// folder where those are saved.
#include <string>
#include <vector>

#include "Common/Domain/LocalRecords.h"

class IVideoComparerDataManager {
public:
    virtual ~IVideoComparerDataManager() = default;

    virtual int OpenDB(char* path) = 0;
    virtual int CloseDB() = 0;
    virtual int SetAllVideoComparerConfig(std::vector<std::string>& cameraIds) = 0;
    virtual int SetVideoComparerConfig(std::string& cameraId) = 0;
    virtual int GetAllVideoComparerConfig(std::vector<std::string>& cameraIds) = 0;
    virtual int DeleteVideoComparerConfig(std::string& cameraId) = 0;
    virtual int GetAllComparerRecordConfig(std::vector<CComparerInfo>& records) = 0;
    // Fills a list because one camera may have several recordings.
    virtual int GetComparerRecordConfig(std::string& cameraId,
                                        std::vector<CComparerInfo>& records) = 0;
    virtual int SetComparerRecordConfig(CComparerInfo& record) = 0;
    // A recording is named by camera, start and end together, with both times passed as text.
    virtual int DeleteComparerRecordInfo(std::string& cameraId, std::string& startTime,
                                         std::string& endTime) = 0;
    virtual int SetComparerRecordPath(std::string& path) = 0;
    // WithComparerDefault takes a path read together with its result code and replaces an empty or
    // missing one.
    virtual int GetComparerRecordPath(std::string& path) = 0;
};
