#pragma once
// The platform's resources as value records: cameras, departments, custom groups, templates,
// scenes, assets, privileges and the user identity. Every library declares them from this
// header, so field order and widths are binding. Plain copies are member-wise; every array
// is a terminated text, so a copy never runs past it.
#include <string>

namespace KvDOMAIN {

struct Camera {
    char DeviceID[21] = {};
    std::string Name;
    int CameraType = 0;
    int Extra1 = 0;
    int Extra2 = 0;
    std::string Model;
    std::string CameraSerialNumber;
    std::string Manufacturer;
    std::string Owner;
    std::string Block;
    std::string Address;
    double Longitude = 0.0;
    double Latitude = 0.0;
    char ParentGroupID[21] = {};
    char ExtraID[21] = {};
    int Extra3 = 0;
    std::string CameraDescription;
    bool Parental = false;
    char ParentID[21] = {};
    std::string CivilCode;
    int RegisterWay = -1;
    std::string IPAddress;
    int Port = 0;
    std::string Password;
    int Secrecy = 0;
    std::string CertNum;
    int Certifiable = 0;
    std::string EndTime;
    int Status = 0;  // 1 online
    int ErrorCode = 400;
    int SafetyWay = 0;
    std::string ExtraText;
    int Extra4 = 0;
    int Extra5 = 0;
    bool NeedEmergency = false;
    int EmergencyState = -1;  // -1 none
    int Extra6 = 0;
    bool BeofflineHide = false;
    int Extra7 = 0;
};

struct Department {
    char DeviceID[21] = {};
    std::string Name;
    char ParentID[21] = {};
    std::string Extra1;
    std::string Extra2;
    std::string Extra3;
    std::string Description;
};

struct CustomGroup {
    char GroupId[21] = {};
    char Name[37] = {};
    char ParentID[21] = {};
    char Description[129] = {};
};

// A camera inside a custom group.
struct Group_Camera {
    char CameraId[21] = {};
    char ParentID[21] = {};  // the group
    char Name[37] = {};
    char Description[129] = {};
};

struct GroupTemplet {
    char DeviceID[21] = {};
    char Name[37] = {};
    char Description[129] = {};
};

struct Scene {
    char SceneId[21] = {};
    int ViewMode = 0;
    char RemarkName[37] = {};
    char Description[129] = {};
};

// A camera inside a scene.
struct Scene_Camera {
    char SceneId[21] = {};
    char CameraId[21] = {};
    char RemarkName[129] = {};
    int ViewIndex = 0;
    char Description[129] = {};
};

struct AssetInfo {
    char AssetID[21] = {};
    char DeviceID[21] = {};  // the camera
    int AssetType = 0;
    char AssetMode[33] = {};
    char DepartmentId[21] = {};
    char AssetAdministratorID[21] = {};
    char InstalPlace[129] = {};
    std::string InstalTime;
    std::string PrincipalName;
    char PrincipalPhoneNum[33] = {};
    int Status = 0;
};

// The eight flag bytes of a privilege, each 0 or 1; which of them the platform uses depends
// on the privilege type.
struct PurviewCode {
    static constexpr int kFlagCount = 8;
    unsigned char Flags[kFlagCount] = {};
};

struct Purview {
    int PurviewType = 0;
    KvDOMAIN::PurviewCode PurviewCode;
    std::string RessourceID;
};

struct UserIDInfo {
    char UserID[21] = {};
    char PlatformID[21] = {};
};

// Equality compares every field, so that any change the platform makes reaches the caches.
bool operator==(const Camera& a, const Camera& b);
bool operator==(const Department& a, const Department& b);
bool operator==(const CustomGroup& a, const CustomGroup& b);
bool operator==(const Group_Camera& a, const Group_Camera& b);
bool operator==(const Scene& a, const Scene& b);
bool operator==(const Scene_Camera& a, const Scene_Camera& b);
bool operator==(const AssetInfo& a, const AssetInfo& b);

inline bool operator!=(const Camera& a, const Camera& b) { return !(a == b); }
inline bool operator!=(const Department& a, const Department& b) { return !(a == b); }
inline bool operator!=(const CustomGroup& a, const CustomGroup& b) { return !(a == b); }
inline bool operator!=(const Group_Camera& a, const Group_Camera& b) { return !(a == b); }
inline bool operator!=(const Scene& a, const Scene& b) { return !(a == b); }
inline bool operator!=(const Scene_Camera& a, const Scene_Camera& b) { return !(a == b); }
inline bool operator!=(const AssetInfo& a, const AssetInfo& b) { return !(a == b); }

}  // namespace KvDOMAIN
