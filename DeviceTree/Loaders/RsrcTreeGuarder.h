#pragma once
// CRsrcTreeGuarder: fills a device panel's department tree. A full load links the cached
// departments and cameras into one object tree and hands its roots over in one call; later,
// the departments and cameras reported as added or changed are carried to the receiver in
// batches from its own thread.
#include "Business/IBusiness.h"
#include "DeviceTree/Loaders/IDeviceGroup.h"
#include "DeviceTree/Loaders/LoaderThread.h"
#include "DeviceTree/Loaders/RecordQueue.h"

class CRsrcTreeGuarder : public CLoaderThread {
public:
    static constexpr int kErrNoBusiness = -5;

    CRsrcTreeGuarder();
    ~CRsrcTreeGuarder() override;

    // Set both before the first request.
    IBusiness* business = nullptr;
    IDeviceGroup* receiver = nullptr;

    // 0, or -5 without a business manager.
    int StartLoad();
    void QueueDepartmentAdd(KvDOMAIN::Department& department);
    void QueueDepartmentChange(KvDOMAIN::Department& department);
    void QueueCameraAdd(KvDOMAIN::Camera& camera);
    void QueueCameraChange(KvDOMAIN::Camera& camera);

private:
    void Perform(int request) override;
    void FullLoad();

    KeyedQueue<KvDOMAIN::Department> addedDepartments_;
    OrderedQueue<KvDOMAIN::Department> changedDepartments_;
    KeyedQueue<KvDOMAIN::Camera> addedCameras_;
    OrderedQueue<KvDOMAIN::Camera> changedCameras_;
};
