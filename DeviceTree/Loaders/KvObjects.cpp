/*
 * Links the objects of a full load into trees, orders them and tests what they hold. A constructor
 * given a parent appends the new object to that parent's children, so a loader has to create
 * parents first and collect the roots itself. The children lists hold plain pointers that nothing
 * here removes, so the objects of one load must go together, with no list walked afterwards.
 */
#include "DeviceTree/Loaders/KvObjects.h"

#include <cstring>

#include "DeviceTree/Nodes/KvGroupNode.h"

CKvGroupObj::CKvGroupObj(const KvDOMAIN::Department& record, CKvGroupObj* parentObj)
    : department(record), parent(parentObj) {
    if (parent != nullptr) parent->children.push_back(this);
}

CKvCameraObj::CKvCameraObj(const KvDOMAIN::Camera& record, CKvGroupObj* parentObj)
    : camera(record), parent(parentObj) {
    if (parent != nullptr) parent->children.push_back(this);
}

CKvCustomGrpObj::CKvCustomGrpObj(const KvDOMAIN::CustomGroup& record, CKvCustomGrpObj* parentObj)
    : group(record), parent(parentObj), name(record.Name) {
    if (parent != nullptr) parent->children.push_back(this);
}

CKvGroupCameraObj::CKvGroupCameraObj(const KvDOMAIN::Group_Camera& record,
                                     const std::string& cameraName, CKvCustomGrpObj* parentObj)
    : member(record), name(cameraName), parent(parentObj) {
    if (parent != nullptr) parent->children.push_back(this);
}

CKvSceneObj::CKvSceneObj(const KvDOMAIN::Scene& record) : scene(record), name(record.RemarkName) {}

CKvSceneCameraObj::CKvSceneCameraObj(const KvDOMAIN::Scene_Camera& record,
                                     const std::string& cameraName, CKvSceneObj* parentObj)
    : member(record), parent(parentObj), name(cameraName) {
    if (parent != nullptr) parent->children.push_back(this);
}

// Types compare by number, so departments (0) come before cameras (1) whatever their names.
bool KvObjectLess(const CKvObject* a, const CKvObject* b) {
    if (a->GetType() != b->GetType()) return a->GetType() < b->GetType();
    return KvNameLess(a->GetName(), b->GetName());
}

void SortKvObjects(KvObjectList& objects) { objects.sort(KvObjectLess); }

// A camera flagged BeofflineHide with Status 0 does not count, so a department holding just that
// one gives false, as does an empty one. The first showable camera ends the search.
bool HasShowableCamera(const CKvGroupObj& group) {
    for (const CKvObject* child : group.children) {
        if (child->GetType() == KvObjectType::kCamera) {
            const auto* camera = static_cast<const CKvCameraObj*>(child);
            if (!camera->camera.BeofflineHide || camera->camera.Status == 1) return true;
        } else if (child->GetType() == KvObjectType::kDepartment &&
                   HasShowableCamera(*static_cast<const CKvGroupObj*>(child))) {
            return true;
        }
    }
    return false;
}

bool IsRootParentId(const char* id) {
    // The null test has to come first, because strcmp must not be given a null pointer.
    return id == nullptr || id[0] == '\0' || std::strcmp(id, "0") == 0;
}
