#include "DeviceTree/Loaders/CustomRsrcTreeGuarder.h"

#include <memory>

CCustomRsrcTreeGuarder::CCustomRsrcTreeGuarder()
    : CMemberTreeGuarder(
          "CCustomRsrcTreeGuarder exit!",
          {&IDeviceCustomGroup::OnCustomGroupAdded, &IDeviceCustomGroup::OnCustomGroupChanged,
           &IDeviceCustomGroup::OnGroupCameraAdded, &IDeviceCustomGroup::OnGroupCameraChanged,
           true}) {}

CCustomRsrcTreeGuarder::~CCustomRsrcTreeGuarder() { Stop(); }

void CCustomRsrcTreeGuarder::FullLoad() {
    std::vector<KvDOMAIN::CustomGroup> groups;
    std::vector<KvDOMAIN::Group_Camera> members;
    business->GetCustomGroupRsrc(groups, members);

    // Owned in creation order; a repeated group id keeps its first object.
    std::vector<std::unique_ptr<CKvCustomGrpObj>> owned;
    std::map<std::string, CKvCustomGrpObj*> groupObjects;
    std::vector<std::unique_ptr<CKvGroupCameraObj>> memberObjects;
    KvObjectList roots;
    bool placed = true;
    while (!groups.empty() && placed) {
        placed = false;
        for (auto it = groups.begin(); it != groups.end();) {
            CKvCustomGrpObj* parent = nullptr;
            const auto found = groupObjects.find(it->ParentID);
            if (found != groupObjects.end()) {
                parent = found->second;
            } else if (!IsRootParentId(it->ParentID)) {
                ++it;
                continue;
            }
            auto object = std::make_unique<CKvCustomGrpObj>(*it, parent);
            if (parent == nullptr) roots.push_back(object.get());
            groupObjects.emplace(it->GroupId, object.get());
            owned.push_back(std::move(object));
            it = groups.erase(it);
            placed = true;
        }
    }
    for (const KvDOMAIN::Group_Camera& member : members) {
        const auto found = groupObjects.find(member.ParentID);
        KvDOMAIN::Camera camera;
        if (found == groupObjects.end() || !business->GetCamera(member.CameraId, camera)) continue;
        memberObjects.push_back(
            std::make_unique<CKvGroupCameraObj>(member, camera.Name, found->second));
    }
    if (receiver != nullptr) receiver->OnCustomGroupsLoaded(roots);
}
