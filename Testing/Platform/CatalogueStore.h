#pragma once
// The platform's catalogues: answer bodies read from fixture files (UTF-8 XML of the whole
// catalogue) and split into the parts a platform sends, each with SumNum, its list's Num and the
// SN of the query.
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kvtest {

// What the platform adds to its fixtures so that an operator can try every function.
struct CatalogueExtras {
    int fullRightCameras = 0;            // cameras with every right, in their own department
    bool generatedCameraRights = false;  // every right on the generated cameras too
    int recentRecordDays = 0;            // recordings of each camera on the days up to today
};

struct CatalogueQuery {
    std::string cmdType;
    int sn = 0;
    std::string deviceId;   // the queried device (record searches, template content)
    std::string startTime;  // record searches: "YYYY-MM-DDTHH:MM:SS" or with a blank
    std::string endTime;
    std::string searchTarget;  // record searches: "0" storage servers, "1" front-end devices
};

class CatalogueStore {
public:
    // partSize > 0 overrides the per-catalogue part sizes; generatedCameras >= 0 replaces the
    // camera fixture with a generated catalogue of that many cameras.
    // generatedRecords >= 0 answers the record searches with that many generated recordings
    // of one camera's day (CatalogueGenerator::Records).
    explicit CatalogueStore(std::string folder, int partSize = 0, int generatedCameras = -1,
                            std::string platformId = "34020000002000000001",
                            int generatedRecords = -1);

    // Before the first query.
    void SetExtras(const CatalogueExtras& extras) { extras_ = extras; }

    // True when a fixture (or the generated camera list) answers this CmdType.
    bool Answers(const std::string& cmdType) const;

    // The answer parts as UTF-8 bodies. maxPartBytes > 0 also bounds the items of one part by
    // their printed size (datagram transports). False with a reason when the fixture is
    // missing or malformed.
    bool BuildAnswer(const CatalogueQuery& query, std::size_t maxPartBytes,
                     std::vector<std::string>* parts, std::string* error) const;

    // The marks of an upload body (UTF-8 "Upload"/"RecordMark") join every later RecordMark
    // answer; the number taken (0 for a deletion), or -1 for a body that is not XML.
    int AddRecordMarks(const std::string& uploadBody);

    // The name a camera has in the camera catalogue (fixture or generated); empty when the
    // catalogue lists no such device.
    std::string DeviceName(const std::string& deviceId) const;

    // Every camera of the camera catalogue and whether it is online: its Status in the
    // catalogue ("ON"), or what SetDeviceOnline said of it since.
    std::vector<std::pair<std::string, bool>> DeviceStatuses() const;
    void SetDeviceOnline(const std::string& deviceId, bool online);

    // The fixture file that answers a query: "<CmdType>_<DeviceID>.xml" before "<CmdType>.xml".
    std::string FixturePath(const CatalogueQuery& query) const;

private:
    bool LoadText(const CatalogueQuery& query, std::string* text, std::string* error) const;
    // The extras' Items of the query's catalogue, appended to its list.
    void AddExtras(const CatalogueQuery& query, std::string* text) const;

    const std::string folder_;
    const int partSize_;
    const int generatedCount_;
    CatalogueExtras extras_;
    std::string generatedCameras_;  // the generated camera catalogue; empty when not generated
    std::string generatedRecords_;  // the generated record answer; empty when not generated
    mutable std::mutex marksLock_;
    std::vector<std::string> uploadedMarks_;  // guarded by marksLock_; printed Items
    mutable std::mutex statusLock_;
    std::map<std::string, bool> onlineChanges_;  // guarded by statusLock_
};

}  // namespace kvtest
