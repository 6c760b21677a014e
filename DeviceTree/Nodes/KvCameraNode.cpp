#include "DeviceTree/Nodes/KvCameraNode.h"

#include "DeviceTree/Nodes/KvGroupNode.h"

CKvCameraNode::CKvCameraNode(const std::string& name, const char* id, int type,
                             CKvGroupNode* parent)
    : KvNodeData(parent), type_(type), name_(name) {
    CopyId(id_, id);
}

CKvCameraNode::~CKvCameraNode() {
    if (parent_ == nullptr) return;
    parent_->RemoveCamera(id_);
    parent_->SubCameraCount(1);
}
