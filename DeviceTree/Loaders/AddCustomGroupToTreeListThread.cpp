/*
 * Copies the operator's custom groups and their members into two queues, then offers them to the
 * receiver on the loader thread, groups first.
 */
#include "DeviceTree/Loaders/AddCustomGroupToTreeListThread.h"

#include <chrono>
#include <thread>

AddCustomGroupToTreeListThread::AddCustomGroupToTreeListThread() : CLoaderThread(nullptr, true) {}

// Stop belongs in this destructor: by the time the base destructor runs, the queues and this
// class's Perform are gone.
AddCustomGroupToTreeListThread::~AddCustomGroupToTreeListThread() { Stop(); }

int AddCustomGroupToTreeListThread::StartLoad() {
    if (business == nullptr) return kErrNoBusiness;
    std::vector<KvDOMAIN::CustomGroup> groups;
    std::vector<KvDOMAIN::Group_Camera> members;
    business->GetCustomGroupRsrc(groups, members);
    addedGroups_.Add(std::move(groups));
    addedMembers_.Add(std::move(members));
    // Requested only after both queues are filled, so the run finds groups and members together.
    Request(LoaderRequest::kFullLoad);
    return 0;
}

void AddCustomGroupToTreeListThread::Perform(int) {
    const int settle = settleMs.load();
    if (settle > 0) std::this_thread::sleep_for(std::chrono::milliseconds(settle));
    std::vector<KvDOMAIN::CustomGroup> groups = addedGroups_.Take();
    std::vector<KvDOMAIN::Group_Camera> members = addedMembers_.Take();
    if (receiver == nullptr) return;
    IDeviceCustomGroup& to = *receiver;
    // Everything is offered once (groups pass after pass); whatever stays refused is dropped.
    OfferRecords(
        std::move(groups), [&to](KvDOMAIN::CustomGroup& g) { return to.OnCustomGroupAdded(g); },
        true);
    // The false gives members a single pass, since unlike groups they do not wait for one another.
    OfferRecords(
        std::move(members), [&to](KvDOMAIN::Group_Camera& m) { return to.OnGroupCameraAdded(m); },
        false);
}
