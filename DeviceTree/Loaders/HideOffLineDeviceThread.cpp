/*
 * Runs hide and show requests on its own thread by calling the receiver, which works directly on
 * the records kept here. The department tree's two lists share one lock and the custom-group map
 * has another, so work on one tree does not block readers of the other's record.
 */
#include "DeviceTree/Loaders/HideOffLineDeviceThread.h"

CHideOffLineDeviceThread::CHideOffLineDeviceThread()
    : CLoaderThread("HideOffLineDeviceThread exit!", false) {}

CHideOffLineDeviceThread::~CHideOffLineDeviceThread() { Stop(); }

// The copy is made before the guard is released. A caller waits here while a department hide or
// show is running.
IdList CHideOffLineDeviceThread::HiddenGroupIds() {
    KvMutexGuard guard(listsLock_);
    return hiddenGroupIds_;
}

IdList CHideOffLineDeviceThread::HiddenCameraIds() {
    KvMutexGuard guard(listsLock_);
    return hiddenCameraIds_;
}

GroupCameraIds CHideOffLineDeviceThread::HiddenGroupCameras() {
    KvMutexGuard guard(mapLock_);
    return hiddenGroupCameras_;
}

void CHideOffLineDeviceThread::Perform(int request) {
    if (receiver == nullptr) return;
    // The record's lock is held across the call: it is never read while being filled. Only
    // this thread takes it besides the owner's readers.
    switch (request) {
        case HideRequest::kHideDepartmentCameras: {
            KvMutexGuard guard(listsLock_);
            // The lists go in as they stand, not cleared, so a second hide can add to the first.
            receiver->HideOfflineCameras(hiddenGroupIds_, hiddenCameraIds_);
            break;
        }
        case HideRequest::kShowDepartmentCameras: {
            KvMutexGuard guard(listsLock_);
            receiver->ShowHiddenCameras(hiddenGroupIds_, hiddenCameraIds_);
            // Cleared only after the receiver has used the lists, and under the same lock, so no
            // reader sees one list emptied and the other still full.
            hiddenGroupIds_.clear();
            hiddenCameraIds_.clear();
            break;
        }
        case HideRequest::kHideGroupCameras: {
            KvMutexGuard guard(mapLock_);
            receiver->HideOfflineGroupCameras(hiddenGroupCameras_);
            break;
        }
        case HideRequest::kShowGroupCameras: {
            KvMutexGuard guard(mapLock_);
            receiver->ShowHiddenGroupCameras(hiddenGroupCameras_);
            // Emptied after the show, so that the next hide starts a new record.
            hiddenGroupCameras_.clear();
            break;
        }
        default:
            break;
    }
}
