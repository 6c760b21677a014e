/*
 * Queues departments and cameras, first from the business caches and later one by one, and hands
 * them to the receiver on the loader thread. Each queueing call requests the same kind of run, and
 * a run passes on the needed departments before the cameras.
 */
#include "DeviceTree/Loaders/AddCameraRsrcToTreeList.h"

#include <chrono>
#include <thread>

AddCameraRsrcToTreeList::AddCameraRsrcToTreeList()
    : CLoaderThread("AddCameraRsrcToTreeList exit!", true) {}

AddCameraRsrcToTreeList::~AddCameraRsrcToTreeList() { Stop(); }

int AddCameraRsrcToTreeList::StartLoad() {
    if (business == nullptr) return kErrNoBusiness;
    DepartmentMap departments;
    CameraMap cameras;
    business->GetDepartmentRsrc(departments);
    business->GetCamerRsrc(cameras);
    for (const auto& [id, department] : departments) departments_.Add(id, department);
    for (const auto& [id, camera] : cameras) cameras_.Add(id, camera);
    // With both queues empty no run is requested, and the result is still 0.
    if (departments_.Size() != 0 || cameras_.Size() != 0) Request(LoaderRequest::kFullLoad);
    return 0;
}

void AddCameraRsrcToTreeList::QueueDepartmentAdd(KvDOMAIN::Department& department) {
    departments_.Add(department.DeviceID, department);
    Request(LoaderRequest::kFullLoad);
}

void AddCameraRsrcToTreeList::QueueCameraAdd(KvDOMAIN::Camera& camera) {
    cameras_.Add(camera.DeviceID, camera);
    Request(LoaderRequest::kFullLoad);
}

// With A at the top, B in A and C in B, a camera in C brings in C, B and A. A non-top department
// with no waiting camera beneath it is left out.
DepartmentMap DepartmentsToShow(const DepartmentMap& departments, const CameraMap& cameras) {
    DepartmentMap shown;
    for (const auto& entry : cameras) {
        std::string id = entry.second.ParentGroupID;
        for (;;) {
            // A department already shown has had its chain walked, so the climb can stop. This
            // also ends the loop if the parent ids form a circle.
            if (shown.count(id) != 0) break;
            const auto found = departments.find(id);
            if (found == departments.end()) break;
            shown.emplace(id, found->second);
            id = found->second.ParentID;
        }
    }
    for (const auto& [id, department] : departments)
        if (IsRootParentId(department.ParentID)) shown.emplace(id, department);
    return shown;
}

void AddCameraRsrcToTreeList::Perform(int) {
    const int settle = settleMs.load();
    // The pause comes before the queues are taken, so records queued meanwhile join this run.
    if (settle > 0) std::this_thread::sleep_for(std::chrono::milliseconds(settle));
    const DepartmentMap departments = departments_.Take();
    CameraMap cameras = cameras_.Take();
    if (receiver == nullptr) return;
    DepartmentMap shown = DepartmentsToShow(departments, cameras);
    receiver->OnDepartmentsAdded(shown);
    receiver->OnCamerasAdded(cameras);
}
