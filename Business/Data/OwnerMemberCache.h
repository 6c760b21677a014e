#pragma once
// The frame of the scene and custom-group caches: a list of owners (scenes, groups) and a
// list of their camera members, filled from the platform's answers and changed by the
// operator's accepted edits. Traits name the records, their keys and their events.
//
// An answer's owners raise at most two events (all changed, then all added); its members
// raise one event each (changed ones first), pointing to the member's camera id with the
// owner id as Extra. Edits raise nothing.
#include <mutex>
#include <set>
#include <string_view>
#include <vector>

#include "Business/Data/OnDemandWorker.h"
#include "Business/Data/IDataManagerImpl.h"
#include "Business/Data/IndexedList.h"

// Operation codes of the operator's edits.
namespace CacheEdit {
constexpr int kAdd = 2;
constexpr int kRemove = 3;
constexpr int kClear = 4;
constexpr int kRename = 5;
}  // namespace CacheEdit

template <class Traits>
class OwnerMemberCache : public IDataManagerImpl {
public:
    using Owner = typename Traits::Owner;
    using Member = typename Traits::Member;

    OwnerMemberCache()
        : owners_(&Traits::OwnerKey), members_(&Traits::MemberKey), worker_(Traits::kStopText) {}
    ~OwnerMemberCache() { worker_.Stop(); }
    OwnerMemberCache(const OwnerMemberCache&) = delete;
    OwnerMemberCache& operator=(const OwnerMemberCache&) = delete;

    void SetRsrc(const std::vector<Owner>& owners, const std::vector<Member>& members) {
        worker_.Post([this, pendingOwners = owners, pendingMembers = members]() mutable {
            MergeOwners(pendingOwners);
            MergeMembers(pendingMembers);
        });
    }

    void GetOwners(std::vector<Owner>& owners) {
        std::lock_guard<std::mutex> guard(ownerLock_);
        owners = owners_.Items();
    }
    void GetMembers(std::vector<Member>& members) {
        std::lock_guard<std::mutex> guard(memberLock_);
        members = members_.Items();
    }

    bool GetOwner(const char* id, Owner& owner) {
        if (id == nullptr) return false;
        std::lock_guard<std::mutex> guard(ownerLock_);
        const Owner* cached = owners_.Find({id, {}});
        if (cached == nullptr) return false;
        owner = *cached;
        return true;
    }

    bool GetMember(const char* ownerId, const char* cameraId, Member& member) {
        if (cameraId == nullptr || ownerId == nullptr) return false;
        std::lock_guard<std::mutex> guard(memberLock_);
        const Member* cached = members_.Find({ownerId, cameraId});
        if (cached == nullptr) return false;
        member = *cached;
        return true;
    }

    // 0 always; ids that are not cached are skipped, other codes do nothing.
    long UploadOwners(int operation, const std::vector<Owner>& owners) {
        switch (operation) {
            case CacheEdit::kAdd: {
                std::lock_guard<std::mutex> guard(ownerLock_);
                for (const Owner& owner : owners) owners_.Append(owner);
                break;
            }
            case CacheEdit::kRemove:
                RemoveOwners(owners);
                break;
            case CacheEdit::kClear: {
                std::lock_guard<std::mutex> ownerGuard(ownerLock_);
                std::lock_guard<std::mutex> memberGuard(memberLock_);
                owners_.Clear();
                members_.Clear();
                break;
            }
            case CacheEdit::kRename: {
                std::lock_guard<std::mutex> guard(ownerLock_);
                for (const Owner& owner : owners)
                    if (Owner* cached = owners_.FindKeyOf(owner)) Traits::Rename(*cached, owner);
                break;
            }
            default:
                break;
        }
        return 0;
    }

    // 0 always. Members are matched by owner and camera: adding one that is cached replaces
    // it, removing one leaves the same camera in other owners.
    long UploadMembers(int operation, const std::vector<Member>& members) {
        std::lock_guard<std::mutex> guard(memberLock_);
        if (operation == CacheEdit::kAdd) {
            for (const Member& member : members) {
                auto [cached, added] = members_.Insert(member);
                if (!added) *cached = member;
            }
        } else if (operation == CacheEdit::kRemove) {
            for (const Member& member : members) members_.RemoveFirst(Traits::MemberKey(member));
        }
        return 0;
    }

    // Only before any answer is handed in: takes no lock.
    void Clear() {
        owners_.Clear();
        members_.Clear();
    }

    void WaitForMerges() { worker_.WaitIdle(); }

private:
    void RemoveOwners(const std::vector<Owner>& owners) {
        std::lock_guard<std::mutex> ownerGuard(ownerLock_);
        std::lock_guard<std::mutex> memberGuard(memberLock_);
        std::set<std::string_view> ids;
        for (const Owner& owner : owners) {
            owners_.RemoveFirst(Traits::OwnerKey(owner));
            ids.insert(Traits::OwnerKey(owner).first);
        }
        members_.RemoveIf([&ids](const Member& member) {
            return ids.count(Traits::MemberKey(member).first) != 0;
        });
    }

    void MergeOwners(std::vector<Owner>& answer) {
        std::vector<void*> added;
        std::vector<void*> changed;
        {
            std::lock_guard<std::mutex> guard(ownerLock_);
            owners_.Reserve(answer.size());
            for (Owner& pending : answer) {
                if (worker_.Stopping()) return;
                auto [cached, isNew] = owners_.Insert(pending);
                if (isNew) {
                    added.push_back(&pending);
                } else if (!(*cached == pending)) {
                    *cached = pending;
                    changed.push_back(&pending);
                }
            }
        }
        if (!changed.empty()) Raise(Traits::kOwnerType, Traits::kOwnerChanged, changed);
        if (!added.empty() && !worker_.Stopping())
            Raise(Traits::kOwnerType, Traits::kOwnerAdded, added);
    }

    void MergeMembers(std::vector<Member>& answer) {
        std::vector<Member*> added;
        std::vector<Member*> changed;
        {
            std::lock_guard<std::mutex> guard(memberLock_);
            members_.Reserve(answer.size());
            added.reserve(answer.size());
            for (Member& pending : answer) {
                if (worker_.Stopping()) return;
                auto [cached, isNew] = members_.Insert(pending);
                if (isNew) {
                    added.push_back(&pending);
                } else if (!(*cached == pending)) {
                    *cached = pending;
                    changed.push_back(&pending);
                }
            }
        }
        RaiseMembers(changed, Traits::kMemberChanged);
        RaiseMembers(added, Traits::kMemberAdded);
    }

    // One event object serves every member: listeners keep nothing past their notice.
    void RaiseMembers(const std::vector<Member*>& members, int operation) {
        UpdateDataType event;
        event.DataType = Traits::kMemberType;
        event.Operation = operation;
        for (Member* member : members) {
            if (worker_.Stopping()) return;
            event.Items.assign(1, Traits::CameraIdOf(*member));
            event.Extra = Traits::OwnerIdOf(*member);
            Raise(event);
        }
    }

    std::mutex ownerLock_;  // taken before memberLock_ when both are held
    IndexedList<Owner> owners_;  // guarded by ownerLock_
    std::mutex memberLock_;
    IndexedList<Member> members_;  // guarded by memberLock_
    OnDemandWorker worker_;
};
