/*
 * Builds the department and camera tree and keeps it in step with camera states and with the
 * hiding of offline cameras. groups_ and cameras_ own the nodes by id, items_ maps each node's
 * address to its tree item, and treeLock_ guards all three. OnTreeLoaded fills them through
 * BuildGroup; later changes come through SetCameraState, HideOfflineCameras and ShowHiddenCameras.
 * New items are inserted directly, while deletions, images and label texts are posted through
 * gui_. Records are fetched from business_ before the lock is taken.
 */
#include "DeviceTree/Tree/DepartmentTreeBuilder.h"

#include <algorithm>

#include "DeviceTree/Nodes/GroupLabel.h"
#include "DeviceTree/Tree/SkinLook.h"
#include "DeviceTree/Tree/TreePosts.h"
#include "DeviceTree/Tree/TreeItemInfo.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

CDepartmentTreeBuilder::CDepartmentTreeBuilder(CCustomTreeCtrl& tree, IBusiness* business)
    : tree_(tree), business_(business), onlineOnly_(OnlineCamerasOnly(business)) {}

CDepartmentTreeBuilder::~CDepartmentTreeBuilder() {
    KvMutexGuard guard(treeLock_);
    // Cameras first: their destructors reach their groups.
    cameras_.clear();
    groups_.clear();
}

bool CDepartmentTreeBuilder::OnTreeLoaded(KvObjectList& roots) {
    SortKvObjects(roots);
    {
        KvMutexGuard guard(treeLock_);
        // With rootsFirst, each root goes after the one inserted before it, which keeps the sorted
        // order: A and B put above an existing X give A, B, X. Using TVI_FIRST for both would give
        // B, A, X.
        HTREEITEM after = rootsFirst ? TVI_FIRST : TVI_LAST;
        for (CKvObject* root : roots) {
            if (stop) break;
            const HTREEITEM item =
                BuildGroup(*static_cast<CKvGroupObj*>(root), nullptr, TVI_ROOT, after);
            // BuildGroup returns 0 for a department already in the tree; after then keeps pointing
            // at the last root really inserted.
            if (rootsFirst && item != 0) after = item;
        }
        PostLabels();
    }
    loaded_ = true;
    return true;
}

// Adds the department's node and item, then its children, depth first. The caller holds the tree
// lock. Children are sorted before the walk, so appending each one is enough to show them in
// order. When stop is set the walk ends early and what was built so far stays.
HTREEITEM CDepartmentTreeBuilder::BuildGroup(CKvGroupObj& object, CKvGroupNode* parent,
                                             HTREEITEM parentItem, HTREEITEM after) {
    const KvDOMAIN::Department& department = object.department;
    if (groups_.count(department.DeviceID) != 0) return 0;
    auto node = std::make_unique<CKvGroupNode>(department.Name, department.DeviceID,
                                               KvNodeType::kDepartment, parent);
    if (parent != nullptr)
        parent->AddChild(node.get());
    else
        roots_.push_back(node.get());
    const HTREEITEM item = tree_.InsertItemEx(parentItem, department.Name.c_str(), kGroupImage,
                                              kGroupSelectedImage, -1, -1, after);
    // node is moved into groups_ two lines below, so the object is reached through this reference;
    // the move leaves its address, the key in items_, unchanged.
    CKvGroupNode& group = *node;
    items_[node.get()] = item;
    groups_[department.DeviceID] = std::move(node);
    SortKvObjects(object.children);
    for (CKvObject* child : object.children) {
        if (stop) return item;
        if (child->GetType() == KvObjectType::kDepartment) {
            auto& sub = *static_cast<CKvGroupObj*>(child);
            // A department below the top without a camera to show gets no item. Roots come
            // straight from OnTreeLoaded and are not tested, so an empty root still appears.
            if (HasShowableCamera(sub)) BuildGroup(sub, &group, item, TVI_LAST);
            continue;
        }
        const KvDOMAIN::Camera& camera = static_cast<CKvCameraObj*>(child)->camera;
        // A camera skipped here gets its node later, when SetCameraState reports it online and
        // InsertHiddenCamera runs.
        if (camera.BeofflineHide && camera.Status == 0) continue;
        AddCameraNode(camera, group, item);
    }
    return item;
}

void CDepartmentTreeBuilder::AddCameraNode(const KvDOMAIN::Camera& camera, CKvGroupNode& group,
                                           HTREEITEM groupItem) {
    // A camera has one node in the whole tree: if its id turns up under a second department, the
    // first place stays.
    if (cameras_.count(camera.DeviceID) != 0) return;
    auto node = std::make_unique<CKvCameraNode>(camera.Name, camera.DeviceID,
                                                KvNodeType::kDepartmentCamera, &group);
    node->SetState(camera.Status);
    node->SetHidesWhenOffline(camera.BeofflineHide);
    group.PlaceCamera(node.get());
    items_[node.get()] =
        tree_.InsertItemEx(groupItem, camera.Name.c_str(), CameraItemImage(camera.Status, false),
                           CameraItemImage(camera.Status, true), -1, -1, TVI_LAST);
    cameras_[camera.DeviceID] = std::move(node);
}

void CDepartmentTreeBuilder::SetCameraState(const char* id, int state) {
    {
        KvMutexGuard guard(treeLock_);
        const auto found = cameras_.find(id);
        if (found != cameras_.end()) {
            ApplyState(*found->second, state);
            return;
        }
    }
    // Called after the block above has released the lock, because InsertHiddenCamera queries
    // business_ first and then takes the lock itself. Any other state for an unknown id is
    // ignored.
    if (state == CKvCameraNode::kOnline) InsertHiddenCamera(id);
}

// Under the tree lock.
void CDepartmentTreeBuilder::ApplyState(CKvCameraNode& camera, int state) {
    // Any state but online removes such a camera. The call destroys the node, so camera must not
    // be touched after it.
    if (state != CKvCameraNode::kOnline && camera.HidesWhenOffline()) {
        RemoveHiddenCamera(camera);
        return;
    }
    if (!camera.ChangeState(state)) return;
    const int next = camera.GetState();
    PostCameraImage(gui_, tree_, items_[&camera], next);
    // Only the groups from the camera's own up to the root count this camera, so only their labels
    // are posted: for a camera in root/A/B these are B, A and root.
    std::vector<CKvGroupNode*> chain;
    for (CKvGroupNode* group = camera.GetParent(); group != nullptr; group = group->GetParent())
        chain.push_back(group);
    PostLabels(chain);
}

// Removes the offline cameras and the groups this leaves empty, and appends their ids to the two
// lists, in a form ShowHiddenCameras can take to put them back.
bool CDepartmentTreeBuilder::HideOfflineCameras(IdList& groupIds, IdList& cameraIds) {
    KvMutexGuard guard(treeLock_);
    size_t removed = 0;
    for (auto it = cameras_.begin(); it != cameras_.end() && !stop;) {
        if (it->second->GetState() != CKvCameraNode::kOffline) {
            ++it;
            continue;
        }
        cameraIds.push_back(it->first);
        // The item is looked up and its entry erased while the node still exists, since items_ is
        // keyed by the node's address and the erase from cameras_ destroys the node.
        PostDeleteItem(gui_, tree_, items_[it->second.get()]);
        items_.erase(it->second.get());
        it = cameras_.erase(it);  // lowers the totals above it
        // Labels are also refreshed after every kLabelBatch removals, so the counts shown follow a
        // long run.
        if (++removed % kLabelBatch == 0) PostLabels();
    }
    // Groups left without cameras go, parents before their children; a root keeps its item.
    for (CKvGroupNode* root : roots_) PruneEmptyGroups(*root, groupIds);
    PostLabels();
    return true;
}

void CDepartmentTreeBuilder::PruneEmptyGroups(CKvGroupNode& group, IdList& groupIds) {
    // Walks a copy, because the loop removes entries from the group's own child list.
    const std::vector<KvNodeData*> children(group.GetChildren().begin(), group.GetChildren().end());
    for (KvNodeData* child : children) {
        auto& sub = *static_cast<CKvGroupNode*>(child);
        if (sub.GetCameraCount() != 0) {
            PruneEmptyGroups(sub, groupIds);
            continue;
        }
        // The steps need this order: unlink the group from its parent, read its item for the
        // deletion, then destroy it. Only the top item's deletion is posted; the groups below it
        // just lose their entries.
        group.GetChildren().remove(child);
        PostDeleteItem(gui_, tree_, items_[&sub]);
        RemoveGroupSubtree(sub, groupIds);
    }
}

// Lists the group's id before those of its children, so that PlaceGroup later finds each parent in
// place, but destroys the children first. The erase from groups_ ends the group's life and must
// stay last. The caller has already unlinked the top group from its parent.
void CDepartmentTreeBuilder::RemoveGroupSubtree(CKvGroupNode& group, IdList& groupIds) {
    groupIds.push_back(group.GetId());
    for (KvNodeData* child : group.GetChildren())
        RemoveGroupSubtree(*static_cast<CKvGroupNode*>(child), groupIds);
    items_.erase(&group);
    groups_.erase(group.GetId());
}

bool CDepartmentTreeBuilder::ShowHiddenCameras(IdList& groupIds, IdList& cameraIds) {
    for (const std::string& id : groupIds) {
        if (stop) return true;
        KvDOMAIN::Department department;
        // A department whose record cannot be read is skipped. The query runs before the lock is
        // taken, so a slow answer does not hold up other users of the tree.
        if (business_ == nullptr || !business_->GetDepartment(id.c_str(), department)) continue;
        KvMutexGuard guard(treeLock_);
        PlaceGroup(department);
    }
    // The lock is taken anew for each camera and once more for the labels of each batch, which
    // lets state changes in between.
    for (size_t start = 0; start < cameraIds.size() && !stop; start += kLabelBatch) {
        const size_t end = std::min(cameraIds.size(), start + kLabelBatch);
        for (size_t i = start; i < end && !stop; ++i) {
            KvDOMAIN::Camera camera;
            if (business_ == nullptr || !business_->GetCamera(cameraIds[i].c_str(), camera))
                continue;
            KvMutexGuard guard(treeLock_);
            const auto group = groups_.find(camera.ParentGroupID);
            // A camera whose department has no node is skipped; that is why the groups are placed
            // first.
            if (group == groups_.end()) continue;
            AddCameraNode(camera, *group->second, items_[group->second.get()]);
        }
        KvMutexGuard guard(treeLock_);
        PostLabels();
    }
    return true;
}

// Returns the department's node, making it if needed. When the parent has no node, the department
// becomes a root at the end, so callers place parents first. The caller holds the tree lock.
CKvGroupNode* CDepartmentTreeBuilder::PlaceGroup(const KvDOMAIN::Department& department) {
    if (groups_.count(department.DeviceID) != 0) return groups_[department.DeviceID].get();
    const auto parentIt = groups_.find(department.ParentID);
    CKvGroupNode* parent = parentIt == groups_.end() ? nullptr : parentIt->second.get();
    auto node = std::make_unique<CKvGroupNode>(department.Name, department.DeviceID,
                                               KvNodeType::kDepartment, parent);
    HTREEITEM parentItem = TVI_ROOT;
    HTREEITEM after = TVI_LAST;
    if (parent != nullptr) {
        parentItem = items_[parent];
        const std::string before = parent->InsertChildSorted(node.get());
        // before is the id of the sibling that now precedes the new group, empty when there is
        // none. Placing B between A and C gives A's id, and the item goes after A's.
        after = before.empty() ? TVI_FIRST : items_[groups_[before].get()];
    } else {
        roots_.push_back(node.get());
    }
    CKvGroupNode* placed = node.get();
    items_[placed] = tree_.InsertItemEx(parentItem, department.Name.c_str(), kGroupImage,
                                        kGroupSelectedImage, -1, -1, after);
    groups_[department.DeviceID] = std::move(node);
    return placed;
}

void CDepartmentTreeBuilder::PostLabels() {
    std::vector<CKvGroupNode*> all;
    all.reserve(groups_.size());
    for (auto& entry : groups_) all.push_back(entry.second.get());
    PostLabels(all);
}

// The texts are worked out here, from the counts at the time of the call, so the caller must hold
// the tree lock and have finished its changes to the nodes.
void CDepartmentTreeBuilder::PostLabels(const std::vector<CKvGroupNode*>& groups) {
    ItemTexts labels;
    labels.reserve(groups.size());
    for (CKvGroupNode* group : groups)
        labels.emplace_back(items_[group], GroupLabel(*group, onlineOnly_));
    PostItemTexts(gui_, tree_, std::move(labels));
}

// visit runs under the tree lock and ends the walk by returning false. It must not remove cameras,
// as the loop is walking cameras_.
void CDepartmentTreeBuilder::ForEachCamera(const std::function<bool(CKvCameraNode&)>& visit) {
    KvMutexGuard guard(treeLock_);
    for (auto& entry : cameras_)
        if (!visit(*entry.second)) return;
}

// The node stays owned by groups_ and the pointer is good only until the group is removed; the
// lock covers just the lookup.
CKvGroupNode* CDepartmentTreeBuilder::FindGroup(const std::string& id) {
    KvMutexGuard guard(treeLock_);
    const auto found = groups_.find(id);
    return found == groups_.end() ? nullptr : found->second.get();
}

CKvCameraNode* CDepartmentTreeBuilder::FindCamera(const std::string& id) {
    KvMutexGuard guard(treeLock_);
    const auto found = cameras_.find(id);
    return found == cameras_.end() ? nullptr : found->second.get();
}

HTREEITEM CDepartmentTreeBuilder::ItemOf(const std::string& id) {
    KvMutexGuard guard(treeLock_);
    // items_ is keyed by node, so an id takes a walk through the entries, groups and cameras
    // alike.
    for (const auto& [node, item] : items_)
        if (id == node->GetId()) return item;
    return 0;
}

void CDepartmentTreeBuilder::RefreshLabels() {
    const bool onlineOnly = OnlineCamerasOnly(business_);
    KvMutexGuard guard(treeLock_);
    // Set under the lock, where PostLabels reads it, while the setting itself was fetched before.
    onlineOnly_ = onlineOnly;
    PostLabels();
}

// Hands over the node and its item with the lock held, so neither can be removed by another thread
// during visit. An unknown id calls nothing.
void CDepartmentTreeBuilder::VisitCamera(
    const std::string& id, const std::function<void(CKvCameraNode&, HTREEITEM)>& visit) {
    KvMutexGuard guard(treeLock_);
    const auto found = cameras_.find(id);
    if (found == cameras_.end()) return;
    const auto item = items_.find(found->second.get());
    if (item != items_.end()) visit(*found->second, item->second);
}

bool CDepartmentTreeBuilder::DescribeItem(HTREEITEM item, KvItemInfo& out) {
    KvMutexGuard guard(treeLock_);
    for (const auto& [node, at] : items_) {
        if (at != item) continue;
        DescribeTreeNode(*const_cast<KvNodeData*>(node), out);
        return true;
    }
    return false;
}

std::vector<KvItemInfo> CDepartmentTreeBuilder::OwnCameras(const std::string& groupId) {
    std::vector<KvItemInfo> cameras;
    KvMutexGuard guard(treeLock_);
    const auto group = groups_.find(groupId);
    if (group == groups_.end()) return cameras;
    // Covers the cameras held directly by this group, not those of its subgroups. The result is
    // filled under the lock and can be used after it.
    for (CKvCameraNode* camera : group->second->GetCameras()) {
        cameras.emplace_back();
        DescribeTreeNode(*camera, cameras.back());
    }
    return cameras;
}

std::vector<std::pair<std::string, std::string>> CDepartmentTreeBuilder::CameraNames() {
    std::vector<std::pair<std::string, std::string>> names;
    KvMutexGuard guard(treeLock_);
    names.reserve(cameras_.size());
    for (const auto& [id, camera] : cameras_) names.emplace_back(id, camera->GetName());
    return names;
}

// Under the tree lock.
void CDepartmentTreeBuilder::RemoveHiddenCamera(CKvCameraNode& camera) {
    CKvGroupNode* group = camera.GetParent();
    // ApplyState calls this before changing the state, so a camera that was online is still
    // counted as such and must be taken off the online count here; the erase below lowers the
    // totals.
    if (camera.GetState() == CKvCameraNode::kOnline && group != nullptr) group->SubOnlineCount(1);
    PostDeleteItem(gui_, tree_, items_[&camera]);
    items_.erase(&camera);
    cameras_.erase(camera.GetId());  // lowers the totals above it
    IdList gone;
    // Climbs while groups are empty and stops at a root, which keeps its item. If root/A/B held
    // only this camera, B goes, then A, and root stays. parent is read first because
    // RemoveGroupSubtree destroys group.
    while (group != nullptr && group->GetCameraCount() == 0 && group->GetParent() != nullptr) {
        CKvGroupNode* parent = group->GetParent();
        parent->GetChildren().remove(group);
        PostDeleteItem(gui_, tree_, items_[group]);
        RemoveGroupSubtree(*group, gone);
        group = parent;
    }
    std::vector<CKvGroupNode*> chain;
    for (; group != nullptr; group = group->GetParent()) chain.push_back(group);
    PostLabels(chain);
}

// Without the tree lock: the record and the departments on its path are read first.
void CDepartmentTreeBuilder::InsertHiddenCamera(const std::string& id) {
    KvDOMAIN::Camera camera;
    if (business_ == nullptr || !business_->GetCamera(id.c_str(), camera) ||
        !camera.BeofflineHide || camera.Status != CKvCameraNode::kOnline)
        return;
    // The path from the camera's department up to a top-level one, bounded against a loop.
    constexpr int kMaxDepth = 64;
    std::vector<KvDOMAIN::Department> path;
    std::string next = camera.ParentGroupID;
    // path runs from the camera's department upwards; it ends at an empty parent id, at a record
    // that cannot be read, or at 64 departments.
    while (!next.empty() && static_cast<int>(path.size()) < kMaxDepth) {
        KvDOMAIN::Department department;
        if (!business_->GetDepartment(next.c_str(), department)) break;
        path.push_back(department);
        next = department.ParentID;
    }
    KvMutexGuard guard(treeLock_);
    // Checked again, since another thread may have added the camera while the lock was free.
    if (cameras_.count(id) != 0) return;
    // Goes from the top down, so each parent is placed before its child. For path C, B, A, with A
    // at the top, A must already have a node: top-level departments are not made here. Without A,
    // B and C are skipped too, and the lookup below ends the call with no camera added.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const bool placed = groups_.count(it->DeviceID) != 0;
        const bool parentPlaced = it->ParentID[0] == '\0' || groups_.count(it->ParentID) != 0;
        if (!placed && parentPlaced && it->ParentID[0] != '\0') PlaceGroup(*it);
    }
    const auto group = groups_.find(camera.ParentGroupID);
    if (group == groups_.end()) return;
    AddCameraNode(camera, *group->second, items_[group->second.get()]);
    PostLabels();
}
