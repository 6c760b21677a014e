#pragma once
// What the custom-group and scene loaders share: owners (groups or scenes) and their members
// (cameras) queued as added or changed, each record offered to the receiver on its own, the
// refused ones kept for a later request in front of the newer ones. Each loader names its
// receiver operations and builds its own full load.
#include "Business/IBusiness.h"
#include "DeviceTree/Loaders/IDeviceCustomGroup.h"
#include "DeviceTree/Loaders/LoaderThread.h"
#include "DeviceTree/Loaders/RecordQueue.h"

template <typename Owner, typename Member>
class CMemberTreeGuarder : public CLoaderThread {
public:
    // Set both before the first request.
    IBusiness* business = nullptr;
    IDeviceCustomGroup* receiver = nullptr;

    int StartLoad() {
        Request(LoaderRequest::kFullLoad);
        return 0;
    }

protected:
    struct Offers {
        bool (IDeviceCustomGroup::*ownerAdded)(Owner&);
        bool (IDeviceCustomGroup::*ownerChanged)(Owner&);
        bool (IDeviceCustomGroup::*memberAdded)(Member&);
        bool (IDeviceCustomGroup::*memberChanged)(Member&);
        // Added owners are offered pass after pass, so a child queued before its parent is
        // placed in the same request.
        bool ownerAddedPasses;
    };

    CMemberTreeGuarder(const char* stopText, const Offers& offers)
        : CLoaderThread(stopText, true), offers_(offers) {}

    void QueueOwnerAdd(const Owner& record) {
        Queue(addedOwners_, record, LoaderRequest::kFirstAdded);
    }
    void QueueOwnerChange(const Owner& record) {
        Queue(changedOwners_, record, LoaderRequest::kFirstChanged);
    }
    void QueueMemberAdd(const Member& record) {
        Queue(addedMembers_, record, LoaderRequest::kSecondAdded);
    }
    void QueueMemberChange(const Member& record) {
        Queue(changedMembers_, record, LoaderRequest::kSecondChanged);
    }
    virtual void FullLoad() = 0;

private:
    template <typename Record>
    void Queue(OrderedQueue<Record>& queue, const Record& record, int request) {
        queue.Add(record);
        Request(request);
    }
    template <typename Record>
    void Offer(OrderedQueue<Record>& queue, bool (IDeviceCustomGroup::*offer)(Record&),
               bool passes) {
        IDeviceCustomGroup& to = *receiver;
        OfferQueue(
            queue, [&to, offer](Record& record) { return (to.*offer)(record); }, passes);
    }
    void Perform(int request) override {
        if (request == LoaderRequest::kFullLoad) {
            if (business != nullptr) FullLoad();
            return;
        }
        if (receiver == nullptr) return;
        switch (request) {
            case LoaderRequest::kFirstAdded:
                Offer(addedOwners_, offers_.ownerAdded, offers_.ownerAddedPasses);
                break;
            case LoaderRequest::kFirstChanged:
                Offer(changedOwners_, offers_.ownerChanged, false);
                break;
            case LoaderRequest::kSecondAdded:
                Offer(addedMembers_, offers_.memberAdded, false);
                break;
            case LoaderRequest::kSecondChanged:
                Offer(changedMembers_, offers_.memberChanged, false);
                break;
            default:
                break;
        }
    }

    const Offers offers_;
    OrderedQueue<Owner> addedOwners_;
    OrderedQueue<Owner> changedOwners_;
    OrderedQueue<Member> addedMembers_;
    OrderedQueue<Member> changedMembers_;
};
