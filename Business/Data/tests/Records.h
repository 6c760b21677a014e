/*
 * Builds one record per call from the few fields that tests vary and leaves the others as the
 * record type sets them up. Tests that repeat an answer rely on two calls with the same arguments
 * giving equal records, and change one optional argument to get a changed record under the same
 * id.
 */
#pragma once
// Small builders of the cached records: an id and one field that tests change.
#include <string>

#include "Common/Domain/CopyText.h"
#include "Common/Domain/RecordingRecords.h"
#include "Common/Domain/ResourceRecords.h"
#include "Common/Domain/WallRecords.h"

namespace records {

// Camera, Department and Scene share their names with record types, so a test that also opens
// KvDOMAIN has to qualify them.
inline KvDOMAIN::Camera Camera(const char* id, const char* name = "", int status = 0) {
    KvDOMAIN::Camera c;
    CopyText(c.DeviceID, id);
    c.Name = name;
    c.Status = status;
    return c;
}

inline KvDOMAIN::Department Department(const char* id, const char* name = "") {
    KvDOMAIN::Department d;
    CopyText(d.DeviceID, id);
    d.Name = name;
    return d;
}

// DeviceID takes the id of the camera that the asset belongs to, not an id of the asset.
inline KvDOMAIN::AssetInfo Asset(const char* assetId, const char* cameraId) {
    KvDOMAIN::AssetInfo a;
    CopyText(a.AssetID, assetId);
    CopyText(a.DeviceID, cameraId);
    return a;
}

inline KvDOMAIN::Scene Scene(const char* id, const char* remark = "", const char* text = "") {
    KvDOMAIN::Scene s;
    CopyText(s.SceneId, id);
    CopyText(s.RemarkName, remark);
    CopyText(s.Description, text);
    return s;
}

// Scene and camera together identify a member; the remark is what a test alters to make the same
// member differ.
inline KvDOMAIN::Scene_Camera SceneMember(const char* scene, const char* camera,
                                          const char* remark = "") {
    KvDOMAIN::Scene_Camera m;
    CopyText(m.SceneId, scene);
    CopyText(m.CameraId, camera);
    CopyText(m.RemarkName, remark);
    return m;
}

inline KvDOMAIN::CustomGroup Group(const char* id, const char* name = "", const char* text = "") {
    KvDOMAIN::CustomGroup g;
    CopyText(g.GroupId, id);
    CopyText(g.Name, name);
    CopyText(g.Description, text);
    return g;
}

// The group id goes into ParentID, where a scene member uses SceneId.
inline KvDOMAIN::Group_Camera GroupMember(const char* group, const char* camera,
                                          const char* name = "") {
    KvDOMAIN::Group_Camera m;
    CopyText(m.ParentID, group);
    CopyText(m.CameraId, camera);
    CopyText(m.Name, name);
    return m;
}

inline KvDOMAIN::MonitorWall Wall(const char* id, const char* name = "") {
    KvDOMAIN::MonitorWall w;
    CopyText(w.MonitorWallID, id);
    w.MonitorWallName = name;
    return w;
}

inline KvDOMAIN::DecOutChann Channel(const char* id, const char* name = "") {
    KvDOMAIN::DecOutChann c;
    CopyText(c.DecOutChannID, id);
    c.Name = name;
    return c;
}

// The nested output list stays empty; tests that need one fill it in afterwards.
inline KvDOMAIN::DecStrategy Strategy(const char* id, const char* name = "") {
    KvDOMAIN::DecStrategy s;
    CopyText(s.DecStrategyID, id);
    CopyText(s.Name, name);
    return s;
}

inline KvDOMAIN::RecordPolicy Policy(const char* id, int value = 0) {
    KvDOMAIN::RecordPolicy p;
    CopyText(p.RecordPolicyID, id);
    p.Value1 = value;
    return p;
}

// An id of 20 digits from a number, as the platform's ids look.
inline std::string Id(int n) {
    // Pads with zeros on the left: 7 becomes nineteen zeros and a 7, so ids sort as text in the
    // order of their numbers. An int has far fewer than 20 digits, so the subtraction cannot wrap.
    std::string digits = std::to_string(n);
    return std::string(20 - digits.size(), '0') + digits;
}

}  // namespace records
