// The custom-group and scene tree's own edits: the owner adds, renames and removes groups and
// cameras after the platform accepted the change. Siblings keep the byte order of their names.
#include <algorithm>
#include <iterator>

#include "DeviceTree/Tree/GroupTreeBuilder.h"
#include "DeviceTree/Tree/SkinLook.h"
#include "DeviceTree/Tree/TreePosts.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

// Applies single edits to the node maps and the tree control together, under the same lock as the
// loads. An edit finds its parent or group by id, with the root id standing for the root folder,
// and does nothing when the target is unknown. Additions insert their item directly, because the
// next sibling's place and the return value need its handle, while deletions and the renamed label
// go through the GUI queue. Removal takes the item handle first, then drops the records and nodes
// from the bottom up.
CKvGroupNode* CGroupTreeBuilder::GroupOf(Tree& tree, const std::string& id) {
    if (id == kRootId) return tree.root.get();
    const auto found = tree.groups.find(id);
    return found == tree.groups.end() ? nullptr : found->second.get();
}

// The id must be new to the whole tree, not only to this parent; otherwise the result is 0 and
// nothing changes.
HTREEITEM CGroupTreeBuilder::AddGroup(bool scenes, const std::string& parentId,
                                      const std::string& id, const std::string& name) {
    KvMutexGuard guard(treeLock_);
    Tree& tree = TreeOf(scenes);
    CKvGroupNode* parent = GroupOf(tree, parentId);
    if (parent == nullptr || tree.groups.count(id) != 0) return 0;
    auto node = std::make_unique<CKvGroupNode>(
        name, id.c_str(), scenes ? KvNodeType::kScene : KvNodeType::kCustomGroup, parent);
    // The returned id names the sibling now in front of the new one and is empty when there is
    // none. With siblings A and C, adding B gives the id of A, and the new item goes right after
    // A's item.
    const std::string before = parent->InsertChildSorted(node.get());
    const HTREEITEM after = before.empty() ? TVI_FIRST : tree.items[tree.groups[before].get()];
    const HTREEITEM item = tree.control.InsertItemEx(tree.items[parent], name.c_str(), kGroupImage,
                                                     kGroupSelectedImage, -1, -1, after);
    // The item is recorded before the move, while the pointer still yields the node's address.
    tree.items[node.get()] = item;
    tree.groups[id] = std::move(node);
    return item;
}

HTREEITEM CGroupTreeBuilder::AddMember(bool scenes, const std::string& groupId,
                                       const std::string& cameraId, const std::string& name,
                                       bool online, int liveState, int viewIndex) {
    KvMutexGuard guard(treeLock_);
    Tree& tree = TreeOf(scenes);
    CKvGroupNode* group = GroupOf(tree, groupId);
    auto& members = tree.cameras[groupId];
    if (group == nullptr || members.count(cameraId) != 0) return 0;
    auto node = std::make_unique<CKvCameraNode>(
        name, cameraId.c_str(), scenes ? KvNodeType::kSceneCamera : KvNodeType::kGroupCamera,
        group);
    node->SetState(online ? CKvCameraNode::kOnline : CKvCameraNode::kOffline);
    // Being offline is carried by the online state set above, so the view state never stores
    // kOffline; kIdle takes its place.
    node->SetViewState(liveState == KvLiveState::kOffline ? KvLiveState::kIdle : liveState);
    node->SetViewIndex(viewIndex);
    // Its place among the cameras by name, and its item after the one before it, or after the
    // group's last child group when it comes first.
    std::list<CKvCameraNode*>& cameras = group->GetCameras();
    // The search stops at the first camera whose name sorts after the new one, so an equal name
    // goes behind those already there. Adding a second Hall to Gate, Hall, Yard passes Gate and
    // Hall and stops at Yard.
    auto place = cameras.begin();
    while (place != cameras.end() && !KvNameLess(name, (*place)->GetName())) ++place;
    // Stays in force only when the group has neither a camera before this one nor any child group.
    HTREEITEM after = TVI_FIRST;
    if (place != cameras.begin())
        after = tree.items[*std::prev(place)];
    else if (!group->GetChildren().empty())
        after = tree.items[group->GetChildren().back()];
    cameras.insert(place, node.get());
    // The camera went straight into the list and not through PlaceCamera, so the totals are raised
    // by hand here.
    group->AddCameraCount(1);
    if (online) group->AddOnlineCount(1);
    // Read only after both the online state and the view state are set, since the image depends on
    // the result.
    const int state = node->LiveState();
    const HTREEITEM item =
        tree.control.InsertItemEx(tree.items[group], name.c_str(), LiveStateImage(state, false),
                                  LiveStateImage(state, true), -1, -1, after);
    tree.items[node.get()] = item;
    members[cameraId] = std::move(node);
    return item;
}

void CGroupTreeBuilder::RenameGroup(bool scenes, const std::string& id, const std::string& name) {
    KvMutexGuard guard(treeLock_);
    Tree& tree = TreeOf(scenes);
    const auto found = tree.groups.find(id);
    if (found == tree.groups.end()) return;
    // GetName returns a reference to the stored name, so this assignment renames the node. It must
    // come before Label, which builds the new text from it.
    found->second->GetName() = name;
    PostItemTexts(gui_, tree.control, {{tree.items[found->second.get()], Label(*found->second)}});
}

// Under the tree lock: the nodes of the group and below, its camera entries and item records.
void CGroupTreeBuilder::RemoveGroupNodes(Tree& tree, CKvGroupNode& group) {
    // Works on a copy of the child list, because each recursive call takes its group out of the
    // parent's list and would invalidate an iterator into it.
    const std::vector<KvNodeData*> children(group.GetChildren().begin(), group.GetChildren().end());
    for (KvNodeData* child : children) RemoveGroupNodes(tree, *static_cast<CKvGroupNode*>(child));
    // A copy, because the id is still needed as a key while the group that owns it is being
    // erased.
    const std::string id = group.GetId();
    const auto members = tree.cameras.find(id);
    if (members != tree.cameras.end()) {
        // Online counts are lowered and item records erased while the camera nodes still exist. A
        // record left behind would keep a dangling pointer as its key, and a new node at the same
        // address would inherit the old item.
        for (auto& [cameraId, camera] : members->second) {
            if (camera->GetState() == CKvCameraNode::kOnline) group.SubOnlineCount(1);
            tree.items.erase(camera.get());
        }
        tree.cameras.erase(members);  // the nodes lower the totals above them
    }
    // Unlinked only after the cameras are gone, since their totals are passed up through the
    // parents.
    if (CKvGroupNode* parent = group.GetParent()) parent->GetChildren().remove(&group);
    tree.items.erase(&group);
    // Destroys the group, so the reference passed in is dead from here on.
    tree.groups.erase(id);
}

void CGroupTreeBuilder::RemoveGroup(bool scenes, const std::string& id) {
    KvMutexGuard guard(treeLock_);
    Tree& tree = TreeOf(scenes);
    const auto found = tree.groups.find(id);
    if (found == tree.groups.end()) return;
    // One deletion is enough, since deleting a tree item takes its descendants with it. The handle
    // has to be read before the next call erases its record.
    PostDeleteItem(gui_, tree.control, tree.items[found->second.get()]);
    RemoveGroupNodes(tree, *found->second);
}

void CGroupTreeBuilder::RemoveMember(bool scenes, const std::string& groupId,
                                     const std::string& cameraId) {
    KvMutexGuard guard(treeLock_);
    Tree& tree = TreeOf(scenes);
    const auto members = tree.cameras.find(groupId);
    if (members == tree.cameras.end()) return;
    const auto camera = members->second.find(cameraId);
    if (camera == members->second.end()) return;
    CKvCameraNode& node = *camera->second;
    // The online count is lowered first, while the node can still tell its state and its parent.
    if (node.GetState() == CKvCameraNode::kOnline && node.GetParent() != nullptr)
        node.GetParent()->SubOnlineCount(1);
    const auto item = tree.items.find(&node);
    if (item != tree.items.end()) {
        PostDeleteItem(gui_, tree.control, item->second);
        tree.items.erase(item);
    }
    // Destroys the node, so this stays the last step.
    members->second.erase(camera);
}

// The ids are gathered under the lock and the groups removed after it is released, because
// RemoveGroup takes the lock itself and changes the list walked here. A group that vanishes in
// between is simply not found. The root folder stays.
void CGroupTreeBuilder::RemoveAll(bool scenes) {
    std::vector<std::string> ids;
    {
        KvMutexGuard guard(treeLock_);
        Tree& tree = TreeOf(scenes);
        if (tree.root == nullptr) return;
        for (KvNodeData* child : tree.root->GetChildren()) ids.push_back(child->GetId());
    }
    for (const std::string& id : ids) RemoveGroup(scenes, id);
}

std::vector<std::string> CGroupTreeBuilder::ChildNames(bool scenes, const std::string& parentId) {
    std::vector<std::string> names;
    KvMutexGuard guard(treeLock_);
    if (CKvGroupNode* parent = GroupOf(TreeOf(scenes), parentId))
        for (KvNodeData* child : parent->GetChildren()) names.push_back(child->GetName());
    return names;
}

// Follows the group's camera list, which is the order on display, not the id order of the member
// map. An unknown group gives an empty list.
std::vector<std::string> CGroupTreeBuilder::MemberIds(bool scenes, const std::string& groupId) {
    std::vector<std::string> ids;
    KvMutexGuard guard(treeLock_);
    if (CKvGroupNode* group = GroupOf(TreeOf(scenes), groupId))
        for (CKvCameraNode* camera : group->GetCameras()) ids.push_back(camera->GetId());
    return ids;
}

// Looks among the groups only, so the root folder's id is not found through it.
bool CGroupTreeBuilder::HasGroup(bool scenes, const std::string& id) {
    KvMutexGuard guard(treeLock_);
    return TreeOf(scenes).groups.count(id) != 0;
}
