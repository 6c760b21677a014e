/*
 * Copies a tree node's fields into a plain struct that stays usable after the node is freed,
 * branching on its type for the group or camera part.
 */
#include "DeviceTree/Tree/TreeItemInfo.h"

#include "DeviceTree/Nodes/KvCameraNode.h"
#include "DeviceTree/Nodes/KvGroupNode.h"

void DescribeTreeNode(KvNodeData& node, KvItemInfo& out) {
    out.type = node.GetType();
    out.id = node.GetId();
    out.name = node.GetName();
    CKvGroupNode* parent = node.GetParent();
    out.parentType = parent != nullptr ? parent->GetType() : 0;
    out.parentId = parent != nullptr ? parent->GetId() : "";
    // Types below kDepartmentCamera are cast to groups, the rest to cameras; the other kind's
    // fields keep what out held before.
    if (out.type < KvNodeType::kDepartmentCamera) {
        out.onlineCount = static_cast<CKvGroupNode&>(node).GetOnlineCount();
        return;
    }
    auto& camera = static_cast<CKvCameraNode&>(node);
    out.online = camera.GetState() == CKvCameraNode::kOnline;
    out.liveState = camera.LiveState();
    out.viewIndex = camera.GetViewIndex();
}
