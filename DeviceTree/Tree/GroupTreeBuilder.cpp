/*
 * Turns loaded custom groups and scenes into two trees of nodes and tree items, and keeps both in
 * step with camera states afterwards. A load sorts its objects, makes the root folder and descends
 * through the groups, adding cameras with the state the camera cache gives. Both trees use the
 * same structure and share one lock. The items map links a node to its tree item, and a camera
 * node without an entry there is known but not shown. State changes and hiding find nodes by group
 * id and camera id, then hand deletions, images and label texts to the GUI queue.
 */
#include "DeviceTree/Tree/GroupTreeBuilder.h"

#include "DeviceTree/Nodes/GroupLabel.h"
#include "DeviceTree/Tree/SkinLook.h"
#include "DeviceTree/Tree/TreePosts.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

// The label setting is read once, here, so the labels keep the form it had when the builder was
// made. The business pointer may be null; cameras then count as offline.
CGroupTreeBuilder::CGroupTreeBuilder(CCustomTreeCtrl& groupTree, CCustomTreeCtrl& sceneTree,
                                     IBusiness* business)
    : business_(business),
      onlineOnly_(OnlineCamerasOnly(business)),
      groups_(groupTree),
      scenes_(sceneTree) {}

CGroupTreeBuilder::~CGroupTreeBuilder() {
    KvMutexGuard guard(treeLock_);
    for (Tree* tree : {&groups_, &scenes_}) {
        // Cameras first: their destructors reach their groups.
        tree->cameras.clear();
        tree->groups.clear();
        tree->root.reset();
    }
}

bool CGroupTreeBuilder::OnCustomGroupsLoaded(KvObjectList& roots) {
    Build(groups_, roots, KvNodeType::kCustomGroupRoot, kGroupRootName);
    return true;
}

bool CGroupTreeBuilder::OnScenesLoaded(KvObjectList& roots) {
    Build(scenes_, roots, KvNodeType::kSceneRoot, kSceneRootName);
    return true;
}

// The lock is held from the root to the last label, so a state change from another thread waits
// and then finds the finished tree. A second load adds only groups whose ids are new, because
// BuildGroup passes over the known ones.
void CGroupTreeBuilder::Build(Tree& tree, KvObjectList& roots, int rootType, const char* rootName) {
    SortKvObjects(roots);
    KvMutexGuard guard(treeLock_);
    MakeRoot(tree, rootType, rootName);
    const HTREEITEM rootItem = tree.items[tree.root.get()];
    for (CKvObject* object : roots) {
        // A stopped build keeps what it has so far, and the labels below still match those nodes.
        if (stop) break;
        BuildGroup(tree, *object, *tree.root, rootItem);
    }
    PostLabels(tree);
}

void CGroupTreeBuilder::MakeRoot(Tree& tree, int rootType, const char* rootName) {
    // Loads and CreateRoots may come in either order; whichever is first makes the folder and the
    // others leave it alone.
    if (tree.root != nullptr) return;
    tree.root = std::make_unique<CKvGroupNode>(rootName, kRootId, rootType, nullptr);
    tree.items[tree.root.get()] = tree.control.InsertItemEx(
        TVI_ROOT, rootName, kGroupImage, kGroupSelectedImage, -1, -1, TVI_LAST);
}

void CGroupTreeBuilder::CreateRoots() {
    KvMutexGuard guard(treeLock_);
    MakeRoot(groups_, KvNodeType::kCustomGroupRoot, kGroupRootName);
    MakeRoot(scenes_, KvNodeType::kSceneRoot, kSceneRootName);
}

void CGroupTreeBuilder::BuildGroup(Tree& tree, CKvObject& object, CKvGroupNode& parent,
                                   HTREEITEM parentItem) {
    // The object's type decides which class the casts below use, for the id here and for the
    // children further down.
    const bool scene = object.GetType() == KvObjectType::kScene;
    const std::string id = scene ? static_cast<CKvSceneObj&>(object).scene.SceneId
                                 : static_cast<CKvCustomGrpObj&>(object).group.GroupId;
    // Ids are unique across the whole tree, not just among siblings. A repeated id is skipped with
    // everything below it.
    if (tree.groups.count(id) != 0) return;
    auto node = std::make_unique<CKvGroupNode>(
        object.GetName(), id.c_str(), scene ? KvNodeType::kScene : KvNodeType::kCustomGroup,
        &parent);
    parent.AddChild(node.get());
    const HTREEITEM item = tree.control.InsertItemEx(
        parentItem, object.GetName().c_str(), kGroupImage, kGroupSelectedImage, -1, -1, TVI_LAST);
    // The reference is taken while the pointer still owns the node; after the move into the map
    // the pointer is null, but the node stays at the same address.
    CKvGroupNode& group = *node;
    tree.items[node.get()] = item;
    // The group is registered before its children are visited, so a group that turns up again
    // below itself is skipped instead of recursing without end.
    tree.groups[id] = std::move(node);
    KvObjectList& children = scene ? static_cast<CKvSceneObj&>(object).children
                                   : static_cast<CKvCustomGrpObj&>(object).children;
    // Items are appended with TVI_LAST, so the order of this list becomes the order on screen.
    SortKvObjects(children);
    for (CKvObject* child : children) {
        // Each level tests the flag before its next child, so the whole recursion unwinds after
        // the current item.
        if (stop) return;
        switch (child->GetType()) {
            case KvObjectType::kCustomGroup:
                BuildGroup(tree, *child, group, item);
                break;
            case KvObjectType::kGroupCamera:
                AddCamera(tree, group, static_cast<CKvGroupCameraObj*>(child)->member.CameraId,
                          child->GetName(), KvNodeType::kGroupCamera);
                break;
            case KvObjectType::kSceneCamera: {
                const KvDOMAIN::Scene_Camera& member =
                    static_cast<CKvSceneCameraObj*>(child)->member;
                AddCamera(tree, group, member.CameraId, child->GetName(),
                          KvNodeType::kSceneCamera, member.ViewIndex);
                break;
            }
            default:
                break;
        }
    }
}

void CGroupTreeBuilder::AddCamera(Tree& tree, CKvGroupNode& group, const std::string& cameraId,
                                  const std::string& name, int cameraType, int viewIndex) {
    // A camera has one node per group that holds it, so the same id may appear under several
    // groups but only once within one.
    auto& members = tree.cameras[group.GetId()];
    if (members.count(cameraId) != 0) return;
    // The state as the camera cache holds it now.
    KvDOMAIN::Camera camera;
    // Without a business object, or when the cache does not know the camera, the camera counts as
    // offline.
    const int state = business_ != nullptr && business_->GetCamera(cameraId.c_str(), camera)
                          ? camera.Status
                          : CKvCameraNode::kOffline;
    auto node = std::make_unique<CKvCameraNode>(name, cameraId.c_str(), cameraType, &group);
    node->SetState(state);
    node->SetViewIndex(viewIndex);
    // Kept on the node because SetCameraState decides from it later, without asking the cache
    // again.
    node->SetHidesWhenOffline(camera.BeofflineHide);
    group.PlaceCamera(node.get());
    // A camera that asks to be left out while offline gets its item when it comes online.
    if (state == CKvCameraNode::kOnline || !camera.BeofflineHide) ShowCamera(tree, *node, group);
    // The move comes last because the steps above still use the node through this pointer.
    members[cameraId] = std::move(node);
}

// Appends the item as the group's last child, so a camera that reappears stands after the siblings
// already shown. The group's own item must be recorded before this is called.
void CGroupTreeBuilder::ShowCamera(Tree& tree, CKvCameraNode& node, CKvGroupNode& group) {
    const int state = node.GetState();
    tree.items[&node] = tree.control.InsertItemEx(tree.items[&group], node.GetName().c_str(),
                                                  CameraItemImage(state, false),
                                                  CameraItemImage(state, true), -1, -1, TVI_LAST);
}

// One camera can sit in several groups of both trees, so every member map is searched. For
// example, a hiding camera held by two groups comes online: each group gets a new item, and the
// tree's labels are posted once after the loop.
void CGroupTreeBuilder::SetCameraState(const char* id, int state) {
    KvMutexGuard guard(treeLock_);
    for (Tree* tree : {&groups_, &scenes_}) {
        bool changed = false;
        for (auto& [groupId, members] : tree->cameras) {
            const auto found = members.find(id);
            // ChangeState also filters: when it returns false the node needs no tree work and does
            // not trigger new labels.
            if (found == members.end() || !found->second->ChangeState(state)) continue;
            changed = true;
            CKvCameraNode& node = *found->second;
            const auto item = tree->items.find(&node);
            const bool shown = item != tree->items.end();
            // A camera that does not hide only changes its image. One that hides gains an item on
            // kOnline and loses it on any other state; if the item is already as it should be,
            // nothing happens.
            if (!node.HidesWhenOffline()) {
                if (shown) PostCameraImage(gui_, tree->control, item->second, node.GetState());
            } else if (node.GetState() == CKvCameraNode::kOnline && !shown) {
                if (CKvGroupNode* group = GroupOf(*tree, groupId)) ShowCamera(*tree, node, *group);
            } else if (node.GetState() != CKvCameraNode::kOnline && shown) {
                PostDeleteItem(gui_, tree->control, item->second);
                // The record goes at once, although the deletion itself runs later on the GUI
                // thread, so no later lookup hands out the dying item.
                tree->items.erase(item);
            }
        }
        if (changed) PostLabels(*tree);
    }
}

// Works on the custom groups only, never on the scenes. The nodes themselves are destroyed, so
// SetCameraState no longer finds these cameras until ShowHiddenGroupCameras builds them again from
// the recorded ids.
bool CGroupTreeBuilder::HideOfflineGroupCameras(GroupCameraIds& hidden) {
    KvMutexGuard guard(treeLock_);
    for (auto& [groupId, members] : groups_.cameras) {
        for (auto it = members.begin(); it != members.end() && !stop;) {
            if (it->second->GetState() != CKvCameraNode::kOffline) {
                ++it;
                continue;
            }
            // The id is copied out before the erase below destroys the map entry that holds it.
            hidden[groupId].push_back(it->first);
            const auto item = groups_.items.find(it->second.get());
            // A camera that hides when offline may have no item already; it is still recorded and
            // removed.
            if (item != groups_.items.end()) {
                PostDeleteItem(gui_, groups_.control, item->second);
                groups_.items.erase(item);
            }
            it = members.erase(it);  // lowers the totals above it
        }
    }
    PostLabels(groups_);
    return true;
}

// The lock is taken anew for each camera and not held during this method's own cache lookup, so
// other threads get their turn in a long list. A group may vanish in between, which is why it is
// looked up again each time.
bool CGroupTreeBuilder::ShowHiddenGroupCameras(GroupCameraIds& hidden) {
    for (const auto& [groupId, cameraIds] : hidden) {
        for (const std::string& cameraId : cameraIds) {
            if (stop) return true;
            KvDOMAIN::Camera camera;
            // A camera the cache no longer knows is not put back.
            if (business_ == nullptr || !business_->GetCamera(cameraId.c_str(), camera)) continue;
            KvMutexGuard guard(treeLock_);
            const auto group = groups_.groups.find(groupId);
            if (group == groups_.groups.end()) continue;
            // AddCamera reads the state afresh and ignores a camera the group already holds.
            AddCamera(groups_, *group->second, cameraId, camera.Name, KvNodeType::kGroupCamera);
        }
    }
    KvMutexGuard guard(treeLock_);
    PostLabels(groups_);
    return true;
}

std::string CGroupTreeBuilder::Label(CKvGroupNode& group) const {
    return plainLabels ? group.GetName() : GroupLabel(group, onlineOnly_);
}

// Call under the tree lock. The texts are worked out here, so the GUI thread receives only items
// and finished strings and need not touch nodes that may be gone by then.
void CGroupTreeBuilder::PostLabels(Tree& tree) {
    ItemTexts labels;
    if (tree.root != nullptr) labels.emplace_back(tree.items[tree.root.get()], Label(*tree.root));
    for (auto& [id, group] : tree.groups)
        labels.emplace_back(tree.items[group.get()], Label(*group));
    PostItemTexts(gui_, tree.control, std::move(labels));
}

std::string CGroupTreeBuilder::LabelOf(bool scenes, const std::string& groupId) {
    KvMutexGuard guard(treeLock_);
    Tree& tree = TreeOf(scenes);
    if (groupId == kRootId) return tree.root ? Label(*tree.root) : std::string();
    const auto found = tree.groups.find(groupId);
    return found == tree.groups.end() ? std::string() : Label(*found->second);
}

// An empty camera id asks for the group's own item. The result is 0 for an unknown group or
// camera, and also for a known camera that is not shown at the moment.
HTREEITEM CGroupTreeBuilder::ItemOf(bool scenes, const std::string& groupId,
                                    const std::string& cameraId) {
    KvMutexGuard guard(treeLock_);
    Tree& tree = TreeOf(scenes);
    if (cameraId.empty()) {
        if (groupId == kRootId) return tree.root ? tree.items[tree.root.get()] : 0;
        const auto found = tree.groups.find(groupId);
        return found == tree.groups.end() ? 0 : tree.items[found->second.get()];
    }
    const auto members = tree.cameras.find(groupId);
    if (members == tree.cameras.end()) return 0;
    const auto camera = members->second.find(cameraId);
    if (camera == members->second.end()) return 0;
    const auto item = tree.items.find(camera->second.get());
    return item == tree.items.end() ? 0 : item->second;
}

// The callback runs with the lock held, once per shown node, so a camera in two groups is visited
// twice. The node reference must not be kept after the callback returns.
void CGroupTreeBuilder::VisitCamera(const std::string& id,
                                    const std::function<void(CKvCameraNode&, HTREEITEM)>& visit) {
    KvMutexGuard guard(treeLock_);
    for (Tree* tree : {&groups_, &scenes_}) {
        for (auto& [groupId, members] : tree->cameras) {
            const auto found = members.find(id);
            if (found == members.end()) continue;
            const auto item = tree->items.find(found->second.get());
            if (item != tree->items.end()) visit(*found->second, item->second);
        }
    }
}

bool CGroupTreeBuilder::DescribeItem(HTREEITEM item, KvItemInfo& out) {
    KvMutexGuard guard(treeLock_);
    for (Tree* tree : {&groups_, &scenes_}) {
        // The map is keyed by node, so finding a node by its item means walking through the
        // entries.
        for (const auto& [node, at] : tree->items) {
            if (at != item) continue;
            // The cast is valid because only the map key is const; the nodes were created as
            // non-const objects.
            DescribeTreeNode(*const_cast<KvNodeData*>(node), out);
            return true;
        }
    }
    return false;
}

// Returns descriptions instead of node pointers, so the caller can use them after the lock is
// released. The root folder is not among the groups, so its id gives an empty list.
std::vector<KvItemInfo> CGroupTreeBuilder::OwnCameras(bool scenes, const std::string& groupId) {
    std::vector<KvItemInfo> cameras;
    KvMutexGuard guard(treeLock_);
    Tree& tree = TreeOf(scenes);
    const auto group = tree.groups.find(groupId);
    if (group == tree.groups.end()) return cameras;
    for (CKvCameraNode* camera : group->second->GetCameras()) {
        cameras.emplace_back();
        DescribeTreeNode(*camera, cameras.back());
    }
    return cameras;
}
