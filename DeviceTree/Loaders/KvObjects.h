#pragma once
// The objects a loader builds for one full load and hands to its receiver: departments with
// their cameras, custom groups with their members, scenes with theirs. The loader owns and
// destroys every one of them once the hand-over returns; a receiver copies what it keeps.
#include <list>
#include <string>

#include "Common/Domain/ResourceRecords.h"

namespace KvObjectType {
constexpr int kDepartment = 0;
constexpr int kCamera = 1;
constexpr int kCustomGroup = 2;
constexpr int kGroupCamera = 3;
constexpr int kScene = 4;
constexpr int kSceneCamera = 5;
}  // namespace KvObjectType

// Deleted through the concrete class only.
class CKvObject {
public:
    CKvObject() = default;
    CKvObject(const CKvObject&) = delete;
    CKvObject& operator=(const CKvObject&) = delete;

    virtual int GetType() const = 0;
    virtual const std::string& GetName() const = 0;

protected:
    ~CKvObject() = default;
};

// A parent object's children, in creation order; not owned.
using KvObjectList = std::list<CKvObject*>;

class CKvGroupObj final : public CKvObject {
public:
    CKvGroupObj(const KvDOMAIN::Department& department, CKvGroupObj* parent);
    int GetType() const override { return KvObjectType::kDepartment; }
    const std::string& GetName() const override { return department.Name; }

    KvObjectList children;
    KvDOMAIN::Department department;
    CKvGroupObj* parent;
};

class CKvCameraObj final : public CKvObject {
public:
    CKvCameraObj(const KvDOMAIN::Camera& camera, CKvGroupObj* parent);
    int GetType() const override { return KvObjectType::kCamera; }
    const std::string& GetName() const override { return camera.Name; }

    KvDOMAIN::Camera camera;
    CKvGroupObj* parent;
};

class CKvCustomGrpObj final : public CKvObject {
public:
    CKvCustomGrpObj(const KvDOMAIN::CustomGroup& group, CKvCustomGrpObj* parent);
    int GetType() const override { return KvObjectType::kCustomGroup; }
    const std::string& GetName() const override { return name; }

    KvDOMAIN::CustomGroup group;
    CKvCustomGrpObj* parent;
    KvObjectList children;
    std::string name;
};

class CKvGroupCameraObj final : public CKvObject {
public:
    // name: the camera's name from the camera cache, not the member record's.
    CKvGroupCameraObj(const KvDOMAIN::Group_Camera& member, const std::string& name,
                      CKvCustomGrpObj* parent);
    int GetType() const override { return KvObjectType::kGroupCamera; }
    const std::string& GetName() const override { return name; }

    KvDOMAIN::Group_Camera member;
    std::string name;
    CKvCustomGrpObj* parent;
};

// Every scene is a root.
class CKvSceneObj final : public CKvObject {
public:
    explicit CKvSceneObj(const KvDOMAIN::Scene& scene);
    int GetType() const override { return KvObjectType::kScene; }
    const std::string& GetName() const override { return name; }

    KvDOMAIN::Scene scene;
    KvObjectList children;
    std::string name;
};

class CKvSceneCameraObj final : public CKvObject {
public:
    CKvSceneCameraObj(const KvDOMAIN::Scene_Camera& member, const std::string& name,
                      CKvSceneObj* parent);
    int GetType() const override { return KvObjectType::kSceneCamera; }
    const std::string& GetName() const override { return name; }

    KvDOMAIN::Scene_Camera member;
    CKvSceneObj* parent;
    std::string name;
};

// The receivers' order: by type, then by name as bytes; stable, so equal objects keep their
// creation order.
bool KvObjectLess(const CKvObject* a, const CKvObject* b);
void SortKvObjects(KvObjectList& objects);

// True when the department holds, at any depth, a camera that is shown: one not flagged
// hide-when-offline, or online.
bool HasShowableCamera(const CKvGroupObj& group);

// A camera or department reference that names no parent: "" and "0".
bool IsRootParentId(const char* id);
