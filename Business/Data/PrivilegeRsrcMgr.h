#pragma once
// What the logged-in operator may do: client-function privileges (replaced whole by each
// answer) and privileges on single cameras (merged by resource id, never removed). Each of
// the eight code bytes grants one item when it is nonzero. Privileges announce nothing.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Business/Data/OnDemandWorker.h"
#include "Common/Domain/ResourceRecords.h"

class PrivilegeRsrcMgr {
public:
    static constexpr int kResourcePurviewType = 5;  // the privilege of one camera

    PrivilegeRsrcMgr();
    ~PrivilegeRsrcMgr();
    PrivilegeRsrcMgr(const PrivilegeRsrcMgr&) = delete;
    PrivilegeRsrcMgr& operator=(const PrivilegeRsrcMgr&) = delete;

    // A resource-privilege answer: records of another type are skipped.
    bool SetPrivilegeRsrc(const std::vector<KvDOMAIN::Purview>& purviews);
    // A client-privilege answer replaces the list at once.
    bool SetClientPrivilegeRsrc(const std::vector<KvDOMAIN::Purview>& purviews);

    // Items 1 to 6 read bytes 0 to 5 of the first client privilege: 0 granted, -1201 denied
    // (also before any answer and for any other item).
    long JudegeClientPrivilege(int item);
    // Items 1 to 6 (live view, PTZ, record search, download, playback, talk) read bytes
    // 0, 1, 3, 5, 4, 2: 0 granted, -1201 denied, -1200 when the camera has no privilege.
    long JudgePrivilege(const char* resourceId, int item);

    void WaitForMerges();

private:
    void Merge(const std::vector<KvDOMAIN::Purview>& answer);

    std::mutex resourceLock_;
    std::map<std::string, KvDOMAIN::Purview> resources_;  // guarded by resourceLock_
    std::mutex clientLock_;
    std::vector<KvDOMAIN::Purview> clients_;  // guarded by clientLock_
    OnDemandWorker worker_;
};
