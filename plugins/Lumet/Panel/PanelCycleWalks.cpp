/*
 * Opens a group's online cameras in the grid for camera cycling, a page at a time or one by one in
 * a single pane. Both walks find the group's item, turn the caller's position texts into a
 * starting item with CycleStart, and step from camera to camera through PanelTreeView, trying each
 * with OpenForCycle. The new position is written back only on success, so a failed or stopped walk
 * leaves the caller where it was. The stop flag is read between cameras, since another thread may
 * set it during a walk.
 */
#include "plugins/Lumet/Panel/PanelCycleWalks.h"

#include <cstring>

#include "DeviceTree/Nodes/KvNodeData.h"
#include "plugins/Lumet/Cycle/CycleWalk.h"
#include "plugins/Lumet/Cycle/ICycleProc.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/LivePanelTrees.h"

// Named, as the unity build puts this file beside others with helpers of the same names.
namespace panel_cycle_walks {

bool Empty(const char* text) { return text == nullptr || text[0] == '\0'; }

// The target must have room for kCycleIdSize bytes. It is cleared first and at most one byte less
// is copied, so the text always ends in a zero and nothing of a longer earlier id stays behind it.
void CopyOut(char* to, const std::string& from) {
    std::memset(to, 0, kCycleIdSize);
    std::strncpy(to, from.c_str(), kCycleIdSize - 1);
}

// The panel's tree as the walk reads it.
class PanelTreeView : public lumet::CycleTreeView {
public:
    PanelTreeView(CCustomTreeCtrl& tree, CLivePanelTrees& trees) : tree_(tree), trees_(trees) {}
    HTREEITEM FirstChild(HTREEITEM item) const override { return tree_.GetChildItem(item); }
    HTREEITEM NextSibling(HTREEITEM item) const override { return tree_.GetNextSiblingItem(item); }
    HTREEITEM PrevSibling(HTREEITEM item) const override { return tree_.GetPrevSiblingItem(item); }
    HTREEITEM Parent(HTREEITEM item) const override { return tree_.GetParentItem(item); }
    // Relies on the camera types coming last in KvNodeType, from kDepartmentCamera on. A new group
    // type added after it would be walked as a camera.
    bool IsCamera(HTREEITEM item) const override {
        KvItemInfo node;
        return trees_.DescribeItem(item, node) && node.type >= KvNodeType::kDepartmentCamera;
    }

private:
    CCustomTreeCtrl& tree_;
    CLivePanelTrees& trees_;
};

HTREEITEM Walk(const PanelTreeView& view, bool forward, HTREEITEM group, HTREEITEM from) {
    return forward ? lumet::NextCameraItem(view, group, from)
                   : lumet::PreviousCameraItem(view, group, from);
}

}  // namespace panel_cycle_walks

using panel_cycle_walks::CopyOut;
using panel_cycle_walks::Empty;
using panel_cycle_walks::PanelTreeView;
using panel_cycle_walks::Walk;

void CPanelCycleWalks::GetSelectedCycleGroup(std::string& group, bool& hasCameras) {
    hasCameras = false;
    KvItemInfo node;
    if (!trees_.GetSelectedGroupNode(node)) return;
    // Cut to the length that fits the cycle's texts with their final zero, as CopyOut does for
    // positions.
    group = node.id.substr(0, kCycleIdSize - 1);
    hasCameras = node.onlineCount > 0;
}

HTREEITEM CPanelCycleWalks::FindCameraItem(const char* parentId, const char* cameraId) {
    if (Empty(parentId) || Empty(cameraId)) return 0;
    const HTREEITEM parent = trees_.FindGroupItem(parentId);
    if (parent == 0) return 0;
    CCustomTreeCtrl& tree = *context_.tree;
    // Looks at the direct children only. The parent id is part of the position because one camera
    // can have items under several groups.
    for (HTREEITEM child = tree.GetChildItem(parent); child != 0;
         child = tree.GetNextSiblingItem(child)) {
        KvItemInfo node;
        if (trees_.DescribeItem(child, node) && node.type >= KvNodeType::kDepartmentCamera &&
            node.id == cameraId)
            return child;
    }
    return 0;
}

HTREEITEM CPanelCycleWalks::CycleStart(HTREEITEM groupItem, const char* parentId,
                                       const char* cameraId) {
    // Only a position with both texts empty means a fresh start. With just one of them empty, or
    // with a camera no longer under its parent, the lookup gives 0 and the caller's walk returns
    // false.
    if (Empty(parentId) && Empty(cameraId)) return groupItem;
    const HTREEITEM item = FindCameraItem(parentId, cameraId);
    if (item == 0) return 0;
    // A page that did not reach a position leaves it from an earlier group.
    PanelTreeView view(*context_.tree, trees_);
    return lumet::IsBelowGroup(view, groupItem, item) ? item : groupItem;
}

// The caller has checked the grid through CanWalk. A camera that is unknown or not online is
// refused before the pane is touched, so the pane keeps its picture and its cycle mark.
bool CPanelCycleWalks::OpenForCycle(const std::string& cameraId, int paneNumber) {
    KvDOMAIN::Camera record;
    if (context_.business == nullptr || !context_.business->GetCamera(cameraId.c_str(), record) ||
        record.Status != 1)
        return false;
    CDlgVideoView* grid = context_.grid;
    const long result =
        grid->PlayCameraVideo(trees_.CameraItemIds(cameraId), cameraId.c_str(), paneNumber);
    if (CLiveVideoWnd* pane = grid->GetVideoWnd(paneNumber)) pane->SetCycling(result >= 0);
    return result >= 0;
}

// The order matters: stop is tested for null before it is read at the end.
bool CPanelCycleWalks::CanWalk(const char* group, const std::atomic<bool>* stop) const {
    return !Empty(group) && stop != nullptr && context_.window->GetSafeHwnd() != 0 &&
           context_.grid != nullptr && !*stop;
}

bool CPanelCycleWalks::CyclePage(bool forward, const char* group, char* firstParent,
                                 char* firstCamera, char* lastParent, char* lastCamera,
                                 const std::atomic<bool>* stop) {
    if (firstParent == nullptr || firstCamera == nullptr || lastParent == nullptr ||
        lastCamera == nullptr || !CanWalk(group, stop))
        return false;
    const HTREEITEM groupItem = trees_.FindGroupItem(group);
    if (groupItem == 0) return false;
    // Forward goes on after the page's last camera, backward goes on before its first.
    const HTREEITEM start = forward ? CycleStart(groupItem, lastParent, lastCamera)
                                    : CycleStart(groupItem, firstParent, firstCamera);
    if (start == 0) return false;
    PanelTreeView view(*context_.tree, trees_);
    const int pageSize = context_.grid->GetWndCount();
    // The page's end in walking order: its first and last camera forward, the reverse back.
    KvItemInfo begin, end;
    int pane = 1;
    HTREEITEM item = Walk(view, forward, groupItem, start);
    // Remembered to end the walk when it comes round to the same camera again. Without it, a group
    // with no camera that opens could keep the loop running.
    const HTREEITEM firstFound = item;
    while (item != 0) {
        KvItemInfo camera;
        if (trees_.DescribeItem(item, camera) && OpenForCycle(camera.id, pane)) {
            (pane == 1 ? begin : end) = camera;
            // The pane number moves on only after a success, so a camera that does not open leaves
            // no gap in the page.
            ++pane;
        }
        if (*stop) return false;
        if (pane > pageSize) break;
        item = Walk(view, forward, groupItem, item);
        if (item == firstFound) break;
    }
    if (pane == 1) return false;
    // With a single pane nothing ever reaches end, yet both ends of the page are that one camera.
    if (pageSize == 1) end = begin;
    // Going back, the panes fill in reverse tree order. If D, C, B and A open in panes 1 to 4,
    // begin is D and end is A, so A is stored as the first camera and D as the last.
    const KvItemInfo& first = forward ? begin : end;
    const KvItemInfo& last = forward ? end : begin;
    // A page of one camera on a larger layout leaves the other end where it was.
    if (!first.id.empty()) {
        CopyOut(firstParent, first.parentId);
        CopyOut(firstCamera, first.id);
    }
    if (!last.id.empty()) {
        CopyOut(lastParent, last.parentId);
        CopyOut(lastCamera, last.id);
    }
    return true;
}

bool CPanelCycleWalks::CycleInPane(bool forward, const char* group, char* parent, char* camera,
                                   int paneNumber, const std::atomic<bool>* stop) {
    if (parent == nullptr || camera == nullptr || !CanWalk(group, stop)) return false;
    const HTREEITEM groupItem = trees_.FindGroupItem(group);
    if (groupItem == 0) return false;
    const HTREEITEM start = CycleStart(groupItem, parent, camera);
    if (start == 0) return false;
    PanelTreeView view(*context_.tree, trees_);
    HTREEITEM item = Walk(view, forward, groupItem, start);
    const HTREEITEM firstFound = item;
    // Ends at the first camera that opens, at a stop, or after one full round. A group whose only
    // camera is already showing opens that camera again.
    while (item != 0 && !*stop) {
        KvItemInfo node;
        if (trees_.DescribeItem(item, node) && OpenForCycle(node.id, paneNumber)) {
            CopyOut(parent, node.parentId);
            CopyOut(camera, node.id);
            return true;
        }
        item = Walk(view, forward, groupItem, item);
        if (item == firstFound) break;
    }
    return false;
}
