#pragma once
// CCustomRsrcTreeGuarder: fills a device panel's custom-group tree. A full load links the
// operator's custom groups and the cameras in them into one object tree; later, single added
// or changed groups and members go to the receiver one record per call, and the records it
// refuses wait for a later request.
#include "DeviceTree/Loaders/MemberTreeGuarder.h"

class CCustomRsrcTreeGuarder
    : public CMemberTreeGuarder<KvDOMAIN::CustomGroup, KvDOMAIN::Group_Camera> {
public:
    CCustomRsrcTreeGuarder();
    ~CCustomRsrcTreeGuarder() override;

    void QueueCustomGroupAdd(KvDOMAIN::CustomGroup& group) { QueueOwnerAdd(group); }
    void QueueCustomGroupChange(KvDOMAIN::CustomGroup& group) { QueueOwnerChange(group); }
    void QueueGroupCameraAdd(KvDOMAIN::Group_Camera& member) { QueueMemberAdd(member); }
    void QueueGroupCameraChange(KvDOMAIN::Group_Camera& member) { QueueMemberChange(member); }

private:
    void FullLoad() override;
};
