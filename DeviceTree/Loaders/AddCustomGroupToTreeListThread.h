#pragma once
// AddCustomGroupToTreeListThread: fills the floating custom-group chooser with the operator's
// custom groups in one run, parents before children; what cannot be placed is dropped.
#include <atomic>

#include "Business/IBusiness.h"
#include "DeviceTree/Loaders/IDeviceCustomGroup.h"
#include "DeviceTree/Loaders/LoaderThread.h"
#include "DeviceTree/Loaders/RecordQueue.h"

class AddCustomGroupToTreeListThread : public CLoaderThread {
public:
    static constexpr int kErrNoBusiness = -5;
    static constexpr int kSettleMs = 100;

    AddCustomGroupToTreeListThread();
    ~AddCustomGroupToTreeListThread() override;

    // Set both before StartLoad.
    IBusiness* business = nullptr;
    IDeviceCustomGroup* receiver = nullptr;
    std::atomic<int> settleMs{kSettleMs};  // tests set 0

    // Copies the custom groups and their members; 0, or -5 without a business manager.
    int StartLoad();

private:
    void Perform(int request) override;

    OrderedQueue<KvDOMAIN::CustomGroup> addedGroups_;
    OrderedQueue<KvDOMAIN::Group_Camera> addedMembers_;
};
