/*
 * Fits the shared owner and member cache to groups and their cameras: the traits tell
 * OwnerMemberCache how to key, rename and announce the records, and the derived class adds a
 * template list. That list has a lock of its own and takes no part in the cache's merges or
 * events.
 */
#pragma once
// Custom groups (operator-made camera folders), the cameras in them, and group templates,
// which nothing fills.
#include <mutex>
#include <vector>

#include "Business/Data/OwnerMemberCache.h"
#include "Business/IBusiness.h"
#include "Common/Domain/CopyText.h"
#include "Common/Domain/ResourceRecords.h"

struct CustomGroupCacheTraits {
    using Owner = KvDOMAIN::CustomGroup;
    using Member = KvDOMAIN::Group_Camera;

    static RecordKey OwnerKey(const Owner& group) { return {TextOf(group.GroupId), {}}; }
    // The pair is the identity, so one camera in two groups gives two records: {g1, c1} and {g2,
    // c1}. RecordKey holds views, not copies, so a key must not outlive its text.
    static RecordKey MemberKey(const Member& member) {
        return {TextOf(member.ParentID), TextOf(member.CameraId)};
    }
    static void* CameraIdOf(Member& member) { return member.CameraId; }
    static void* OwnerIdOf(Member& member) { return member.ParentID; }
    // A rename changes the name only.
    static void Rename(Owner& cached, const Owner& given) { CopyText(cached.Name, given.Name); }

    static constexpr int kOwnerType = UpdateData::kCustomGroups;
    static constexpr int kOwnerAdded = UpdateData::kCustomGroupAdded;
    static constexpr int kOwnerChanged = UpdateData::kCustomGroupChanged;
    static constexpr int kMemberType = UpdateData::kGroupCameras;
    static constexpr int kMemberAdded = UpdateData::kGroupCameraAdded;
    static constexpr int kMemberChanged = UpdateData::kGroupCameraChanged;
    static constexpr const char* kStopText = "PlugInProcThread exit!";
};

class RemoteCustomGroupRsrcMgr : public OwnerMemberCache<CustomGroupCacheTraits> {
public:
    // Replaces the whole list; templates missing from the new one are gone.
    void SetTemplets(const std::vector<KvDOMAIN::GroupTemplet>& templets) {
        std::lock_guard<std::mutex> guard(templetLock_);
        templets_ = templets;
    }
    // Overwrites what the caller's vector held with a copy, so it can be read without the lock.
    void GetTemplets(std::vector<KvDOMAIN::GroupTemplet>& templets) {
        std::lock_guard<std::mutex> guard(templetLock_);
        templets = templets_;
    }

private:
    std::mutex templetLock_;
    std::vector<KvDOMAIN::GroupTemplet> templets_;  // guarded by templetLock_
};
