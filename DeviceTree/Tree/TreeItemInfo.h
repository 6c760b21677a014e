#pragma once
// A copy of what a device-tree item's node says, for window code that acts on an item after
// the builder's lock is released (a loader or the offline filter may free the node meanwhile).
#include <string>

class KvNodeData;

struct KvItemInfo {
    int type = 0;  // KvNodeType
    std::string id;
    std::string name;
    int parentType = 0;  // 0 for a top-level item
    std::string parentId;
    // Cameras only.
    bool online = false;
    int liveState = 0;  // KvLiveState
    int viewIndex = 0;
    // Groups only: the online cameras at and below the group.
    int onlineCount = 0;
};

void DescribeTreeNode(KvNodeData& node, KvItemInfo& out);
