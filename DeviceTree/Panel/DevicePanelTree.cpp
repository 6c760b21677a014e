/*
 * Builds a tree of departments and cameras and keeps it current. A loader's thread inserts the
 * items in OnTreeLoaded, pausing after each batch, and posts labels and item data to the GUI
 * thread; camera states that arrive before the build has ended wait in pending_. Later a state
 * changes a camera's image, or adds or removes a camera that is hidden when offline, together with
 * its departments. The maps own the nodes and are guarded by lock_; pending_ and built_ have
 * pending_lock_, which is taken inside lock_ or alone, never the other way round.
 */
#include "DeviceTree/Panel/DevicePanelTree.h"

#include <chrono>
#include <cstdio>

#include "DeviceTree/Nodes/GroupLabel.h"
#include "DeviceTree/Tree/SkinLook.h"
#include "DeviceTree/Tree/TreePosts.h"
#include "Platform/Ui/GuiThread.h"
#include "Platform/Win/DebugOutput.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

namespace {

// A department chain deeper than this is taken as a loop in the platform's data.
constexpr int kMaxDepartmentDepth = 64;
// A search reads this many cameras under the lock at a time.
constexpr size_t kSearchStretch = 500;

bool Hidden(const KvDOMAIN::Camera& camera) { return camera.BeofflineHide && camera.Status != 1; }

}  // namespace

CDevicePanelTree::CDevicePanelTree(CCustomTreeCtrl& tree, IBusiness* business)
    : tree_(tree), business_(business) {
    lock_.Init();
}

CDevicePanelTree::~CDevicePanelTree() {
    KvMutexGuard guard(lock_);
    // Camera nodes hold a pointer to their group node, so they are destroyed while the groups
    // still exist.
    cameras_.clear();
    groups_.clear();
}

bool CDevicePanelTree::OnDepartmentsAdded(DepartmentMap& departments) {
    for (auto& entry : departments) OnDepartmentAdded(entry.second);
    return true;
}

bool CDevicePanelTree::OnDepartmentAdded(KvDOMAIN::Department&) {
    KvMutexGuard guard(lock_);
    return false;
}

bool CDevicePanelTree::OnCamerasAdded(CameraMap& cameras) {
    for (auto& entry : cameras) OnCameraAdded(entry.second);
    return true;
}

std::string CDevicePanelTree::Label(CKvGroupNode& group, bool counts) const {
    return GroupLabel(group, !counts);
}

bool CDevicePanelTree::ShowsCounts() const { return !OnlineCamerasOnly(business_); }

CKvGroupNode* CDevicePanelTree::InsertGroup(const KvDOMAIN::Department& d, CKvGroupNode* parent,
                                            HTREEITEM parentItem, HTREEITEM after) {
    auto node = std::make_unique<CKvGroupNode>(d.Name, d.DeviceID, KvNodeType::kDepartment, parent);
    const HTREEITEM item = tree_.InsertItemEx(parentItem, Label(*node, ShowsCounts()).c_str(),
                                              kGroupImage, kGroupSelectedImage, -1, -1, after);
    if (item == 0) return nullptr;
    CKvGroupNode* placed = node.get();
    // The item's data is not set here, as the build runs on the loader's thread; PostAllLabels
    // sends these pairs on to the GUI thread.
    unposted_.emplace_back(item, placed);
    groups_[d.DeviceID] = GroupEntry{std::move(node), item};
    return placed;
}

// The loader's thread.
bool CDevicePanelTree::OnTreeLoaded(KvObjectList& roots) {
    const auto began = std::chrono::steady_clock::now();
    SortKvObjects(roots);
    bool emptied = false;  // a new load emptied the tree: this build's end is not its
    {
        KvMutexGuard guard(lock_);
        // Clear raises clears_, so a different value later tells that the nodes made so far have
        // been destroyed.
        const unsigned clears = clears_;
        for (CKvObject* root : roots) {
            if (closing) break;
            auto& object = *static_cast<CKvGroupObj*>(root);
            if (groups_.count(object.department.DeviceID) != 0) continue;
            // Each top level goes before the ones already there.
            CKvGroupNode* group =
                InsertGroup(object.department, nullptr, TVI_ROOT, TVI_FIRST);
            if (group == nullptr) continue;
            const HTREEITEM item = groups_[object.department.DeviceID].item;
            // A false result may mean that group and item are gone, so the loop is left without
            // touching either.
            if (!AddChildren(object, *group, item, clears)) break;
            CCustomTreeCtrl* tree = &tree_;
            gui_.Post([tree, item] { tree->ExpandItem(item); });
            PostAllLabels();
        }
        // Built under lock_, so that a tree emptied after this is never taken as built.
        emptied = clears_ != clears;
        if (!emptied) {
            // A state that finds built_ false is in pending_ before ApplyPendingStates is posted,
            // and one that finds it true is posted by itself, so none falls between the two.
            std::lock_guard<std::mutex> pending(pending_lock_);
            built_ = true;
        }
    }
    const long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - began)
                                          .count());
    char text[64];
    std::snprintf(text, sizeof text, "\n 树列表创建用时:%ld", ms);
    OutputDebugStringA(text);
    if (emptied) return true;
    gui_.Post([this] { ApplyPendingStates(); });
    return true;
}

// Under lock_. False when the build is to end: the panel closes or the tree was emptied.
bool CDevicePanelTree::AddChildren(CKvGroupObj& object, CKvGroupNode& group, HTREEITEM item,
                                   unsigned clears) {
    SortKvObjects(object.children);
    for (CKvObject* child : object.children) {
        if (closing) return false;
        if (child->GetType() == KvObjectType::kDepartment) {
            auto& sub = *static_cast<CKvGroupObj*>(child);
            if (!HasShowableCamera(sub) || groups_.count(sub.department.DeviceID) != 0) continue;
            CKvGroupNode* node = InsertGroup(sub.department, &group, item, TVI_LAST);
            if (node == nullptr) continue;
            // Added only once the item exists: the child list does not own its nodes, and a failed
            // InsertGroup has already freed the one it made.
            group.AddChild(node);
            if (!AddChildren(sub, *node, groups_[sub.department.DeviceID].item, clears))
                return false;
            continue;
        }
        if (!InsertLoadedCamera(static_cast<CKvCameraObj*>(child)->camera, group, item, clears))
            return false;
    }
    return true;
}

bool CDevicePanelTree::InsertLoadedCamera(const KvDOMAIN::Camera& camera, CKvGroupNode& group,
                                          HTREEITEM groupItem, unsigned clears) {
    // True means go on with the next child, not that a camera was inserted.
    if (Hidden(camera) || cameras_.count(camera.DeviceID) != 0) return true;
    auto node = std::make_unique<CKvCameraNode>(camera.Name, camera.DeviceID,
                                                KvNodeType::kDepartmentCamera, &group);
    const int state = camera.Status == 1 ? CKvCameraNode::kOnline : CKvCameraNode::kOffline;
    const HTREEITEM item =
        tree_.InsertItemEx(groupItem, camera.Name.c_str(), CameraItemImage(state, false),
                           CameraItemImage(state, true), -1, -1, TVI_LAST);
    if (item == 0) return true;
    // The state must be set before PlaceCamera, which reads it to decide whether the online counts
    // rise.
    node->SetState(state);
    group.PlaceCamera(node.get());
    unposted_.emplace_back(item, node.get());
    cameraOfItem_[item] = camera.DeviceID;
    cameras_[camera.DeviceID] = CameraEntry{std::move(node), item};
    // The counter runs on across departments, so one batch may span many small ones. At a full
    // batch the labels are sent with the counts reached so far, and then the build pauses.
    if (++buildCount_ < kLabelBatch) return true;
    buildCount_ = 0;
    PostAllLabels();
    return PaceBuild(clears);
}

// Under lock_, held once by the build: it is left while the GUI thread catches up, so that
// nothing there waits for the build. False when the panel closes, or when the tree was
// emptied meanwhile: the nodes the build stands in are gone then.
bool CDevicePanelTree::PaceBuild(unsigned clears) {
    // The guard in OnTreeLoaded still expects to hold the lock, so it must be taken again before
    // returning, even when the build is to end.
    lock_.Unlock();
    WaitForGuiCatchUp();
    lock_.Lock(__FILE__, __LINE__);
    return !closing && clears_ == clears;
}

// The marker of the batch before is waited for, and this batch's posted: the loader goes on
// while the GUI thread takes in the batch before, and is never more than two ahead. In short
// steps, so that a closing panel does not wait for a GUI thread that waits for the loader.
void CDevicePanelTree::WaitForGuiCatchUp() {
    // On the GUI thread the wait would hold up the very thread that has to run the marker.
    if (GuiThread::Instance().IsCurrent() || closing) return;
    const std::shared_ptr<CatchUpMarker> previous = std::move(catchUp_);
    auto marker = std::make_shared<CatchUpMarker>();
    // The lambda shares ownership of the marker, so it can still run after the loader has given up
    // waiting for it.
    gui_.Post([marker] {
        std::lock_guard<std::mutex> guard(marker->lock);
        marker->done = true;
        marker->reached.notify_all();
    });
    catchUp_ = marker;
    if (previous == nullptr) return;
    std::unique_lock<std::mutex> guard(previous->lock);
    // The wait is cut into steps of at most about 10 ms so that closing is seen soon; after
    // kCatchUpMs in all the build goes on without the marker.
    for (int waited = 0; !previous->done && !closing && waited < kCatchUpMs; waited += 10)
        previous->reached.wait_for(guard, std::chrono::milliseconds(10));
}

// Under lock_: the labels, and the nodes of the items made since the last time.
void CDevicePanelTree::PostAllLabels() {
    const bool counts = ShowsCounts();
    ItemTexts labels;
    labels.reserve(groups_.size());
    // All groups are labelled again, as the cameras of a batch may have raised counts in several
    // departments and their ancestors. The texts are made here, under lock_, because they are read
    // from the nodes.
    for (auto& [id, entry] : groups_) labels.emplace_back(entry.item, Label(*entry.node, counts));
    PostItemTexts(gui_, tree_, std::move(labels));
    if (unposted_.empty()) return;
    CCustomTreeCtrl* tree = &tree_;
    gui_.Post([tree, data = std::move(unposted_)] {
        for (const auto& [item, node] : data)
            tree->SetItemData(item, reinterpret_cast<DWORD_PTR>(node));
    });
    unposted_.clear();
}

void CDevicePanelTree::OnCameraState(const std::string& id, int state) {
    if (id.empty() || closing) return;
    {
        std::lock_guard<std::mutex> guard(pending_lock_);
        if (!built_) {
            // Only the latest state of a camera is kept: 1, 0, 1 before the build has ended is
            // applied once, as 1.
            pending_[id] = state;
            return;
        }
    }
    gui_.Post([this, id, state] { ApplyCameraState(id, state); });
}

void CDevicePanelTree::ApplyPendingStates() {
    std::map<std::string, int> pending;
    {
        std::lock_guard<std::mutex> guard(pending_lock_);
        // Swapped out so that pending_lock_ is free while the states are applied. ApplyCameraState
        // takes lock_, and OnTreeLoaded takes pending_lock_ while holding lock_, so keeping it
        // here could deadlock.
        pending.swap(pending_);
    }
    for (const auto& [id, state] : pending) ApplyCameraState(id, state);
    if (onBuilt) onBuilt();
}

void CDevicePanelTree::ApplyCameraState(const std::string& id, int state) {
    KvDOMAIN::Camera camera;
    // A camera the business library no longer knows is followed as one always shown.
    const bool known = business_ != nullptr && business_->GetCamera(id.c_str(), camera);
    if (known && camera.BeofflineHide) {
        // For such a camera a state other than 0 counts as online, while the code for the other
        // cameras ignores values besides 0 and 1.
        if (state == 0) {
            RemoveCamera(id);
        } else {
            // AddCamera takes the image and the counts from Status, and the record just read may
            // hold another value than the notified state.
            camera.Status = 1;
            AddCamera(camera);
        }
        return;
    }
    KvMutexGuard guard(lock_);
    const auto found = cameras_.find(id);
    if (found == cameras_.end()) return;
    CKvCameraNode& node = *found->second.node;
    if (state != 0 && state != 1) return;
    if (!node.ChangeState(state)) return;
    tree_.SetItemImage(found->second.item, CameraItemImage(state, false),
                       CameraItemImage(state, true));
    RelabelChain(node.GetParent());
}

// Under lock_, GUI thread.
void CDevicePanelTree::RelabelChain(CKvGroupNode* group) {
    const bool counts = ShowsCounts();
    for (; group != nullptr; group = group->GetParent()) {
        const auto found = groups_.find(group->GetId());
        if (found != groups_.end())
            tree_.SetItemText(found->second.item, Label(*group, counts).c_str());
    }
}

// A camera that goes lowers the totals above it; departments left empty below the top go too.
void CDevicePanelTree::RemoveCamera(const std::string& id) {
    {
        KvMutexGuard guard(lock_);
        const auto found = cameras_.find(id);
        if (found == cameras_.end()) return;
        // Read before the erase below, which destroys the camera's node.
        CKvGroupNode* group = found->second.node->GetParent();
        tree_.DeleteItem(found->second.item);
        cameraOfItem_.erase(found->second.item);
        if (found->second.node->GetState() == CKvCameraNode::kOnline && group != nullptr)
            group->SubOnlineCount(1);
        cameras_.erase(found);
        // Climbs as long as the group left behind is empty. If Top > Mid > Leaf held only this
        // camera, Leaf and Mid go, and Top stays because it has no parent.
        while (group != nullptr && group->GetCameraCount() == 0 && group->GetParent() != nullptr) {
            CKvGroupNode* parent = group->GetParent();
            // The parent's list does not own the node, so the pointer must leave it before
            // RemoveGroup destroys the group. The item is looked up before that too, as it is kept
            // in the same map entry.
            parent->GetChildren().remove(group);
            tree_.DeleteItem(groups_[group->GetId()].item);
            RemoveGroup(*group);
            group = parent;
        }
    }
    RelabelGroups();
}

// Under lock_: the group and its (camera-less) subgroups leave the maps.
void CDevicePanelTree::RemoveGroup(CKvGroupNode& group) {
    const std::vector<KvNodeData*> children(group.GetChildren().begin(), group.GetChildren().end());
    // A group's destructor leaves its children alone, so each subgroup has to be erased by itself,
    // before the list that names it goes. The cast holds because this tree puts only group nodes
    // into the child lists.
    for (KvNodeData* child : children) RemoveGroup(*static_cast<CKvGroupNode*>(child));
    groups_.erase(group.GetId());
}

// A camera that names no department goes last at the top level, counted by none.
void CDevicePanelTree::AddCamera(const KvDOMAIN::Camera& camera) {
    {
        KvMutexGuard guard(lock_);
        if (cameras_.count(camera.DeviceID) != 0) return;
        CKvGroupNode* group = nullptr;
        HTREEITEM groupItem = TVI_ROOT, after = TVI_LAST;
        std::list<CKvCameraNode*>::iterator place;
        if (!IsRootParentId(camera.ParentGroupID)) {
            group = PlaceDepartment(camera.ParentGroupID, 0);
            if (group == nullptr) return;
            groupItem = groups_[group->GetId()].item;
            // After the camera before it in name order, else after the last subdepartment.
            auto& list = group->GetCameras();
            place = list.begin();
            after = TVI_FIRST;
            for (auto it = list.begin(); it != list.end(); ++it) {
                // With cameras A and C, a new B gets C as place and A's item as after, so list and
                // screen keep the same order. A name equal to an existing one goes behind it.
                if (KvNameLess(camera.Name, (*it)->GetName())) break;
                place = std::next(it);
                after = cameras_[(*it)->GetId()].item;
            }
            // TVI_FIRST is still set when no camera comes before this one; left so, the camera
            // would stand above the subdepartments.
            if (after == TVI_FIRST && !group->GetChildren().empty())
                after = groups_[group->GetChildren().back()->GetId()].item;
        }
        auto node = std::make_unique<CKvCameraNode>(camera.Name, camera.DeviceID,
                                                    KvNodeType::kDepartmentCamera, group);
        const int state = camera.Status == 1 ? CKvCameraNode::kOnline : CKvCameraNode::kOffline;
        const HTREEITEM item =
            tree_.InsertItemEx(groupItem, camera.Name.c_str(), CameraItemImage(state, false),
                               CameraItemImage(state, true), -1, -1, after);
        if (item == 0) return;
        node->SetState(state);
        tree_.SetItemData(item, reinterpret_cast<DWORD_PTR>(node.get()));
        if (group != nullptr) {
            // PlaceCamera would append at the end of the list, so the insert and the counts are
            // done here, again with the total before the online count.
            group->GetCameras().insert(place, node.get());
            group->AddCameraCount(1);
            if (state == CKvCameraNode::kOnline) group->AddOnlineCount(1);
        }
        cameraOfItem_[item] = camera.DeviceID;
        cameras_[camera.DeviceID] = CameraEntry{std::move(node), item};
    }
    RelabelGroups();
}

// Under lock_: the department's node, made with its missing ancestors; null when the platform
// does not know one of them.
CKvGroupNode* CDevicePanelTree::PlaceDepartment(const std::string& id, int depth) {
    const auto found = groups_.find(id);
    if (found != groups_.end()) return found->second.node.get();
    KvDOMAIN::Department d;
    // AddCamera starts at depth 0 and each missing parent adds 1, so depth 64 is still looked up
    // and 65 gives null.
    if (depth > kMaxDepartmentDepth || business_ == nullptr ||
        !business_->GetDepartment(id.c_str(), d))
        return nullptr;
    CKvGroupNode* parent = nullptr;
    HTREEITEM parentItem = TVI_ROOT, after = TVI_FIRST;
    if (!IsRootParentId(d.ParentID)) {
        // For a missing chain Top > Mid > Leaf the call for Leaf leads to Mid and then Top, and
        // the items are made from Top down, as each needs its parent's item.
        parent = PlaceDepartment(d.ParentID, depth + 1);
        if (parent == nullptr) return nullptr;
        parentItem = groups_[parent->GetId()].item;
    }
    auto node = std::make_unique<CKvGroupNode>(d.Name, d.DeviceID, KvNodeType::kDepartment, parent);
    if (parent != nullptr) {
        const std::string before = parent->InsertChildSorted(node.get());
        if (!before.empty()) after = groups_[before].item;
    }
    const HTREEITEM item = tree_.InsertItemEx(parentItem, Label(*node, ShowsCounts()).c_str(),
                                              kGroupImage, kGroupSelectedImage, -1, -1, after);
    if (item == 0) {
        // The parent must not keep a pointer to the node, which is freed on return.
        if (parent != nullptr) parent->GetChildren().remove(node.get());
        return nullptr;
    }
    tree_.SetItemData(item, reinterpret_cast<DWORD_PTR>(node.get()));
    CKvGroupNode* placed = node.get();
    groups_[d.DeviceID] = GroupEntry{std::move(node), item};
    return placed;
}

void CDevicePanelTree::RelabelGroups() {
    if (tree_.GetSafeHwnd() == 0 || closing) return;
    const bool counts = ShowsCounts();
    KvMutexGuard guard(lock_);
    for (auto& [id, entry] : groups_) tree_.SetItemText(entry.item, Label(*entry.node, counts).c_str());
}

void CDevicePanelTree::Clear() {
    // The items go first, as their data points to the nodes destroyed below.
    if (tree_.GetSafeHwnd() != 0) tree_.DeleteAllItems();
    {
        KvMutexGuard guard(lock_);
        // Raised under lock_, so a build waiting in PaceBuild sees it once it has the lock back,
        // and ends without using its group pointers.
        ++clears_;
        cameras_.clear();
        cameraOfItem_.clear();
        unposted_.clear();
        groups_.clear();
    }
    std::lock_guard<std::mutex> guard(pending_lock_);
    built_ = false;
}

std::string CDevicePanelTree::CameraIdOf(HTREEITEM item) const {
    KvMutexGuard guard(lock_);
    const auto found = cameraOfItem_.find(item);
    return found == cameraOfItem_.end() ? std::string() : found->second;
}

std::vector<std::pair<std::string, std::string>> CDevicePanelTree::FindCameras(
    const std::function<bool(const std::string&)>& matches,
    const std::function<bool()>& stop) const {
    std::vector<std::pair<std::string, std::string>> found;
    std::string last;  // the stretch after this id comes next
    for (bool more = true; more;) {
        KvMutexGuard guard(lock_);
        // The lock is let go between stretches, when cameras may come or go, so the search resumes
        // by id and not by a kept iterator. 1200 cameras take stretches of 500, 500 and 200.
        auto it = last.empty() ? cameras_.begin() : cameras_.upper_bound(last);
        for (size_t n = 0; it != cameras_.end() && n < kSearchStretch; ++it, ++n) {
            // Both callbacks run under lock_, so they must not wait for a thread that needs it. A
            // stop gives back what was found so far.
            if (stop()) return found;
            if (matches(it->second.node->GetName())) found.emplace_back(it->first, it->second.node->GetName());
            last = it->first;
        }
        more = it != cameras_.end();
    }
    return found;
}

CKvGroupNode* CDevicePanelTree::FindGroup(const std::string& id) const {
    KvMutexGuard guard(lock_);
    const auto found = groups_.find(id);
    // The lock ends with the return, so the pointer is good only until the group is removed or the
    // tree is cleared.
    return found == groups_.end() ? nullptr : found->second.node.get();
}

CKvCameraNode* CDevicePanelTree::FindCamera(const std::string& id) const {
    KvMutexGuard guard(lock_);
    const auto found = cameras_.find(id);
    return found == cameras_.end() ? nullptr : found->second.node.get();
}

HTREEITEM CDevicePanelTree::ItemOf(const std::string& id) const {
    KvMutexGuard guard(lock_);
    // Groups are looked up first, so an id found in both maps gives the group's item.
    if (const auto g = groups_.find(id); g != groups_.end()) return g->second.item;
    if (const auto c = cameras_.find(id); c != cameras_.end()) return c->second.item;
    return 0;
}
