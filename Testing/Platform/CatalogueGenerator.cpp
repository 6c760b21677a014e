/*
 * Writes catalogue answers as XML text by plain string joining, with no state kept between calls.
 * Two shapes come out: whole Response documents, which CatalogueStore holds as ready catalogues,
 * and bare runs of Item elements without a root, which it wraps, parses and merges into another
 * catalogue. Identifiers are computed from an index, so cameras, departments and rights match when
 * made from the same indexes.
 */
#include "Testing/Platform/CatalogueGenerator.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace kvtest {
namespace {

// Cameras are dealt out in turn by index modulo this number, so cameras 0, 10 and 20 share a
// department.
constexpr int kDepartments = 10;

// Thirteen fixed digits and seven counted ones make 20. Index 0 gives 34020000002160000001, which
// is also kTopDepartment, so the first generated department is the parent of the full-right one.
std::string DepartmentId(int index) {
    char text[32];
    std::snprintf(text, sizeof(text), "3402000000216%07d", index + 1);
    return text;
}

}  // namespace

// Index 0 gives 34020000001310000001, which is kRecordCamera, so the generated records belong to
// the first generated camera.
std::string CatalogueGenerator::CameraId(int index) {
    char text[32];
    std::snprintf(text, sizeof(text), "3402000000131%07d", index + 1);
    return text;
}

// A count of 0 still gives a complete document with an empty DeviceList; CatalogueStore relies on
// the text not being empty to tell an empty generated catalogue from none.
std::string CatalogueGenerator::Cameras(int count, const std::string& platformId) {
    std::string text =
        "<?xml version=\"1.0\" ?><Response><CmdType>CameraList</CmdType><SN>0</SN>"
        "<DeviceID>" +
        platformId + "</DeviceID><SumNum>" + std::to_string(count) + "</SumNum><DeviceList>";
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof(name), u8"摄像机%05d", i + 1);
        const std::string parent = DepartmentId(i % kDepartments);
        text += "<Item><DeviceID>" + CameraId(i) + "</DeviceID><Name>" + name +
                "</Name><Manufacturer>TestPlatform</Manufacturer><Model>IPC</Model>"
                "<Owner></Owner><CivilCode>340200</CivilCode><Block></Block><Address></Address>"
                "<Parental>0</Parental><ParentID>" +
                parent +
                "</ParentID><SafetyWay>0</SafetyWay><RegisterWay>1</RegisterWay><CertNum></CertNum>"
                "<Certifiable>0</Certifiable><ErrorCode>0</ErrorCode><EndTime></EndTime>"
                "<Secrecy>0</Secrecy><IPAddress>127.0.0.1</IPAddress><Port>0</Port>"
                "<Password></Password><Info><CameraType>1</CameraType></Info><Status>" +
                std::string(i % 2 == 0 ? "ON" : "OFF") +
                "</Status><Longitude></Longitude><Latitude></Latitude>"
                "<CameraDescription></CameraDescription><EmergencyState>-1</EmergencyState>"
                "<NeedEmergency>1</NeedEmergency><StreamType>0</StreamType>"
                "<BeofflineHide>0</BeofflineHide></Item>";
    }
    text += "</DeviceList></Response>";
    return text;
}

// The numbers start at 1001, so index 0 gives 34020000001320001001. The 132 in the prefix keeps
// these identifiers apart from those of CameraId.
std::string CatalogueGenerator::FullRightCameraId(int index) {
    char text[32];
    std::snprintf(text, sizeof(text), "3402000000132%07d", 1000 + index + 1);
    return text;
}

std::string CatalogueGenerator::FullRightCameraItems(int count) {
    std::string items;
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof(name), u8"监控点%02d", i + 1);
        items += "<Item><DeviceID>" + FullRightCameraId(i) + "</DeviceID><Name>" + name +
                 "</Name><Manufacturer>TestPlatform</Manufacturer><Model>PTZ-S5</Model>"
                 "<Owner></Owner><CivilCode>340200</CivilCode><Block></Block><Address></Address>"
                 "<Parental>0</Parental><ParentID>" +
                 std::string(kFullRightDepartment) +
                 "</ParentID><SafetyWay>0</SafetyWay><RegisterWay>1</RegisterWay><CertNum></CertNum>"
                 "<Certifiable>0</Certifiable><ErrorCode>0</ErrorCode><EndTime></EndTime>"
                 "<Secrecy>0</Secrecy><IPAddress>127.0.0.1</IPAddress><Port>0</Port>"
                 "<Password></Password><Info><CameraType>1</CameraType></Info><Status>ON</Status>"
                 "<Longitude></Longitude><Latitude></Latitude>"
                 "<CameraDescription></CameraDescription><EmergencyState>-1</EmergencyState>"
                 "<NeedEmergency>0</NeedEmergency><StreamType>0</StreamType>"
                 "<BeofflineHide>0</BeofflineHide></Item>";
    }
    return items;
}

std::string CatalogueGenerator::FullRightDepartmentItem() {
    return std::string("<Item><DeviceID>") + kFullRightDepartment + u8"</DeviceID><Name>监控中心</Name>"
           "<CivilCode>340200</CivilCode><Parental>1</Parental><ParentID>" + kTopDepartment +
           "</ParentID><SafetyWay>0</SafetyWay><RegisterWay>1</RegisterWay>"
           "<Certifiable>0</Certifiable><ErrorCode>0</ErrorCode><Secrecy>0</Secrecy><Port>0</Port>"
           "<Status>ON</Status><CameraDescription></CameraDescription>"
           "<EmergencyState>-1</EmergencyState><NeedEmergency>1</NeedEmergency>"
           "<StreamType>0</StreamType><BeofflineHide>0</BeofflineHide></Item>";
}

std::string CatalogueGenerator::FullRightItems(const std::vector<std::string>& cameraIds) {
    std::string items;
    for (const std::string& id : cameraIds) {
        items += "<Item><RessourceID>" + id +
                 "</RessourceID><PurviewType>5</PurviewType><PurviewCode>111111</PurviewCode></Item>";
    }
    return items;
}

std::string CatalogueGenerator::RecentRecordItems(const std::string& cameraId,
                                                  const std::string& name, int days,
                                                  long long now) {
    std::string items;
    const time_t today = static_cast<time_t>(now);
    struct tm local {};
    localtime_r(&today, &local);
    // Runs from the oldest day to today, so items come out in time order; 3 days means offsets 2,
    // 1 and 0.
    for (int day = days - 1; day >= 0; --day) {
        struct tm midnight = local;
        // The day may drop to zero or below; mktime carries it into the month before, so 2 May
        // less 3 days becomes 29 April.
        midnight.tm_mday -= day;
        midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
        // The copied flag is today's. With -1 mktime works out whether summer time holds on that
        // date; otherwise midnight could come out an hour off.
        midnight.tm_isdst = -1;
        const time_t base = mktime(&midnight);
        for (int hour = 0; hour < 24; hour += 2) {
            const time_t from = base + hour * 3600;
            const time_t to = from + 1800;
            // At 09:10 the recording that ended at 08:30 is kept and the 10:00 one ends the loop.
            // One that ends exactly now is kept.
            if (to > today) break;
            char start[32], end[32];
            struct tm at {};
            localtime_r(&from, &at);
            std::strftime(start, sizeof(start), "%Y-%m-%d %H:%M:%S", &at);
            localtime_r(&to, &at);
            std::strftime(end, sizeof(end), "%Y-%m-%d %H:%M:%S", &at);
            items += "<Item><DeviceID>" + cameraId + "</DeviceID><Name>" + name +
                     "</Name><SearchTarget>0</SearchTarget><StartTime>" + start +
                     "</StartTime><EndTime>" + end +
                     "</EndTime><Secrecy>0</Secrecy><Type>4</Type><Size>1024000</Size></Item>";
        }
    }
    return items;
}

std::string CatalogueGenerator::Records(int count, const std::string& cameraId,
                                       const std::string& day) {
    count = std::min(count, 86400);  // a recording of at least one second each
    // CatalogueStore::BuildAnswer overwrites SN, SumNum and the list's Num attribute for each
    // answer, so zeros are enough here.
    std::string text =
        "<?xml version=\"1.0\" ?><Response><CmdType>RecordInfo</CmdType><SN>0</SN>"
        "<DeviceID>" +
        cameraId + "</DeviceID><Result>OK</Result><Num>0</Num><SumNum>0</SumNum><RecordList Num=\"0\">";
    // Whole seconds only, so the remainder stays uncovered at the end of the day: 1000 recordings
    // get 86 seconds each and the last ends at 23:53:19.
    const int span = count > 0 ? 86400 / count : 0;
    char times[64];
    for (int i = 0; i < count && span > 0; ++i) {
        // Neighbours share their boundary second, but the last recording ends one second early:
        // with 24 of them it ends at 23:59:59 and not at 24:00:00.
        const int from = i * span, to = (i + 1) * span - (i + 1 == count ? 1 : 0);
        std::snprintf(times, sizeof(times), "%02d:%02d:%02d", from / 3600, from / 60 % 60,
                      from % 60);
        // Copied out here because the end time is printed into the same buffer next.
        const std::string start = day + " " + times;
        std::snprintf(times, sizeof(times), "%02d:%02d:%02d", to / 3600, to / 60 % 60, to % 60);
        text += "<Item><DeviceID>" + cameraId + "</DeviceID><Name>" + cameraId +
                "</Name><SearchTarget>0</SearchTarget><StartTime>" + start +
                "</StartTime><EndTime>" + day + " " + times +
                "</EndTime><Secrecy>0</Secrecy><Type>4</Type><Size>1024</Size></Item>";
    }
    text += "</RecordList></Response>";
    return text;
}

}  // namespace kvtest
