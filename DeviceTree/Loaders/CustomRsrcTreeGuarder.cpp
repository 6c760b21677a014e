/*
 * Builds a temporary object tree of custom groups and their cameras, and hands its roots to the
 * receiver in one call. Groups are linked first, through a map from id to object, and members are
 * then attached to the groups found in it. Later single records go through the base class, using
 * the receiver methods named in the constructor.
 */
#include "DeviceTree/Loaders/CustomRsrcTreeGuarder.h"

#include <memory>
#include <utility>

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
    // Holds plain pointers into owned, which keeps the objects alive.
    std::map<std::string, CKvCustomGrpObj*> groupObjects;
    std::vector<std::unique_ptr<CKvGroupCameraObj>> memberObjects;
    KvObjectList roots;
    // Placed in passes, so that a child listed before its parent finds it.
    OfferRecords(
        std::move(groups),
        [&](KvDOMAIN::CustomGroup& group) {
            // False means "not yet": if group 2 names parent 1 but comes first, it is refused,
            // then placed in a later pass once 1 is in the map. A group with a root parent id
            // needs no parent object and becomes a root.
            CKvCustomGrpObj* parent = nullptr;
            const auto found = groupObjects.find(group.ParentID);
            if (found != groupObjects.end())
                parent = found->second;
            else if (!IsRootParentId(group.ParentID))
                return false;
            auto object = std::make_unique<CKvCustomGrpObj>(group, parent);
            if (parent == nullptr) roots.push_back(object.get());
            groupObjects.emplace(group.GroupId, object.get());
            owned.push_back(std::move(object));
            return true;
        },
        true);
    for (const KvDOMAIN::Group_Camera& member : members) {
        const auto found = groupObjects.find(member.ParentID);
        KvDOMAIN::Camera camera;
        // A member is skipped when its group was not placed or its camera is unknown, as the
        // object needs both the group and the camera's name.
        if (found == groupObjects.end() || !business->GetCamera(member.CameraId, camera)) continue;
        memberObjects.push_back(
            std::make_unique<CKvGroupCameraObj>(member, camera.Name, found->second));
    }
    // The objects die when this function returns, so the receiver must take what it needs during
    // the call and keep no pointers.
    if (receiver != nullptr) receiver->OnCustomGroupsLoaded(roots);
}
