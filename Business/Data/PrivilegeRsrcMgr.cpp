/*
 * Keeps privilege records and judges whether an item is granted. Resource records are merged by id
 * on the worker thread, while client records are replaced at once on the caller's thread. Each set
 * has its own lock.
 */
#include "Business/Data/PrivilegeRsrcMgr.h"

#include "Business/IBusiness.h"

namespace {

constexpr int kItemCount = 6;
// The code byte of each camera item; the camera order differs from the client order.
constexpr int kCameraItemByte[kItemCount] = {0, 1, 3, 5, 4, 2};

bool ValidItem(int item) { return item >= 1 && item <= kItemCount; }

long Granted(const KvDOMAIN::PurviewCode& code, int byte) {
    return code.Flags[byte] != 0 ? kPrivilegeGranted : kPrivilegeDenied;
}

}  // namespace

PrivilegeRsrcMgr::PrivilegeRsrcMgr() : worker_("PlugInProcThread exit!") {}

// Queued merges write to this object's members, so the thread must end before those are destroyed.
PrivilegeRsrcMgr::~PrivilegeRsrcMgr() { worker_.Stop(); }

bool PrivilegeRsrcMgr::SetPrivilegeRsrc(const std::vector<KvDOMAIN::Purview>& purviews) {
    worker_.Post([this, purviews] { Merge(purviews); });
    return true;
}

void PrivilegeRsrcMgr::Merge(const std::vector<KvDOMAIN::Purview>& answer) {
    for (const KvDOMAIN::Purview& purview : answer) {
        if (worker_.Stopping()) return;
        if (purview.PurviewType != kResourcePurviewType) continue;
        // Locked per record, so a judgement never waits for a whole answer but may see one half
        // merged.
        std::lock_guard<std::mutex> guard(resourceLock_);
        // A later record replaces the earlier one of its id; ids the answer leaves out keep
        // theirs.
        resources_[purview.RessourceID] = purview;
    }
}

bool PrivilegeRsrcMgr::SetClientPrivilegeRsrc(const std::vector<KvDOMAIN::Purview>& purviews) {
    std::lock_guard<std::mutex> guard(clientLock_);
    clients_ = purviews;
    return true;
}

long PrivilegeRsrcMgr::JudegeClientPrivilege(int item) {
    std::lock_guard<std::mutex> guard(clientLock_);
    // Only the first client record is consulted.
    if (clients_.empty() || !ValidItem(item)) return kPrivilegeDenied;
    return Granted(clients_.front().PurviewCode, item - 1);
}

long PrivilegeRsrcMgr::JudgePrivilege(const char* resourceId, int item) {
    if (resourceId == nullptr) return kPrivilegeNoRecord;
    KvDOMAIN::PurviewCode code;
    {
        std::lock_guard<std::mutex> guard(resourceLock_);
        auto it = resources_.find(resourceId);
        if (it == resources_.end()) return kPrivilegeNoRecord;
        code = it->second.PurviewCode;
    }
    // Checked after the lookup, so a bad item on an unknown id gives no record, not denied.
    if (!ValidItem(item)) return kPrivilegeDenied;
    // Item 4 reads byte 5 here, but byte 3 for a client.
    return Granted(code, kCameraItemByte[item - 1]);
}

void PrivilegeRsrcMgr::WaitForMerges() { worker_.WaitIdle(); }
