#pragma once
// CHideOffLineDeviceThread: takes a panel's offline cameras out of its trees and puts them
// back, through the panel's IDeviceGroup operations, and keeps the record of what was taken
// out. Hides add to the record, so two hides and one show put back everything. Requests are
// performed in the order they were made.
#include "Common/Technic/KvMutex.h"
#include "DeviceTree/Loaders/IDeviceGroup.h"
#include "DeviceTree/Loaders/LoaderThread.h"

namespace HideRequest {
constexpr int kHideDepartmentCameras = 0;  // "隐藏离线摄像机" of the department tree
constexpr int kShowDepartmentCameras = 1;  // "显示离线摄像机" of the department tree
constexpr int kHideGroupCameras = 2;       // "隐藏离线摄像机" of the custom-group tree
constexpr int kShowGroupCameras = 3;       // "显示离线摄像机" of the custom-group tree
}  // namespace HideRequest

class CHideOffLineDeviceThread : public CLoaderThread {
public:
    CHideOffLineDeviceThread();
    ~CHideOffLineDeviceThread() override;

    // Set before the first request.
    IDeviceGroup* receiver = nullptr;

    // GUI thread, from the menu commands. False when the thread could not be started; the
    // request then waits for the next one.
    bool RequestHideShow(int request) { return Request(request); }

    // What is hidden now, for the owner and for tests.
    IdList HiddenGroupIds();
    IdList HiddenCameraIds();
    GroupCameraIds HiddenGroupCameras();

private:
    void Perform(int request) override;

    KvMutex listsLock_;
    IdList hiddenGroupIds_;   // guarded by listsLock_
    IdList hiddenCameraIds_;  // guarded by listsLock_
    KvMutex mapLock_;
    GroupCameraIds hiddenGroupCameras_;  // guarded by mapLock_
};
