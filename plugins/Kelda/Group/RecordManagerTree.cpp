// The device panel's tree: built from the loader's full load, labelled with the camera
// counts, cameras and departments put in again at their sorted places.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>

#include "DeviceTree/Nodes/GroupLabel.h"
#include "DeviceTree/Tree/SkinLook.h"
#include "Platform/Ui/GuiThread.h"
#include "Platform/Ui/WindowHandle.h"
#include "Platform/Win/DebugOutput.h"
#include "plugins/Kelda/Group/DlgRecordManagerGroup.h"

namespace {

// Fills the tree in two ways. The full load walks sorted objects, makes a node and an item for
// each, and hands item data and labels to the GUI thread in posted tasks. Later, single cameras
// are put in at their sorted places on the GUI thread, with departments that are missing above
// them. The maps m_groups and m_cameras own the nodes, while tree items, m_roots and the parents'
// lists hold plain pointers; m_groupLock also covers the counts. The full load leaves a camera out
// only when its hide flag is set and its status is 0.
bool Shown(const KvDOMAIN::Camera& camera) { return !camera.BeofflineHide || camera.Status != 0; }

}  // namespace

bool CDlgRecordManagerGroup::OnTreeLoaded(KvObjectList& roots) {
    const auto began = std::chrono::steady_clock::now();
    // Roots sorted as A, B, C are shown as C, B, A, because each is inserted at the front; m_roots
    // keeps the sorted order.
    SortKvObjects(roots);
    for (CKvObject* root : roots) {
        // Closing ends only the loop: the steps after it still run, so the tree is marked as
        // loaded all the same.
        if (m_bClosing) break;
        // Only departments can stand at the top level in this load; a camera object among the
        // roots is passed over.
        if (root->GetType() != KvObjectType::kDepartment) continue;
        auto& object = *static_cast<CKvGroupObj*>(root);
        CKvGroupNode* node = nullptr;
        // Each top-level department goes before the ones already there.
        const HTREEITEM item = InsertGroupItem(object.department, nullptr, TVI_ROOT, TVI_FIRST,
                                               &node);
        if (item == 0) continue;
        AddGroupChildren(object.children, item, node);
        // Posted after the children, so that the item has something to open when the expansion
        // runs.
        PostItemData(item, node, true);
        // Covers the cameras since the last full batch, which InsertCameraItem has not yet brought
        // into the labels.
        RefreshGroupLabels();
    }
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - began)
                             .count();
    char text[64];
    std::snprintf(text, sizeof text, "\n 树列表创建用时:%lld", ms);
    OutputDebugStringA(text);
    {
        // The flag is set before the message goes out, so a handler that takes the same lock sees
        // the tree as loaded.
        std::lock_guard<std::mutex> guard(m_pendingLock);
        m_bTreeLoaded = true;
    }
    ::PostMessage(m_hwnd.load(), kPendingStatusMessage, 0, 0);
    return true;
}

void CDlgRecordManagerGroup::AddGroupChildren(KvObjectList& children, HTREEITEM parentItem,
                                              CKvGroupNode* parent) {
    SortKvObjects(children);
    for (CKvObject* child : children) {
        if (m_bClosing) return;
        if (child->GetType() == KvObjectType::kDepartment) {
            auto& sub = *static_cast<CKvGroupObj*>(child);
            // A department below the top level gets no item when nothing in it can be shown.
            // Top-level departments are not tested and stay even when empty.
            if (!HasShowableCamera(sub)) continue;
            CKvGroupNode* node = nullptr;
            const HTREEITEM item =
                InsertGroupItem(sub.department, parent, parentItem, TVI_LAST, &node);
            if (item == 0) continue;  // its children are left out with it
            PostItemData(item, node, false);
            AddGroupChildren(sub.children, item, node);
        } else if (child->GetType() == KvObjectType::kCamera) {
            InsertCameraItem(static_cast<CKvCameraObj*>(child)->camera, parentItem, parent);
        }
    }
}

HTREEITEM CDlgRecordManagerGroup::InsertGroupItem(const KvDOMAIN::Department& department,
                                                  CKvGroupNode* parent, HTREEITEM parentItem,
                                                  HTREEITEM after, CKvGroupNode** created) {
    KvMutexGuard groups(m_groupLock);
    // The result 0 makes the callers skip the department's whole subtree, so the first listing
    // keeps its children and the second adds none.
    if (m_groups.count(department.DeviceID) != 0) return 0;  // a department listed twice
    auto node = std::make_unique<CKvGroupNode>(department.Name, department.DeviceID,
                                               KvNodeType::kDepartment, parent);
    // Queued for the GUI thread: the lock is never held while the GUI thread is waited for.
    const HTREEITEM item =
        m_tree.InsertItemEx(parentItem, FormatGroupLabel(department.Name, 0, 0).c_str(),
                            kGroupImage, kGroupSelectedImage, -1, -1, after);
    // Nothing points at the node yet, so it can simply be freed on return.
    if (item == 0) return 0;
    if (parent != nullptr)
        parent->AddChild(node.get());
    else
        m_roots.push_back(node.get());
    *created = node.get();
    // Moving empties the local pointer but leaves the node at its address, so the plain pointers
    // stored above stay good. That is why they are taken first.
    m_groups[department.DeviceID] = GroupEntry{std::move(node), item};
    return item;
}

void CDlgRecordManagerGroup::InsertCameraItem(const KvDOMAIN::Camera& camera,
                                              HTREEITEM parentItem, CKvGroupNode* parent) {
    if (!Shown(camera)) return;
    {
        // A camera listed twice keeps its first item; the second gets none.
        KvMutexGuard cameras(m_cameraLock);
        if (m_cameras.count(camera.DeviceID) != 0) return;
    }
    auto node = std::make_unique<CKvCameraNode>(camera.Name, camera.DeviceID,
                                                KvNodeType::kDepartmentCamera, parent);
    const HTREEITEM item = m_tree.InsertItemEx(
        parentItem, camera.Name.c_str(), CameraItemImage(camera.Status, false),
        CameraItemImage(camera.Status, true), -1, -1, TVI_LAST);
    if (item == 0) return;
    // Kept because the move into the map empties node, while the steps below still need the
    // object.
    CKvCameraNode* placed = node.get();
    {
        // Only the loader thread enters cameras while the tree is built.
        KvMutexGuard cameras(m_cameraLock);
        m_cameras.emplace(camera.DeviceID, CameraEntry{std::move(node), item});
    }
    PostItemData(item, placed, false);
    {
        // The counts are changed under the lock that RefreshGroupLabels reads them under, so a
        // label never mixes old and new numbers.
        KvMutexGuard groups(m_groupLock);
        // Only status 1 is online. A camera with status 2 passes Shown even with its hide flag
        // set, but is entered as offline.
        placed->SetState(camera.Status == 1 ? CKvCameraNode::kOnline : CKvCameraNode::kOffline);
        if (parent != nullptr) parent->PlaceCamera(placed);
    }
    // The counter runs across departments, not per department. Relabelling once per batch spares a
    // pass over all groups for each camera.
    if (++m_nInserted >= kLabelBatch) {
        RefreshGroupLabels();
        m_nInserted = 0;
        WaitForGuiCatchUp();
    }
}

void CDlgRecordManagerGroup::WaitForGuiCatchUp() {
    // On the GUI thread a wait would block the very thread that has to run the marker.
    if (GuiThread::Instance().IsCurrent() || m_bClosing) return;
    // The marker of the batch before is waited for, and this batch's posted: the loader goes
    // on while the GUI thread inserts the batch before, and is never more than two ahead.
    const std::shared_ptr<CatchUpMarker> previous = std::move(m_pCatchUp);
    // Shared between the member, the posted task and the waiting loader, so the marker outlives
    // whichever of them lets go first, also when the wait is given up.
    auto marker = std::make_shared<CatchUpMarker>();
    m_pGui->Post([marker] {
        // Setting done under the lock closes the gap between the loader's test and its sleep, in
        // which a notification could be missed.
        std::lock_guard<std::mutex> guard(marker->lock);
        marker->done = true;
        marker->reached.notify_all();
    });
    m_pCatchUp = marker;
    // The first batch returns here with marker 1 posted; the second posts marker 2 and waits for
    // marker 1, and so on.
    if (previous == nullptr) return;
    // wait_for gives the lock up while it sleeps, which lets the GUI task set done. Each pass adds
    // 10 to the count even when woken early, and once kCatchUpMs is used up the loader goes on
    // without the marker.
    std::unique_lock<std::mutex> guard(previous->lock);
    // In short steps, so that a closing panel does not wait for a GUI thread that waits for
    // the loader.
    for (int waited = 0; !previous->done && !m_bClosing && waited < kCatchUpMs; waited += 10)
        previous->reached.wait_for(guard, std::chrono::milliseconds(10));
}

// The item data is a plain pointer that does not keep the node alive; its map entry has to do that
// for as long as the item refers to it.
void CDlgRecordManagerGroup::PostItemData(HTREEITEM item, KvNodeData* node, bool expand) {
    CCustomTreeCtrl* tree = &m_tree;
    m_pGui->Post([tree, item, node, expand] {
        tree->SetItemData(item, reinterpret_cast<DWORD_PTR>(node));
        if (expand) tree->ExpandItem(item);
    });
}

std::string CDlgRecordManagerGroup::FormatGroupLabel(const std::string& name, int online,
                                                     int total) const {
    std::string label;
    // With 3 of 5 cameras online, "Hall" becomes "Hall(3/5)"; when only online cameras are shown
    // it stays "Hall".
    if (OnlineCamerasOnly(m_pBusiness))
        FormatToString(label, "%s", name.c_str());
    else
        FormatToString(label, "%s(%d/%d)", name.c_str(), online, total);
    return label;
}

void CDlgRecordManagerGroup::RefreshGroupLabels() {
    if (m_tree.GetSafeHwnd() == 0 || m_bClosing || m_pBusiness == nullptr) return;
    const bool namesOnly = OnlineCamerasOnly(m_pBusiness);
    std::vector<std::pair<HTREEITEM, std::string>> labels;
    {
        // The texts are made in full under the lock, so the posted task carries its own strings
        // and touches neither the nodes nor the lock.
        KvMutexGuard groups(m_groupLock);
        labels.reserve(m_groups.size());
        for (auto& [id, entry] : m_groups)
            labels.emplace_back(entry.item, GroupLabel(*entry.node, namesOnly));
    }
    // Set after the lock is left; off the GUI thread they go over there.
    CCustomTreeCtrl* tree = &m_tree;
    m_pGui->Post([tree, labels = std::move(labels)] {
        for (const auto& [item, text] : labels) tree->SetItemText(item, text.c_str());
    });
}

void CDlgRecordManagerGroup::RefreshAncestorLabels(HTREEITEM item) {
    const bool namesOnly = OnlineCamerasOnly(m_pBusiness);
    // Starts at the parent, so the item itself keeps its text. For a camera in B inside A, B is
    // relabelled and then A, and no other branch.
    for (HTREEITEM up = m_tree.GetParentItem(item); up != 0; up = m_tree.GetParentItem(up)) {
        auto* node = reinterpret_cast<KvNodeData*>(m_tree.GetItemData(up));
        // An item without department data is skipped, but the walk goes on to those above it.
        if (node == nullptr || node->GetType() != KvNodeType::kDepartment) continue;
        std::string label;
        {
            // Taken afresh for each ancestor and left before the text is set, so the lock is not
            // held during a call into the tree control.
            KvMutexGuard groups(m_groupLock);
            label = GroupLabel(*static_cast<CKvGroupNode*>(node), namesOnly);
        }
        m_tree.SetItemText(up, label.c_str());
    }
}

// ---- putting cameras and departments in again (GUI thread) ----

bool CDlgRecordManagerGroup::InsertCameraRecord(const KvDOMAIN::Camera& camera) {
    CKvGroupNode* department = nullptr;
    HTREEITEM parentItem = TVI_ROOT;
    // A camera with a root parent goes straight under the tree's root: it has no department, and
    // so no counts to raise.
    if (!IsRootParentId(camera.ParentGroupID)) {
        GroupEntry* entry = nullptr;
        {
            KvMutexGuard groups(m_groupLock);
            const auto found = m_groups.find(camera.ParentGroupID);
            if (found != m_groups.end()) entry = &found->second;
        }
        if (entry == nullptr) {
            KvDOMAIN::Department record;
            // Starts empty for each camera and collects the departments under way, which is how
            // InsertDepartment notices a looping parent chain.
            std::vector<std::string> inserting;
            if (!m_pBusiness->GetDepartment(camera.ParentGroupID, record) ||
                !InsertDepartment(record, inserting))
                return false;
            // InsertDepartment reports only success, so the new entry is looked up again in the
            // map.
            KvMutexGuard groups(m_groupLock);
            const auto found = m_groups.find(camera.ParentGroupID);
            if (found == m_groups.end()) return false;
            entry = &found->second;
        }
        department = entry->node.get();
        parentItem = entry->item;
    }
    auto node = std::make_unique<CKvCameraNode>(camera.Name, camera.DeviceID,
                                                KvNodeType::kDepartmentCamera, department);
    // This also enters the node in the department's camera list, before the tree item exists.
    const HTREEITEM after = FindCameraInsertPosition(*node, department);
    const HTREEITEM item =
        m_tree.InsertItemEx(parentItem, camera.Name.c_str(), CameraItemImage(camera.Status, false),
                            CameraItemImage(camera.Status, true), -1, -1, after);
    CKvCameraNode* placed = node.get();
    if (item == 0) {
        KvMutexGuard groups(m_groupLock);
        // Takes back the list entry made by FindCameraInsertPosition; otherwise the department
        // would keep a pointer to a node that is freed on return.
        if (department != nullptr) department->RemoveCamera(camera.DeviceID);
        return false;
    }
    m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(placed));
    {
        KvMutexGuard cameras(m_cameraLock);
        m_cameras[camera.DeviceID] = CameraEntry{std::move(node), item};
    }
    KvMutexGuard groups(m_groupLock);
    placed->SetState(camera.Status == 1 ? CKvCameraNode::kOnline : CKvCameraNode::kOffline);
    if (department != nullptr) {
        // An online camera turns counts of 3/5 into 4/6, any other into 3/6. The label texts are
        // not touched here; RefreshAncestorLabels or RefreshGroupLabels brings them up to date.
        department->AddCameraCount(1);
        if (camera.Status == 1) department->AddOnlineCount(1);
    }
    return true;
}

HTREEITEM CDlgRecordManagerGroup::FindCameraInsertPosition(CKvCameraNode& node,
                                                           CKvGroupNode* department) {
    if (department == nullptr) return TVI_LAST;
    std::string before;
    {
        KvMutexGuard groups(m_groupLock);
        // The camera list in name order: the new one goes after every name not greater.
        auto& cameras = department->GetCameras();
        // With A, C, C, E in the list, a new C stops at E: it goes behind the second C, whose
        // identifier is kept in before.
        auto at = cameras.begin();
        for (; at != cameras.end(); ++at) {
            if (KvNameLess(node.GetName(), (*at)->GetName())) break;
            before = (*at)->GetId();
        }
        cameras.insert(at, &node);
    }
    if (!before.empty()) {
        // The group lock has been left by now, so the two locks are taken one after the other and
        // not nested.
        KvMutexGuard cameras(m_cameraLock);
        const auto found = m_cameras.find(before);
        if (found != m_cameras.end()) return found->second.item;
        return TVI_LAST;
    }
    KvMutexGuard groups(m_groupLock);
    // The new camera is first by name, and cameras stand below the subdepartments: it goes after
    // the last of these, or to the very top when there are none.
    if (department->GetChildren().empty()) return TVI_FIRST;
    const auto last = m_groups.find(department->GetChildren().back()->GetId());
    return last == m_groups.end() ? TVI_LAST : last->second.item;
}

bool CDlgRecordManagerGroup::InsertDepartment(const KvDOMAIN::Department& department,
                                              std::vector<std::string>& inserting) {
    // Held through the recursion for missing parents, where the same thread takes it again, so the
    // mutex has to allow re-entry.
    KvMutexGuard groups(m_groupLock);
    // A parent chain that comes back to a department under way has no place in the tree.
    if (std::find(inserting.begin(), inserting.end(), department.DeviceID) != inserting.end())
        return false;
    // If A names B as its parent and B names A, the list holds A and B when A comes up again, and
    // the test above ends the recursion with false.
    inserting.push_back(department.DeviceID);
    CKvGroupNode* parent = nullptr;
    HTREEITEM parentItem = TVI_ROOT;
    if (!IsRootParentId(department.ParentID)) {
        auto found = m_groups.find(department.ParentID);
        // A missing parent is inserted first, with its own parents before it, so a chain is built
        // from the top down.
        if (found == m_groups.end()) {
            KvDOMAIN::Department record;
            if (m_pBusiness == nullptr || !m_pBusiness->GetDepartment(department.ParentID, record) ||
                !InsertDepartment(record, inserting))
                return false;
            found = m_groups.find(department.ParentID);
            if (found == m_groups.end()) return false;
        }
        parent = found->second.node.get();
        parentItem = found->second.item;
    }
    auto node = std::make_unique<CKvGroupNode>(department.Name, department.DeviceID,
                                               KvNodeType::kDepartment, parent);
    // Stays in force for a top-level department, as in the full load, and for a child that has no
    // sibling before it.
    HTREEITEM after = TVI_FIRST;
    if (parent != nullptr) {
        const std::string before = parent->InsertChildSorted(node.get());
        const auto previous = m_groups.find(before);
        if (!before.empty() && previous != m_groups.end()) after = previous->second.item;
    }
    const HTREEITEM item =
        m_tree.InsertItemEx(parentItem, FormatGroupLabel(department.Name, 0, 0).c_str(),
                            kGroupImage, kGroupSelectedImage, -1, -1, after);
    if (item == 0) {
        // InsertChildSorted has already listed the node, and it is about to be freed, so the
        // parent must drop it.
        if (parent != nullptr) parent->GetChildren().remove(node.get());
        return false;
    }
    // Uses node before the move below empties it.
    m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(node.get()));
    if (parent == nullptr) m_roots.push_back(node.get());
    m_groups[department.DeviceID] = GroupEntry{std::move(node), item};
    return true;
}

void CDlgRecordManagerGroup::ClearTree() {
    // The items go first, so that none is left pointing at a node that is already freed.
    if (m_tree.GetSafeHwnd() != 0) m_tree.DeleteAllItems();
    {
        // Both locks are held together here, cameras before groups, because freeing camera nodes
        // changes their departments. Code that needs both has to keep this order to avoid a
        // deadlock.
        KvMutexGuard cameras(m_cameraLock);
        KvMutexGuard groups(m_groupLock);
        m_cameras.clear();  // each node leaves its department and lowers the totals
    }
    KvMutexGuard groups(m_groupLock);
    // The plain pointers are dropped before m_groups frees the departments they point at. The
    // cameras had to go earlier still, while their departments existed.
    m_roots.clear();
    m_groups.clear();
}

// ---- lookups for tests ----

CKvGroupNode* CDlgRecordManagerGroup::FindGroup(const std::string& id) {
    // The lock covers the lookup only; the pointer returned is good for as long as the map keeps
    // the entry.
    KvMutexGuard groups(m_groupLock);
    const auto found = m_groups.find(id);
    return found == m_groups.end() ? nullptr : found->second.node.get();
}

CKvCameraNode* CDlgRecordManagerGroup::FindCamera(const std::string& id) {
    KvMutexGuard cameras(m_cameraLock);
    const auto found = m_cameras.find(id);
    return found == m_cameras.end() ? nullptr : found->second.node.get();
}

HTREEITEM CDlgRecordManagerGroup::ItemOf(const std::string& id) {
    {
        KvMutexGuard cameras(m_cameraLock);
        const auto found = m_cameras.find(id);
        // Cameras are asked first, so an identifier found in both maps gives the camera's item.
        if (found != m_cameras.end()) return found->second.item;
    }
    KvMutexGuard groups(m_groupLock);
    const auto found = m_groups.find(id);
    return found == m_groups.end() ? 0 : found->second.item;
}

std::string CDlgRecordManagerGroup::LabelOf(const std::string& id) {
    const HTREEITEM item = ItemOf(id);
    return item == 0 ? std::string() : m_tree.GetItemText(item);
}
