/*
 * Turns the cached departments and cameras into one linked tree for the receiver, and afterwards
 * carries single additions and changes to it. The Queue methods store a record and then make a
 * request; the loader's thread takes the request in Perform, empties the matching queue and passes
 * the batch on with no queue lock held. A full load bypasses the queues: it reads both caches,
 * links departments before cameras and hands over the roots.
 */
#include "DeviceTree/Loaders/RsrcTreeGuarder.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

// The objects of one full load; destroying it destroys them all.
struct DepartmentForest {
    // Keyed by id so that children can find their parent. The objects live behind unique_ptr, so
    // the plain pointers in roots and in the children lists stay valid while the maps grow.
    std::map<std::string, std::unique_ptr<CKvGroupObj>> departments;
    std::map<std::string, std::unique_ptr<CKvCameraObj>> cameras;
    KvObjectList roots;
};

// Places departments in passes, in id order: a department whose parent is placed (or that
// names no parent) is placed; the passes end when one places nothing. A cycle stays unplaced.
void LinkDepartments(const DepartmentMap& departments, DepartmentForest& forest) {
    using Entry = std::pair<std::string, KvDOMAIN::Department>;
    // Example: A is a root, B names C and C names A. The first pass places A, refuses B and places
    // C; the second places B. What is still refused at the end is dropped with the returned
    // vector.
    OfferRecords(
        std::vector<Entry>(departments.begin(), departments.end()),
        [&forest](Entry& entry) {
            const KvDOMAIN::Department& department = entry.second;
            CKvGroupObj* parent = nullptr;
            const auto found = forest.departments.find(department.ParentID);
            // The lookup comes before the root test, so a placed department whose own id is "0"
            // becomes the parent of later ones naming "0".
            if (found != forest.departments.end())
                parent = found->second.get();
            else if (!IsRootParentId(department.ParentID))
                return false;
            auto object = std::make_unique<CKvGroupObj>(department, parent);
            if (parent == nullptr) forest.roots.push_back(object.get());
            forest.departments[entry.first] = std::move(object);
            return true;
        },
        true);
}

void LinkCameras(const CameraMap& cameras, DepartmentForest& forest) {
    for (const auto& [id, camera] : cameras) {
        const auto found = forest.departments.find(camera.ParentGroupID);
        // A camera whose department was not placed is left out. There is no root case for cameras:
        // one naming "" or "0" is dropped too unless a department has that id.
        if (found == forest.departments.end()) continue;
        forest.cameras[id] = std::make_unique<CKvCameraObj>(camera, found->second.get());
    }
}

}  // namespace

CRsrcTreeGuarder::CRsrcTreeGuarder() : CLoaderThread(nullptr, true) {}

// Stops the run while the queues and this class's Perform still exist; the base destructor would
// be too late.
CRsrcTreeGuarder::~CRsrcTreeGuarder() { Stop(); }

int CRsrcTreeGuarder::StartLoad() {
    if (business == nullptr) return kErrNoBusiness;
    // The result of Request is ignored, so the 0 returned below says that the load was requested,
    // not that it ran.
    Request(LoaderRequest::kFullLoad);
    return 0;
}

void CRsrcTreeGuarder::QueueDepartmentAdd(KvDOMAIN::Department& department) {
    // The record goes in before the request, so the run that takes the request finds it. A second
    // add of the same id before the batch is taken is dropped.
    addedDepartments_.Add(department.DeviceID, department);
    Request(LoaderRequest::kFirstAdded);
}

void CRsrcTreeGuarder::QueueDepartmentChange(KvDOMAIN::Department& department) {
    // Unlike additions, repeated changes of one department are all kept, in arrival order.
    changedDepartments_.Add(department);
    Request(LoaderRequest::kFirstChanged);
}

void CRsrcTreeGuarder::QueueCameraAdd(KvDOMAIN::Camera& camera) {
    addedCameras_.Add(camera.DeviceID, camera);
    Request(LoaderRequest::kSecondAdded);
}

void CRsrcTreeGuarder::QueueCameraChange(KvDOMAIN::Camera& camera) {
    changedCameras_.Add(camera);
    Request(LoaderRequest::kSecondChanged);
}

void CRsrcTreeGuarder::Perform(int request) {
    // Without a receiver the request is used up, but the records stay queued for a later request
    // of the same kind.
    if (receiver == nullptr && request != LoaderRequest::kFullLoad) return;
    switch (request) {
        case LoaderRequest::kFullLoad:
            FullLoad();
            break;
        case LoaderRequest::kFirstAdded: {
            DepartmentMap added = addedDepartments_.Take();
            // The answer is ignored, so a batch is offered once. The map can be empty: a record
            // queued after this request was taken but before Take leaves with this batch, and its
            // own request then finds nothing.
            receiver->OnDepartmentsAdded(added);
            break;
        }
        case LoaderRequest::kFirstChanged: {
            std::vector<KvDOMAIN::Department> changed = changedDepartments_.Take();
            receiver->OnDepartmentsChanged(changed);
            break;
        }
        case LoaderRequest::kSecondAdded: {
            CameraMap added = addedCameras_.Take();
            receiver->OnCamerasAdded(added);
            break;
        }
        case LoaderRequest::kSecondChanged: {
            std::vector<KvDOMAIN::Camera> changed = changedCameras_.Take();
            receiver->OnCamerasChanged(changed);
            break;
        }
        default:
            break;
    }
}

void CRsrcTreeGuarder::FullLoad() {
    // Fresh copies each time, so that a second full load shows the caches as they are now.
    DepartmentMap departments;
    CameraMap cameras;
    // business is used unchecked because StartLoad refuses to request a load while it is null.
    business->GetDepartmentRsrc(departments);
    business->GetCamerRsrc(cameras);
    DepartmentForest forest;
    LinkDepartments(departments, forest);
    LinkCameras(cameras, forest);
    if (receiver != nullptr) receiver->OnTreeLoaded(forest.roots);
}
