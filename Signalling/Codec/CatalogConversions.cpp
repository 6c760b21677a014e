/*
 * Copies fields between domain records and catalog entries, with one shared template for both
 * camera directions and a short explicit list for departments. The functions assign only the
 * fields they name and reset nothing else, so the target's earlier values show through in the
 * rest.
 */
#include "Signalling/Codec/CatalogConversions.h"

#include "Common/Domain/CopyText.h"

namespace {

// The fields that carry the same meaning under the same name on both sides.
template <typename From, typename To>
void CopySharedCameraFields(const From& from, To& to) {
    // From and To swap roles between the two camera functions, so a field belongs here only if
    // both types have it under the same name.
    CopyText(to.DeviceID, from.DeviceID);
    to.Name = from.Name;
    to.CameraType = from.CameraType;
    to.Extra1 = from.Extra1;
    to.Extra2 = from.Extra2;
    to.Model = from.Model;
    to.CameraSerialNumber = from.CameraSerialNumber;
    to.Manufacturer = from.Manufacturer;
    to.Owner = from.Owner;
    to.Block = from.Block;
    to.Address = from.Address;
    to.Longitude = from.Longitude;
    to.Latitude = from.Latitude;
    CopyText(to.ExtraID, from.ExtraID);
    to.CameraDescription = from.CameraDescription;
    to.Parental = from.Parental;
    CopyText(to.ParentID, from.ParentID);
    to.CivilCode = from.CivilCode;
    to.RegisterWay = from.RegisterWay;
    to.IPAddress = from.IPAddress;
    to.Port = from.Port;
    to.Password = from.Password;
    to.Secrecy = from.Secrecy;
    to.CertNum = from.CertNum;
    to.Certifiable = from.Certifiable;
    to.EndTime = from.EndTime;
    to.Status = from.Status;
    to.ErrorCode = from.ErrorCode;
    to.SafetyWay = from.SafetyWay;
    to.EmergencyState = from.EmergencyState;
    to.NeedEmergency = from.NeedEmergency;
    to.BeofflineHide = from.BeofflineHide;
}

}  // namespace

void CameraToCatalogItem(KvDOMAIN::Camera camera, CatalogItem& item) {
    CopySharedCameraFields(camera, item);
    CopyText(item.ParentGroupID, camera.ParentGroupID);
    // CatalogItemToCamera does not copy this flag back or test it.
    item.IsCamera = true;
}

// IsCamera is left alone, so the entry should be a fresh one: a reused camera entry would still be
// marked as a camera.
void DepartmentToCatalogItem(KvDOMAIN::Department department, CatalogItem& item) {
    CopyText(item.DeviceID, department.DeviceID);
    item.Name = department.Name;
    CopyText(item.ParentID, department.ParentID);
    item.CameraDescription = department.Description;
}

void CatalogItemToCamera(const CatalogItem& item, KvDOMAIN::Camera& camera) {
    CopySharedCameraFields(item, camera);
    // The group does not survive a round trip: a camera with ParentGroupID G and ParentID P comes
    // back with P in both.
    CopyText(camera.ParentGroupID, item.ParentID);
    // Kept out of the shared fields because it is copied in this direction only.
    camera.Extra3 = item.Extra3;
}

void CatalogItemToDepartment(const CatalogItem& item, KvDOMAIN::Department& department) {
    CopyText(department.DeviceID, item.DeviceID);
    department.Name = item.Name;
    CopyText(department.ParentID, item.ParentID);
    department.Description = item.CameraDescription;
}
