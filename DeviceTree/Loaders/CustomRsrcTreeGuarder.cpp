#include "DeviceTree/Loaders/CustomRsrcTreeGuarder.h"

#include <memory>


CCustomRsrcTreeGuarder::CCustomRsrcTreeGuarder()
    : CLoaderThread("CCustomRsrcTreeGuarder exit!", true) {}

CCustomRsrcTreeGuarder::~CCustomRsrcTreeGuarder() { Stop(); }

int CCustomRsrcTreeGuarder::StartLoad() {
    Request(LoaderRequest::kFullLoad);
    return 0;
}

void CCustomRsrcTreeGuarder::QueueCustomGroupAdd(KvDOMAIN::CustomGroup& group) {
    addedGroups_.Add(group);
    Request(LoaderRequest::kFirstAdded);
}

void CCustomRsrcTreeGuarder::QueueCustomGroupChange(KvDOMAIN::CustomGroup& group) {
    changedGroups_.Add(group);
    Request(LoaderRequest::kFirstChanged);
}

void CCustomRsrcTreeGuarder::QueueGroupCameraAdd(KvDOMAIN::Group_Camera& member) {
    addedMembers_.Add(member);
    Request(LoaderRequest::kSecondAdded);
}

void CCustomRsrcTreeGuarder::QueueGroupCameraChange(KvDOMAIN::Group_Camera& member) {
    changedMembers_.Add(member);
    Request(LoaderRequest::kSecondChanged);
}

void CCustomRsrcTreeGuarder::Perform(int request) {
    if (request == LoaderRequest::kFullLoad) {
        FullLoad();
        return;
    }
    if (receiver == nullptr) return;
    IDeviceCustomGroup& to = *receiver;
    switch (request) {
        case LoaderRequest::kFirstAdded:
            // A child queued before its parent is placed in a later pass of the same request.
            OfferQueue(addedGroups_, [&to](KvDOMAIN::CustomGroup& g) { return to.OnCustomGroupAdded(g); },
                       true);
            break;
        case LoaderRequest::kFirstChanged:
            OfferQueue(changedGroups_,
                       [&to](KvDOMAIN::CustomGroup& g) { return to.OnCustomGroupChanged(g); }, false);
            break;
        case LoaderRequest::kSecondAdded:
            OfferQueue(addedMembers_,
                       [&to](KvDOMAIN::Group_Camera& m) { return to.OnGroupCameraAdded(m); }, false);
            break;
        case LoaderRequest::kSecondChanged:
            OfferQueue(changedMembers_,
                       [&to](KvDOMAIN::Group_Camera& m) { return to.OnGroupCameraChanged(m); },
                       false);
            break;
        default:
            break;
    }
}

void CCustomRsrcTreeGuarder::FullLoad() {
    if (business == nullptr) return;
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
