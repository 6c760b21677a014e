/*
 * Decides whether two resource records are equal by turning each into a tuple and comparing the
 * tuples. The overload of Fields that matches the record type builds the tuple: numbers by value,
 * strings by reference, char arrays through TextOf. Tuple comparison goes from the left and stops
 * at the first difference. The overloads stand above the operators because an auto return type
 * must be deduced before use.
 */
#include "Common/Domain/ResourceRecords.h"

#include <functional>
#include <tuple>

#include "Common/Domain/CopyText.h"

namespace KvDOMAIN {
namespace {

// Each record's fields in declaration order, arrays as their texts.
auto Fields(const Camera& c) {
    // A member missing here would let two differing cameras compare equal, so a new field of
    // Camera must be added too. Status counts like the rest: the same camera at 0 and at 1 is
    // unequal. Longitude and Latitude compare exactly, without tolerance.
    return std::make_tuple(
        TextOf(c.DeviceID), std::cref(c.Name), c.CameraType, c.Extra1, c.Extra2, std::cref(c.Model),
        std::cref(c.CameraSerialNumber), std::cref(c.Manufacturer), std::cref(c.Owner),
        std::cref(c.Block), std::cref(c.Address), c.Longitude, c.Latitude, TextOf(c.ParentGroupID),
        TextOf(c.ExtraID), c.Extra3, std::cref(c.CameraDescription), c.Parental, TextOf(c.ParentID),
        std::cref(c.CivilCode), c.RegisterWay, std::cref(c.IPAddress), c.Port,
        std::cref(c.Password), c.Secrecy, std::cref(c.CertNum), c.Certifiable, std::cref(c.EndTime),
        c.Status, c.ErrorCode, c.SafetyWay, std::cref(c.ExtraText), c.Extra4, c.Extra5,
        c.NeedEmergency, c.EmergencyState, c.Extra6, c.BeofflineHide, c.Extra7);
}

auto Fields(const Department& d) {
    // std::make_tuple turns std::cref into a plain reference, so the tuple must not outlive the
    // record.
    return std::make_tuple(TextOf(d.DeviceID), std::cref(d.Name), TextOf(d.ParentID),
                           std::cref(d.Extra1), std::cref(d.Extra2), std::cref(d.Extra3),
                           std::cref(d.Description));
}

auto Fields(const CustomGroup& g) {
    // Only the text up to the terminator counts, so leftover bytes behind it make no two groups
    // differ.
    return std::make_tuple(TextOf(g.GroupId), TextOf(g.Name), TextOf(g.ParentID),
                           TextOf(g.Description));
}

auto Fields(const Group_Camera& g) {
    return std::make_tuple(TextOf(g.CameraId), TextOf(g.ParentID), TextOf(g.Name),
                           TextOf(g.Description));
}

auto Fields(const Scene& s) {
    return std::make_tuple(TextOf(s.SceneId), s.ViewMode, TextOf(s.RemarkName),
                           TextOf(s.Description));
}

auto Fields(const Scene_Camera& s) {
    return std::make_tuple(TextOf(s.SceneId), TextOf(s.CameraId), TextOf(s.RemarkName), s.ViewIndex,
                           TextOf(s.Description));
}

auto Fields(const AssetInfo& a) {
    return std::make_tuple(TextOf(a.AssetID), TextOf(a.DeviceID), a.AssetType, TextOf(a.AssetMode),
                           TextOf(a.DepartmentId), TextOf(a.AssetAdministratorID),
                           TextOf(a.InstalPlace), std::cref(a.InstalTime),
                           std::cref(a.PrincipalName), TextOf(a.PrincipalPhoneNum), a.Status);
}

}  // namespace

bool operator==(const Camera& a, const Camera& b) { return Fields(a) == Fields(b); }
bool operator==(const Department& a, const Department& b) { return Fields(a) == Fields(b); }
bool operator==(const CustomGroup& a, const CustomGroup& b) { return Fields(a) == Fields(b); }
bool operator==(const Group_Camera& a, const Group_Camera& b) { return Fields(a) == Fields(b); }
bool operator==(const Scene& a, const Scene& b) { return Fields(a) == Fields(b); }
bool operator==(const Scene_Camera& a, const Scene_Camera& b) { return Fields(a) == Fields(b); }
bool operator==(const AssetInfo& a, const AssetInfo& b) { return Fields(a) == Fields(b); }

}  // namespace KvDOMAIN
