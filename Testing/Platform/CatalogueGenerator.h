#pragma once
// Large catalogues made on demand, for benchmarks and load tests of the client's collectors.
#include <string>
#include <vector>

namespace kvtest {

class CatalogueGenerator {
public:
    // A whole camera catalogue (UTF-8 "Response"/"CameraList" text) of `count` cameras with
    // identifiers of type code 131, spread over ten departments, half of them online.
    static std::string Cameras(int count, const std::string& platformId);

    // A record search answer ("Response"/"RecordInfo") of `count` back-to-back scheduled
    // recordings of one camera over one day ("YYYY-MM-DD"), at most one a second.
    static std::string Records(int count, const std::string& cameraId, const std::string& day);
    // The camera and the day the generated records belong to.
    static constexpr const char* kRecordCamera = "34020000001310000001";
    static constexpr const char* kRecordDay = "2013-05-07";

    // The identifier of generated camera `index` (0-based): 20 digits, type code 131.
    static std::string CameraId(int index);

    // The cameras an operator can fill panes with: `count` PTZ cameras ("监控点01" ...) of type
    // code 132, all on line, in their own department below the top one; as DeviceList Items.
    static std::string FullRightCameraItems(int count);
    static std::string FullRightCameraId(int index);
    // Their department ("监控中心"), as a DeviceList Item of the department catalogue.
    static std::string FullRightDepartmentItem();
    static constexpr const char* kFullRightDepartment = "34020000002160000100";
    static constexpr const char* kTopDepartment = "34020000002160000001";
    // Every camera right (live view, PTZ, talkback, download, playback) on those cameras, as
    // PrivilegeList Items of type 5.
    static std::string FullRightItems(const std::vector<std::string>& cameraIds);

    // Scheduled recordings of a camera on each of the `days` days up to today (local time),
    // half an hour every two hours from midnight, those that ended before `now` (UTC seconds);
    // as RecordList Items.
    static std::string RecentRecordItems(const std::string& cameraId, const std::string& name,
                                         int days, long long now);
};

}  // namespace kvtest
