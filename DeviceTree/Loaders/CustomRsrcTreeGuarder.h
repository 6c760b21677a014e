#pragma once
// CCustomRsrcTreeGuarder: fills a device panel's custom-group tree. A full load links the
// operator's custom groups and the cameras in them into one object tree; later, single added
// or changed groups and members go to the receiver one record per call, and the records it
// refuses wait for a later request.
#include "Business/IBusiness.h"
#include "DeviceTree/Loaders/IDeviceCustomGroup.h"
#include "DeviceTree/Loaders/LoaderThread.h"
#include "DeviceTree/Loaders/RecordQueue.h"

class CCustomRsrcTreeGuarder : public CLoaderThread {
public:
    CCustomRsrcTreeGuarder();
    ~CCustomRsrcTreeGuarder() override;

    // Set both before the first request.
    IBusiness* business = nullptr;
    IDeviceCustomGroup* receiver = nullptr;

    int StartLoad();
    void QueueCustomGroupAdd(KvDOMAIN::CustomGroup& group);
    void QueueCustomGroupChange(KvDOMAIN::CustomGroup& group);
    void QueueGroupCameraAdd(KvDOMAIN::Group_Camera& member);
    void QueueGroupCameraChange(KvDOMAIN::Group_Camera& member);

private:
    void Perform(int request) override;
    void FullLoad();

    OrderedQueue<KvDOMAIN::CustomGroup> addedGroups_;
    OrderedQueue<KvDOMAIN::CustomGroup> changedGroups_;
    OrderedQueue<KvDOMAIN::Group_Camera> addedMembers_;
    OrderedQueue<KvDOMAIN::Group_Camera> changedMembers_;
};
