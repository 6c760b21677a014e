/*
 * Checks that the resource records compare by their full content and copy as independent values. A
 * shared helper takes a sample record and a list of named one-field changes, applies each change
 * to a fresh copy and expects == and != to notice it. The per-record tests supply just the sample
 * and the list, so a field added to a record is covered once it is added to its list by hand.
 * Further camera tests cover leftover bytes in text buffers, copying, and a cache that replaces an
 * entry when the record differs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Common/Domain/ResourceRecords.h"

namespace {

using KvDOMAIN::Camera;

// The name is printed when a check fails and tells which field was ignored. std::function lets the
// lambdas, each of its own type, share one vector.
template <class Record>
using Change = std::pair<const char*, std::function<void(Record&)>>;

// A record changed in exactly one field must compare unequal to the original.
template <class Record>
void ExpectEveryFieldCounts(const Record& original, const std::vector<Change<Record>>& changes) {
    // Equality must hold for the record itself first; otherwise the inequality checks below would
    // also pass for a == that always returns false.
    ASSERT_TRUE(original == original);
    for (const auto& [field, change] : changes) {
        // A new copy per round keeps the changes apart, so an ignored field cannot hide behind an
        // earlier change.
        Record changed = original;
        EXPECT_TRUE(changed == original) << field;
        change(changed);
        // Both operators are checked, since != can be written separately from == and miss a field
        // that == compares.
        EXPECT_FALSE(changed == original) << field;
        EXPECT_TRUE(changed != original) << field;
    }
}

// The changes in the next test must differ from these values and from the defaults: Port goes from
// 8000 to 8001, Status from 1 to 0, and ErrorCode from its default 400 to 0. A change that sets
// the value already held fails in the helper.
Camera SampleCamera() {
    Camera c;
    CopyText(c.DeviceID, "34020000001310000001");
    c.Name = "大门";
    c.Owner = "owner";
    CopyText(c.ParentID, "34020000002160000001");
    c.IPAddress = "192.168.1.64";
    c.Port = 8000;
    c.Status = 1;
    return c;
}

TEST(CameraRecord, EveryFieldTakesPartInEquality) {
    ExpectEveryFieldCounts<Camera>(
        SampleCamera(),
        {
            {"DeviceID", [](Camera& c) { CopyText(c.DeviceID, "34020000001310000002"); }},
            {"Name", [](Camera& c) { c.Name = "后门"; }},
            {"CameraType", [](Camera& c) { c.CameraType = 3; }},
            {"Extra1", [](Camera& c) { c.Extra1 = 1; }},
            {"Extra2", [](Camera& c) { c.Extra2 = 1; }},
            {"Model", [](Camera& c) { c.Model = "m"; }},
            {"CameraSerialNumber", [](Camera& c) { c.CameraSerialNumber = "s"; }},
            {"Manufacturer", [](Camera& c) { c.Manufacturer = "x"; }},
            {"Owner", [](Camera& c) { c.Owner = "other"; }},
            {"Block", [](Camera& c) { c.Block = "b"; }},
            {"Address", [](Camera& c) { c.Address = "a"; }},
            {"Longitude", [](Camera& c) { c.Longitude = 116.4; }},
            {"Latitude", [](Camera& c) { c.Latitude = 39.9; }},
            {"ParentGroupID", [](Camera& c) { CopyText(c.ParentGroupID, "1"); }},
            {"ExtraID", [](Camera& c) { CopyText(c.ExtraID, "1"); }},
            {"Extra3", [](Camera& c) { c.Extra3 = 1; }},
            {"CameraDescription", [](Camera& c) { c.CameraDescription = "d"; }},
            {"Parental", [](Camera& c) { c.Parental = true; }},
            {"ParentID", [](Camera& c) { CopyText(c.ParentID, "34020000002160000002"); }},
            {"CivilCode", [](Camera& c) { c.CivilCode = "3402"; }},
            {"RegisterWay", [](Camera& c) { c.RegisterWay = 1; }},
            {"IPAddress", [](Camera& c) { c.IPAddress = "192.168.1.65"; }},
            {"Port", [](Camera& c) { c.Port = 8001; }},
            {"Password", [](Camera& c) { c.Password = "p"; }},
            {"Secrecy", [](Camera& c) { c.Secrecy = 1; }},
            {"CertNum", [](Camera& c) { c.CertNum = "c"; }},
            {"Certifiable", [](Camera& c) { c.Certifiable = 1; }},
            {"EndTime", [](Camera& c) { c.EndTime = "2030"; }},
            {"Status", [](Camera& c) { c.Status = 0; }},
            {"ErrorCode", [](Camera& c) { c.ErrorCode = 0; }},
            {"SafetyWay", [](Camera& c) { c.SafetyWay = 1; }},
            {"ExtraText", [](Camera& c) { c.ExtraText = "e"; }},
            {"Extra4", [](Camera& c) { c.Extra4 = 1; }},
            {"Extra5", [](Camera& c) { c.Extra5 = 1; }},
            {"NeedEmergency", [](Camera& c) { c.NeedEmergency = true; }},
            {"EmergencyState", [](Camera& c) { c.EmergencyState = 0; }},
            {"Extra6", [](Camera& c) { c.Extra6 = 1; }},
            {"BeofflineHide", [](Camera& c) { c.BeofflineHide = true; }},
            {"Extra7", [](Camera& c) { c.Extra7 = 1; }},
        });
}

TEST(CameraRecord, BytesAfterTheTerminatorDoNotCount) {
    Camera a = SampleCamera();
    Camera b = a;
    // The id has 20 digits at indexes 0 to 19 and its terminator at 20. A terminator written at 19
    // leaves 19 digits in both records; index 20 then holds 'x' in b and '\0' in a. Comparing
    // whole buffers would find a difference, while comparing them as text stops at index 19.
    b.DeviceID[19] = '\0';
    b.DeviceID[20] = 'x';  // garbage behind the end of a shorter id
    a.DeviceID[19] = '\0';
    EXPECT_TRUE(a == b);
}

TEST(CameraRecord, CopiesAreIndependentAndSelfAssignmentKeepsTheRecord) {
    Camera original = SampleCamera();
    Camera copy(original);
    // Name is a string and DeviceID a fixed buffer, so both kinds of member are shown to be
    // separate in the copy.
    copy.Name = "changed";
    CopyText(copy.DeviceID, "x");
    EXPECT_EQ(original.Name, "大门");
    EXPECT_STREQ(original.DeviceID, "34020000001310000001");

    // The assignment goes through a reference to the same object: an operator= that cleared its
    // members before copying would lose them.
    Camera& self = original;
    original = self;
    EXPECT_TRUE(original == SampleCamera());
}

// The cache's merge rule: insert new ids, overwrite when the record differs.
TEST(CameraRecord, ARenamedCameraReplacesTheCachedOne) {
    std::map<std::string, Camera> cache;
    const Camera first = SampleCamera();
    cache[first.DeviceID] = first;

    Camera renamed = first;
    renamed.Name = "新名字";
    auto found = cache.find(renamed.DeviceID);
    ASSERT_NE(found, cache.end());
    // The overwrite depends on != seeing the name: both cameras have the same id, so an equality
    // that compared ids alone would leave the old name in the cache.
    if (found->second != renamed) found->second = renamed;
    EXPECT_EQ(cache.at(first.DeviceID).Name, "新名字");
}

// The sample sets just DeviceID and Name, so their changes use other values, while the remaining
// fields go from their defaults to "1".
TEST(DepartmentRecord, EveryFieldTakesPartInEquality) {
    KvDOMAIN::Department d;
    CopyText(d.DeviceID, "34020000002160000001");
    d.Name = "总部";
    using D = KvDOMAIN::Department;
    ExpectEveryFieldCounts<D>(d, {
                                     {"DeviceID", [](D& r) { CopyText(r.DeviceID, "2"); }},
                                     {"Name", [](D& r) { r.Name = "分部"; }},
                                     {"ParentID", [](D& r) { CopyText(r.ParentID, "1"); }},
                                     {"Extra1", [](D& r) { r.Extra1 = "1"; }},
                                     {"Extra2", [](D& r) { r.Extra2 = "1"; }},
                                     {"Extra3", [](D& r) { r.Extra3 = "1"; }},
                                     {"Description", [](D& r) { r.Description = "1"; }},
                                 });
}

// Default records serve as samples, so each changed value has to differ from the default: were
// ViewMode to start at 4, its change would do nothing and the helper would report it.
TEST(GroupAndSceneRecords, EveryFieldTakesPartInEquality) {
    using G = KvDOMAIN::CustomGroup;
    ExpectEveryFieldCounts<G>(G(), {
                                       {"GroupId", [](G& r) { CopyText(r.GroupId, "1"); }},
                                       {"Name", [](G& r) { CopyText(r.Name, "1"); }},
                                       {"ParentID", [](G& r) { CopyText(r.ParentID, "1"); }},
                                       {"Description", [](G& r) { CopyText(r.Description, "1"); }},
                                   });
    using GC = KvDOMAIN::Group_Camera;
    ExpectEveryFieldCounts<GC>(GC(),
                               {
                                   {"CameraId", [](GC& r) { CopyText(r.CameraId, "1"); }},
                                   {"ParentID", [](GC& r) { CopyText(r.ParentID, "1"); }},
                                   {"Name", [](GC& r) { CopyText(r.Name, "1"); }},
                                   {"Description", [](GC& r) { CopyText(r.Description, "1"); }},
                               });
    using S = KvDOMAIN::Scene;
    ExpectEveryFieldCounts<S>(S(), {
                                       {"SceneId", [](S& r) { CopyText(r.SceneId, "1"); }},
                                       {"ViewMode", [](S& r) { r.ViewMode = 4; }},
                                       {"RemarkName", [](S& r) { CopyText(r.RemarkName, "1"); }},
                                       {"Description", [](S& r) { CopyText(r.Description, "1"); }},
                                   });
    using SC = KvDOMAIN::Scene_Camera;
    ExpectEveryFieldCounts<SC>(SC(),
                               {
                                   {"SceneId", [](SC& r) { CopyText(r.SceneId, "1"); }},
                                   {"CameraId", [](SC& r) { CopyText(r.CameraId, "1"); }},
                                   {"RemarkName", [](SC& r) { CopyText(r.RemarkName, "1"); }},
                                   {"ViewIndex", [](SC& r) { r.ViewIndex = 1; }},
                                   {"Description", [](SC& r) { CopyText(r.Description, "1"); }},
                               });
}

// Fixed buffers go through CopyText because arrays cannot be assigned; InstalTime and
// PrincipalName take their text directly.
TEST(AssetRecord, EveryFieldTakesPartInEquality) {
    using A = KvDOMAIN::AssetInfo;
    ExpectEveryFieldCounts<A>(
        A(), {
                 {"AssetID", [](A& r) { CopyText(r.AssetID, "1"); }},
                 {"DeviceID", [](A& r) { CopyText(r.DeviceID, "1"); }},
                 {"AssetType", [](A& r) { r.AssetType = 1; }},
                 {"AssetMode", [](A& r) { CopyText(r.AssetMode, "1"); }},
                 {"DepartmentId", [](A& r) { CopyText(r.DepartmentId, "1"); }},
                 {"AssetAdministratorID", [](A& r) { CopyText(r.AssetAdministratorID, "1"); }},
                 {"InstalPlace", [](A& r) { CopyText(r.InstalPlace, "1"); }},
                 {"InstalTime", [](A& r) { r.InstalTime = "1"; }},
                 {"PrincipalName", [](A& r) { r.PrincipalName = "1"; }},
                 {"PrincipalPhoneNum", [](A& r) { CopyText(r.PrincipalPhoneNum, "1"); }},
                 {"Status", [](A& r) { r.Status = 1; }},
             });
}

}  // namespace
