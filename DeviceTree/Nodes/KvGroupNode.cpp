/*
 * Keeps the running camera counts of a device tree's groups by walking the parent pointers, so
 * that reading a count needs no traversal. The child and camera lists are kept apart from the
 * counts: PlaceCamera changes both, while the other list methods leave the counts to their caller.
 */
#include "DeviceTree/Nodes/KvGroupNode.h"

#include <cstring>

#include "DeviceTree/Nodes/KvCameraNode.h"

void KvNodeData::CopyId(char (&to)[kIdSize], const char* from) {
    if (from == nullptr) return;
    // strncpy writes no NUL when the source has 20 or more characters, so the last byte is set by
    // hand.
    std::strncpy(to, from, kIdSize - 1);
    to[kIdSize - 1] = '\0';
}

bool KvNameLess(const std::string& a, const std::string& b) {
    // std::string compares as unsigned bytes, shorter first on a common prefix.
    return a.compare(b) < 0;
}

CKvGroupNode::CKvGroupNode(const std::string& name, const char* id, int type, CKvGroupNode* parent)
    : KvNodeData(parent), name_(name), type_(type) {
    CopyId(id_, id);
}

CKvGroupNode::~CKvGroupNode() {
    children_.clear();
    cameras_.clear();
}

std::string CKvGroupNode::InsertChildSorted(KvNodeData* node) {
    auto place = children_.begin();
    while (place != children_.end() && !KvNameLess(node->GetName(), (*place)->GetName())) ++place;
    // With children A, C, C, a new C goes after both, and the id of the second C is returned.
    std::string before = place == children_.begin() ? std::string() : (*std::prev(place))->GetId();
    children_.insert(place, node);
    return before;
}

void CKvGroupNode::PlaceCamera(CKvCameraNode* camera) {
    AddCamera(camera);
    // The total must rise first: at 2 online of 2 AddOnlineCount would stop at once, while at 2 of
    // 3 it goes on to 3.
    AddCameraCount(1);
    if (camera->GetState() == CKvCameraNode::kOnline) AddOnlineCount(1);
}

void CKvGroupNode::RemoveCamera(const char* id) {
    for (auto it = cameras_.begin(); it != cameras_.end(); ++it) {
        if (std::strcmp((*it)->GetId(), id) == 0) {
            // The erase makes the iterator invalid, so the loop must end here.
            cameras_.erase(it);
            return;
        }
    }
}

void CKvGroupNode::AddCameraCount(int n) {
    for (CKvGroupNode* node = this; node != nullptr; node = node->GetParent())
        node->cameraTotal_ += n;
}

void CKvGroupNode::AddOnlineCount(int n) {
    // A node already full ends the walk: it and everything above it keep their counts.
    for (CKvGroupNode* node = this; node != nullptr && node->onlineCount_ != node->cameraTotal_;
         node = node->GetParent()) {
        node->onlineCount_ += n;
    }
}

void CKvGroupNode::SubCameraCount(int n) {
    for (CKvGroupNode* node = this; node != nullptr && node->cameraTotal_ != 0;
         node = node->GetParent()) {
        node->cameraTotal_ -= n;
    }
}

void CKvGroupNode::SubOnlineCount(int n) {
    for (CKvGroupNode* node = this; node != nullptr && node->onlineCount_ != 0;
         node = node->GetParent()) {
        node->onlineCount_ -= n;
    }
}
