#pragma once
// Records of the client's local state: settings, the auto-login data, saved preview windows,
// the download list, the operation log, stored PTZ presets, tracks, scans and tours, alarm
// type settings, the recording comparer's entry and a picture size.
#include <cstdint>
#include <string>

namespace KvDOMAIN {

// One setting of one user (table Cavel; user 0 holds the defaults).
struct Cavel {
    char ConfigKey[33] = {};
    char PrimaryValue[1025] = {};
    char SecondaryValue[1025] = {};
    char Description[129] = {};
};

// The auto-login data (table AutoLogin, one row). Password is plain text here; it rests
// sealed in the table (Common/Domain/PasswordSeal.h).
struct LoginInfo {
    char ServerIp[49] = {};
    int PortNum = 0;
    char UserName[41] = {};
    char Password[21] = {};
    char LocalIp[49] = {};
    int AVPort = 0;
    int Protocol = 0;  // 2 TCP, else RTP over UDP
    bool IsAutoLogin = false;
    bool ExtraFlag = false;  // copied with the record, never stored
};

// The saved state of one preview window (table ViewStatus).
struct ViewStatus {
    int WndNo = 0;
    char CameraId[21] = {};
    bool IsRecording = false;
};

// One entry of the download list (table DownloadInfo).
struct DownloadInfo {
    char CameraId[21] = {};
    int StartTime = 0;  // UTC seconds
    int EndTime = 0;
    int Target = 0;
    int RecordSize = 0;  // kilobytes
    char FilePath[261] = {};
    int Status = 0;
};

// One log entry as read back from log_info (without its operation value).
struct LocalLogInfo {
    char szPlatformId[21] = {};
    int nType = 0;
    std::string szDesc;
    std::string szNote;
    std::string szUserNo;
    std::string szUserName;
    int64_t nTime = 0;
    int nId = 0;
};

// One stored preset name (table CameraPreset).
struct CameraPreset {
    int iPresetIndex = 0;
    char cPresetName[33] = {};
    char cCameraId[21] = {};
};

struct CameraTrack {
    int iTrackIndex = 0;
    char cTrackName[33] = {};
    char cCameraId[21] = {};
};

struct CameraScan {
    int iScanIndex = 0;
    char cScanName[33] = {};
    char cCameraId[21] = {};
};

// One point of a preset tour (table CameraTour).
struct CameraTour {
    int iPresetIndex = 0;
    int iTourIndex = 0;  // the tour path
    char cCameraId[21] = {};
};

}  // namespace KvDOMAIN

// One operation-log entry written by the plug-ins and the main program (table log_info).
struct CLocalLogInfo {
    char szPlatformId[21] = {};
    int nType = 0;     // 1 user log, 2 system log
    int nLogType = 0;  // the operation value, 0 none
    std::string szDesc;
    std::string szNote;
    std::string szUserNo;
    std::string szUserName;
    int64_t nTime = 0;  // seconds
    int nId = 0;        // the row's number
};

// How one alarm type is shown and whether it is subscribed.
struct ALARM_TYPE_INFO {
    int nAlarmType = 0;
    bool bIsShowAlone = false;
    bool bIsSubscibed = false;
    std::string strPath;
};

// One entry of the recording comparer.
struct CComparerInfo {
    char CameraIndex[21] = {};
    char RecordStartTime[257] = {};
    char RecordEndTime[257] = {};
    char RecordSavePath[257] = {};
};

// A picture size in pixels.
struct Kv_VIDEO_RESOLUSTION {
    int Width = 0;
    int Height = 0;
};
