/*
 * Keeps a camera's online and live-view state and passes changes on to the counts of its parent
 * group.
 */
#include "DeviceTree/Nodes/KvCameraNode.h"

#include "DeviceTree/Nodes/KvGroupNode.h"

CKvCameraNode::CKvCameraNode(const std::string& name, const char* id, int type,
                             CKvGroupNode* parent)
    : KvNodeData(parent), type_(type), name_(name) {
    CopyId(id_, id);
}

bool CKvCameraNode::ChangeState(int state) {
    const int next = state == kOnline ? kOnline : kOffline;
    // Returning early keeps the counts from moving twice. A new node starts online, so
    // ChangeState(1) on it returns false and adds nothing.
    if (state_ == next) return false;
    state_ = next;
    if (parent_ == nullptr) return true;
    if (next == kOnline)
        parent_->AddOnlineCount(1);
    else
        parent_->SubOnlineCount(1);
    return true;
}

int CKvCameraNode::LiveState() const {
    // Activity outranks the online state: a camera that is playing still reports 3 after going
    // offline.
    if (viewState_ != KvLiveState::kIdle) return viewState_;
    return state_ == kOnline ? KvLiveState::kIdle : KvLiveState::kOffline;
}

CKvCameraNode::~CKvCameraNode() {
    if (parent_ == nullptr) return;
    parent_->RemoveCamera(id_);
    parent_->SubCameraCount(1);
}
