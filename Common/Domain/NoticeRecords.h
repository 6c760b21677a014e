#pragma once
// Alarm and trigger notices, device take-overs and on/off states, the re-login notice, and
// the addresses and states of the platform's services.
#include <string>
#include <vector>

namespace KvDOMAIN {

struct VodAlarmInfo {
    char DeviceID[21] = {};
    int DeviceType = 0;
    int AlarmType = 0;
    std::string AlarmTime;
    int AlarmInChannel = 0;
    int AlarmOutChannel = 0;
    int AlarmHDMask = 0;
    std::string ExtraText;  // the alarm notice does not carry it
};

// An alarm passed to the client.
struct ClientTriggerInfo {
    char DeviceID[21] = {};
    int DeviceType = 0;  // 131 and 132 are cameras
    int AlarmType = 0;
    std::string Time;
    std::string DeviceName;
    std::vector<std::string> CameraList;  // the cameras linked to the alarm
};

// A notice that recording was triggered.
struct RecordTriggerInfo {
    char DeviceID[21] = {};
    int DeviceType = 0;
    int AlarmType = 0;
    std::string SecondDeviceID;  // carried by a second DeviceID element
    std::string Time;
};

// Another user took over a device's stream.
struct GrabDeviceInfo {
    int GrabType = 0;
    std::string BeGrabDeviceID;
    int BeGrabUserSessionID = -1;
    std::string DeviceID;
    int UserSessionID = -1;
    std::string UserName;
    std::string IP;
};

struct DeviceOnOffStatus {
    char DeviceID[21] = {};
    int Type = 0;
    bool Online = false;
};

// The same user logged in elsewhere: that login's address and port.
struct ClientUserReLoginInfo {
    std::string IP;
    int Port = 0;
};

// A platform service's address.
struct ServiceImplInfo {
    int ServiceImplType = 0;
    char ServiceID[21] = {};
    std::string ServiceName;
    std::string IP;
    int Port = 0;
    int Status = 0;  // 1 available
};

// The web service's address.
struct WebServiceImplInfo {
    char DeviceID[21] = {};
    std::string ServiceName;
    std::string IPAddress;
    int Port = 0;
    std::string WebServiceRoot;
    std::string WebEleMapPath;
};

// A service's state.
struct ServiceImplStatusInfo {
    char ServiceID[21] = {};
    int ServiceStatus = 0;
    int ServiceType = -1;  // -1 names no type
};

}  // namespace KvDOMAIN
