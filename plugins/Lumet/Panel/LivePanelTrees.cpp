/*
 * Keeps the device panel's tree in step with the platform. SetUp creates the two builders and
 * binds the loaders and the filter to their receivers, StartLoading sets the loaders going, and
 * Stop must end them before Clear or the destructor frees the builders. On/off notices arrive on
 * the business manager's threads, so they are stored under pendingLock_ until the department tree
 * is loaded and are otherwise posted to the GUI thread, where ApplyDeviceOnline updates the grid
 * and the items. Whoever changes a camera's items reports its id through CamerasMoved, so that the
 * listener can look the items up again.
 */
#include "plugins/Lumet/Panel/LivePanelTrees.h"

#include <cstring>

#include "DeviceTree/Tree/DepartmentTreeBuilder.h"
#include "DeviceTree/Tree/GroupTreeBuilder.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"

CLivePanelTrees::CLivePanelTrees(DevicePanelContext& context) : context_(context) {}

// Stop comes first because the group and scene loaders hold a plain pointer to groups_, which must
// not be freed while they can still report to it.
CLivePanelTrees::~CLivePanelTrees() {
    Stop();
    departments_.reset();
    groups_.reset();
}

void CLivePanelTrees::SetUp(IDeviceGroup& receiver) {
    started_ = true;
    CCustomTreeCtrl& tree = *context_.tree;
    departments_ = std::make_unique<CDepartmentTreeBuilder>(tree, context_.business);
    departments_->rootsFirst = true;
    groups_ = std::make_unique<CGroupTreeBuilder>(tree, tree, context_.business);
    groups_->plainLabels = true;
    // The folders first, so that the departments, which come later, go in front of them.
    groups_->CreateRoots();
    // Kept so that the panel can reach the two folders without a lookup; Clear sets them back to 0
    // together with the items.
    groupRoot_ = groups_->ItemOf(false, CGroupTreeBuilder::kRootId);
    sceneRoot_ = groups_->ItemOf(true, CGroupTreeBuilder::kRootId);

    deptLoader_.business = context_.business;
    deptLoader_.receiver = &receiver;
    filter_.receiver = &receiver;
    groupLoader_.business = context_.business;
    // The custom-group and scene loaders report straight to the builder, while the department
    // loader and the filter report to the panel's receiver. A new groups_ would need these two
    // pointers set again.
    groupLoader_.receiver = groups_.get();
    sceneLoader_.business = context_.business;
    sceneLoader_.receiver = groups_.get();
}

void CLivePanelTrees::StartLoading() {
    deptLoader_.StartLoad();
    groupLoader_.StartLoad();
    sceneLoader_.StartLoad();
}

void CLivePanelTrees::SetClosing() {
    if (departments_) departments_->stop = true;
    if (groups_) groups_->stop = true;
}

void CLivePanelTrees::Stop() {
    deptLoader_.Stop();
    groupLoader_.Stop();
    sceneLoader_.Stop();
    filter_.Stop();
}

// Both builders go together, which is why ApplyDeviceOnline tests departments_ alone before it
// uses groups_ as well.
void CLivePanelTrees::Clear() {
    departments_.reset();
    groups_.reset();
    // The tree's window may already be destroyed; items are deleted only while it has a handle.
    if (context_.tree->GetSafeHwnd() != 0) context_.tree->DeleteAllItems();
    groupRoot_ = sceneRoot_ = 0;
}

bool CLivePanelTrees::IsBusy() const {
    return deptLoader_.IsBusy() || groupLoader_.IsBusy() || sceneLoader_.IsBusy() ||
           filter_.IsBusy();
}

void CLivePanelTrees::RefreshGroupLabels() {
    if (context_.closing || departments_ == nullptr) return;
    if (context_.business != nullptr) departments_->RefreshLabels();
}

// ---- the loader and the offline filter ----

bool CLivePanelTrees::OnTreeLoaded(KvObjectList& roots) {
    // False tells the loader's side that there was no tree to fill. treeLoaded_ then stays unset,
    // so on/off notices go on waiting in the map.
    if (departments_ == nullptr) return false;
    departments_->OnTreeLoaded(roots);
    {
        std::lock_guard<std::mutex> guard(pendingLock_);
        treeLoaded_ = true;
    }
    // The waiting notices are applied by a posted call, because they change the items and the
    // grid, which belong to the GUI thread.
    context_.gui->Post([this] { FlushPendingOnline(); });
    return true;
}

void CLivePanelTrees::HideOfflineCameras(IdList& groupIds, IdList& cameraIds) {
    if (departments_ == nullptr) return;
    departments_->HideOfflineCameras(groupIds, cameraIds);
    CamerasMoved(cameraIds);
}

void CLivePanelTrees::ShowHiddenCameras(IdList& groupIds, IdList& cameraIds) {
    if (departments_ == nullptr) return;
    // Copied before the call, since the builder gets the list by reference and may change it. The
    // hiding pass above reads its list after the call instead, when the builder has had its chance
    // to fill it.
    const IdList shown = cameraIds;
    departments_->ShowHiddenCameras(groupIds, cameraIds);
    CamerasMoved(shown);
}

// The filter's custom-group passes take items out and give new ones; the grid follows.
void CLivePanelTrees::HideOfflineGroupCameras(GroupCameraIds& hidden) {
    if (groups_ == nullptr) return;
    groups_->HideOfflineGroupCameras(hidden);
    for (const auto& [group, cameraIds] : hidden) CamerasMoved(cameraIds);
}

void CLivePanelTrees::ShowHiddenGroupCameras(GroupCameraIds& hidden) {
    if (groups_ == nullptr) return;
    // The same copy for the cameras of custom groups and scenes, so that each group's ids are
    // still known once the builder is done with the list.
    const GroupCameraIds shown = hidden;
    groups_->ShowHiddenGroupCameras(hidden);
    for (const auto& [group, cameraIds] : shown) CamerasMoved(cameraIds);
}

void CLivePanelTrees::RequestFilter(int mode) {
    // Before SetUp the filter has no receiver, so a request that early is dropped and not kept for
    // later.
    if (started_) filter_.RequestHideShow(mode);
}

void CLivePanelTrees::CamerasMoved(const std::vector<std::string>& cameraIds) {
    if (onCamerasMoved) onCamerasMoved(cameraIds);
}

// ---- notices of the business manager ----

// Cache changes reach the loaders as requests, read again from the caches; their reports are
// left at the defaults: the trees change through loading, the on/off notices, the filter and
// the panel's own commands.
void CLivePanelTrees::OnDataUpdate(UpdateDataType* event) {
    if (!context_.closing) ForwardDataNotice(context_.business, event, noticeTargets_);
}

void CLivePanelTrees::OnEncoderOnline(const char* deviceId, int status) {
    if (deviceId == nullptr || context_.closing) return;
    // An id of 20 characters still passes; one of 21 is dropped before it can reach the map or the
    // items.
    if (std::strlen(deviceId) > kMaxCameraIdLength) return;
    std::string id(deviceId);
    {
        std::lock_guard<std::mutex> guard(pendingLock_);
        // The flag is tested under the same lock that OnTreeLoaded sets it under, so no notice can
        // enter the map after the flag is up and miss the flush. The map keeps the last status for
        // each camera: off and then on while loading leaves a single 1.
        if (!treeLoaded_) {
            pendingOnline_[id] = status;
            return;
        }
    }
    context_.gui->Post([this, id, status] { ApplyDeviceOnline(id, status); });
}

void CLivePanelTrees::FlushPendingOnline() {
    std::map<std::string, int> pending;
    {
        std::lock_guard<std::mutex> guard(pendingLock_);
        // The swap empties the shared map in one step, and the statuses are applied after the lock
        // is released, so notices on other threads do not wait for the tree and the grid.
        pending.swap(pendingOnline_);
    }
    for (const auto& [id, status] : pending) ApplyDeviceOnline(id, status);
}

// Runs on the GUI thread. Statuses other than 0 and 1 are ignored, and closing is tested again
// because the panel may have begun to close after the call was posted.
void CLivePanelTrees::ApplyDeviceOnline(const std::string& cameraId, int status) {
    if (context_.closing || departments_ == nullptr || (status != 0 && status != 1)) return;
    const int state = status == 1 ? CKvCameraNode::kOnline : CKvCameraNode::kOffline;
    CDlgVideoView* grid = context_.grid;
    if (status == 0) {
        // The grid first: its pane closes, and the camera's items go idle before they grey.
        if (context_.business != nullptr)
            context_.business->ResetCameraEmergencyStatus(cameraId.c_str());
        if (grid != nullptr) grid->CloseCameraWentOffline(cameraId.c_str());
    }
    groups_->SetCameraState(cameraId.c_str(), state);
    departments_->SetCameraState(cameraId.c_str(), state);
    // A camera that hides while offline loses its items or gets new ones.
    CamerasMoved({cameraId});
    // Last, because the camera's items must be online and reported to the listener before the grid
    // opens its pane again.
    if (status == 1 && grid != nullptr) grid->ReopenOfflinePane(cameraId.c_str());
}

// ---- items ----

std::vector<HTREEITEM> CLivePanelTrees::CameraItems(const std::string& cameraId) {
    std::vector<HTREEITEM> items;
    const auto collect = [&items](CKvCameraNode&, HTREEITEM item) { items.push_back(item); };
    if (departments_) departments_->VisitCamera(cameraId, collect);
    if (groups_) groups_->VisitCamera(cameraId, collect);
    return items;
}

std::vector<int> CLivePanelTrees::CameraItemIds(const std::string& cameraId) {
    std::vector<int> items;
    for (HTREEITEM item : CameraItems(cameraId)) items.push_back(static_cast<int>(item));
    return items;
}

bool CLivePanelTrees::DescribeItem(HTREEITEM item, KvItemInfo& out) {
    if (item == 0) return false;
    // The department builder is asked first, and the group builder only when the item is not one
    // of its own. FindGroupItem searches in the same order: departments, then custom groups, then
    // scenes.
    if (departments_ && departments_->DescribeItem(item, out)) return true;
    return groups_ && groups_->DescribeItem(item, out);
}

bool CLivePanelTrees::GetSelectedGroupNode(KvItemInfo& out) {
    KvItemInfo node;
    if (!DescribeSelected(node)) return false;
    if (node.type == KvNodeType::kDepartment || node.type == KvNodeType::kCustomGroup ||
        node.type == KvNodeType::kScene) {
        out = node;
        return true;
    }
    // What is left is a camera or a root folder. Camera types start at kDepartmentCamera in the
    // enum's order, so anything lower has no group, nor has a camera without a parent type. For
    // the others the parent item is described instead.
    if (node.type < KvNodeType::kDepartmentCamera || node.parentType == 0) return false;
    const HTREEITEM parent = context_.tree->GetParentItem(context_.tree->GetSelectedItem());
    return DescribeItem(parent, out);
}

HTREEITEM CLivePanelTrees::FindGroupItem(const std::string& id) {
    if (departments_ != nullptr)
        if (const HTREEITEM item = departments_->ItemOf(id)) return item;
    if (groups_ == nullptr) return 0;
    if (const HTREEITEM item = groups_->ItemOf(false, id)) return item;
    return groups_->ItemOf(true, id);
}

void CLivePanelTrees::SelectCameraItem(const char* cameraId) {
    if (cameraId == nullptr || departments_ == nullptr) return;
    HTREEITEM item = 0;
    // Only the department tree is searched, not the custom groups or scenes. If the camera is
    // visited more than once, the last item is the one selected.
    departments_->VisitCamera(cameraId, [&item](CKvCameraNode&, HTREEITEM at) { item = at; });
    if (item == 0) return;
    context_.tree->SelectItem(item);
    context_.tree->EnsureVisible(item);
}
