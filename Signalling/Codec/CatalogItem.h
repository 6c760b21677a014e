#pragma once
// One entry of a camera or department catalog answer. Camera and department entries share
// the shape; they differ in the fields they fill and in the camera-only "Info" block.
#include <string>

struct CatalogItem {
    char DeviceID[21] = {};
    std::string Name;
    bool IsCamera = false;  // set only when made from a camera: writes the "Info" block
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
    char ParentGroupID[21] = {};  // carried through the conversions, never written
    char ExtraID[21] = {};
    int Extra3 = 0;
    std::string CameraDescription;
    bool Parental = false;
    char ParentID[21] = {};
    std::string CivilCode;
    int RegisterWay = 0;
    std::string IPAddress;
    int Port = 0;
    std::string Password;
    int Secrecy = 0;
    std::string CertNum;
    int Certifiable = 0;
    std::string EndTime;
    int Status = 0;
    int ErrorCode = 0;
    int SafetyWay = 0;
    int EmergencyState = -1;
    bool NeedEmergency = true;
    int StreamType = 0;
    bool BeofflineHide = false;
};
