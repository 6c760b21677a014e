#pragma once
// AddCameraRsrcToTreeList: fills the floating camera chooser. It builds no object tree: each
// run hands over the departments that lead from a waiting camera up to the top, plus every
// top-level department, and then the waiting cameras; the chooser places each record itself.
// Departments and cameras reported as new while the chooser is open follow the same way.
#include <atomic>

#include "Business/IBusiness.h"
#include "DeviceTree/Loaders/IDeviceGroup.h"
#include "DeviceTree/Loaders/LoaderThread.h"
#include "DeviceTree/Loaders/RecordQueue.h"

class AddCameraRsrcToTreeList : public CLoaderThread {
public:
    static constexpr int kErrNoBusiness = -5;
    static constexpr int kSettleMs = 100;

    AddCameraRsrcToTreeList();
    ~AddCameraRsrcToTreeList() override;

    // Set both before StartLoad.
    IBusiness* business = nullptr;
    IDeviceGroup* receiver = nullptr;
    // A run first lets the opening dialog settle; tests set 0.
    std::atomic<int> settleMs{kSettleMs};

    // Copies both caches; 0, or -5 without a business manager.
    int StartLoad();
    void QueueDepartmentAdd(KvDOMAIN::Department& department);
    void QueueCameraAdd(KvDOMAIN::Camera& camera);

private:
    void Perform(int request) override;

    // Taken together by each run, departments first.
    KeyedQueue<KvDOMAIN::Department> departments_;
    KeyedQueue<KvDOMAIN::Camera> cameras_;
};

// The departments a run hands over: the chains above the cameras and the top-level ones.
DepartmentMap DepartmentsToShow(const DepartmentMap& departments, const CameraMap& cameras);
