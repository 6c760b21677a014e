// The device panel's part in camera cycling: the selected group, and the walks through a group
// that open its online cameras page by page or one by one in a pane. They run on the GUI
// thread, where the tree is.
#include <cstring>

#include "DeviceTree/Tree/DepartmentTreeBuilder.h"
#include "DeviceTree/Tree/GroupTreeBuilder.h"
#include "plugins/Lumet/Cycle/CycleWalk.h"
#include "plugins/Lumet/Cycle/ICycleProc.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/DlgDeviceGroup.h"

namespace device_group_cycle {

// Null and zero-length text count alike, so a position buffer that was never filled and a missing
// id are handled by the same test.
bool Empty(const char* text) { return text == nullptr || text[0] == '\0'; }

// The target must hold at least kCycleIdSize bytes. All of them are cleared and at most
// kCycleIdSize - 1 are copied, so the last byte stays zero and a longer id is cut rather than left
// without its terminator.
void CopyOut(char* to, const std::string& from) {
    std::memset(to, 0, kCycleIdSize);
    std::strncpy(to, from.c_str(), kCycleIdSize - 1);
}

// The panel's tree as the walk reads it.
class PanelTreeView : public lumet::CycleTreeView {
public:
    // Only references are kept, so the tree and the panel must outlive the view. Each walk builds
    // its own view on the stack.
    PanelTreeView(CCustomTreeCtrl& tree, CDlgDeviceGroup& panel) : tree_(tree), panel_(panel) {}
    HTREEITEM FirstChild(HTREEITEM item) const override { return tree_.GetChildItem(item); }
    HTREEITEM NextSibling(HTREEITEM item) const override {
        return tree_.GetNextSiblingItem(item);
    }
    HTREEITEM PrevSibling(HTREEITEM item) const override {
        return tree_.GetPrevSiblingItem(item);
    }
    HTREEITEM Parent(HTREEITEM item) const override { return tree_.GetParentItem(item); }
    // The test goes by the order of KvNodeType: kDepartmentCamera and the values after it count as
    // cameras. A non-camera type placed after it would be walked and opened as one. An item the
    // panel cannot describe is no camera.
    bool IsCamera(HTREEITEM item) const override {
        KvItemInfo node;
        return panel_.DescribeItem(item, node) && node.type >= KvNodeType::kDepartmentCamera;
    }

private:
    CCustomTreeCtrl& tree_;
    CDlgDeviceGroup& panel_;
};

HTREEITEM Walk(const PanelTreeView& view, bool forward, HTREEITEM group, HTREEITEM from) {
    return forward ? lumet::NextCameraItem(view, group, from)
                   : lumet::PreviousCameraItem(view, group, from);
}

}  // namespace device_group_cycle

using device_group_cycle::CopyOut;
using device_group_cycle::Empty;

// Without a selected group the text in group is left as it was, so the caller must look at
// hasCameras first. A group whose cameras are all offline also reports false, but does fill in its
// id.
void CDlgDeviceGroup::GetSelectedCycleGroup(std::string& group, bool& hasCameras) {
    hasCameras = false;
    KvItemInfo node;
    if (!GetSelectedGroupNode(node)) return;
    // Cut to what a position buffer holds, with room for the terminator.
    group = node.id.substr(0, kCycleIdSize - 1);
    hasCameras = node.onlineCount > 0;
}

// Departments are asked first, then custom groups (false), then scenes (true). Should two kinds
// share an id, the earlier one wins. 0 means that no tree item carries the id.
HTREEITEM CDlgDeviceGroup::FindGroupItem(const std::string& id) {
    if (m_departments != nullptr)
        if (const HTREEITEM item = m_departments->ItemOf(id)) return item;
    if (m_groups == nullptr) return 0;
    if (const HTREEITEM item = m_groups->ItemOf(false, id)) return item;
    return m_groups->ItemOf(true, id);
}

// A camera can have an item under its department and others under groups and scenes, so its id
// alone does not name a position; the parent id picks the item. Only direct children are compared,
// so a camera in a nested group is not found through the outer group's id.
HTREEITEM CDlgDeviceGroup::FindCameraItem(const char* parentId, const char* cameraId) {
    if (Empty(parentId) || Empty(cameraId)) return 0;
    const HTREEITEM parent = FindGroupItem(parentId);
    if (parent == 0) return 0;
    for (HTREEITEM child = m_tree.GetChildItem(parent); child != 0;
         child = m_tree.GetNextSiblingItem(child)) {
        KvItemInfo node;
        if (DescribeItem(child, node) && node.type >= KvNodeType::kDepartmentCamera &&
            node.id == cameraId)
            return child;
    }
    return 0;
}

// Both ids empty means a fresh start, and the walk begins at the group itself. A position that is
// given but no longer in the tree, or has only one of its two ids, yields 0, and both callers then
// give up. A position found outside the group falls back to the group item.
HTREEITEM CDlgDeviceGroup::CycleStart(HTREEITEM groupItem, const char* parentId,
                                      const char* cameraId) {
    if (Empty(parentId) && Empty(cameraId)) return groupItem;
    const HTREEITEM item = FindCameraItem(parentId, cameraId);
    if (item == 0) return 0;
    // A page that did not reach a position leaves it from an earlier group.
    device_group_cycle::PanelTreeView view(m_tree, *this);
    return lumet::IsBelowGroup(view, groupItem, item) ? item : groupItem;
}

// The callers check m_pVideoView beforehand; here it is used as it is. The status comes from the
// platform's record and not from the tree, so a camera that is not online is turned down before
// its pane is touched.
bool CDlgDeviceGroup::OpenForCycle(const std::string& cameraId, int paneNumber) {
    KvDOMAIN::Camera record;
    if (m_pBusiness == nullptr || !m_pBusiness->GetCamera(cameraId.c_str(), record) ||
        record.Status != 1)
        return false;
    const long result = m_pVideoView->PlayCameraVideo(PlayItems(cameraId), cameraId.c_str(),
                                                      paneNumber);
    // The mark follows the result both ways: a failed play also clears it from a pane that was
    // cycling before.
    if (CLiveVideoWnd* pane = m_pVideoView->GetVideoWnd(paneNumber)) pane->SetCycling(result >= 0);
    return result >= 0;
}

// The four buffers are both input and output: they hold the two ends of the page shown last and
// receive those of the new one. Each must have kCycleIdSize bytes. They are written only when at
// least one camera opened.
bool CDlgDeviceGroup::CyclePage(bool forward, const char* group, char* firstParent,
                                char* firstCamera, char* lastParent, char* lastCamera,
                                const std::atomic<bool>* stop) {
    if (Empty(group) || firstParent == nullptr || firstCamera == nullptr ||
        lastParent == nullptr || lastCamera == nullptr || stop == nullptr)
        return false;
    if (GetSafeHwnd() == 0 || m_pVideoView == nullptr || *stop) return false;
    const HTREEITEM groupItem = FindGroupItem(group);
    if (groupItem == 0) return false;
    // Forward goes on after the last camera of the old page, backward goes on before its first.
    const HTREEITEM start = forward ? CycleStart(groupItem, lastParent, lastCamera)
                                    : CycleStart(groupItem, firstParent, firstCamera);
    if (start == 0) return false;
    device_group_cycle::PanelTreeView view(m_tree, *this);
    const int pageSize = m_pVideoView->GetWndCount();
    // The page's end in walking order: its first and last camera forward, the reverse back.
    KvItemInfo begin, end;
    // Panes count from 1, and the number moves on only after a camera opened. Cameras that fail
    // are passed over and leave no gap in the layout.
    int pane = 1;
    HTREEITEM item = device_group_cycle::Walk(view, forward, groupItem, start);
    // With fewer online cameras than panes the walk may come round to this item; meeting it again
    // ends the page, so no camera is opened twice and the loop cannot run on.
    const HTREEITEM firstFound = item;
    while (item != 0) {
        KvItemInfo camera;
        if (DescribeItem(item, camera) && OpenForCycle(camera.id, pane)) {
            (pane == 1 ? begin : end) = camera;
            ++pane;
        }
        // A stop in mid-page leaves the panes opened so far as they are, but keeps the old
        // position.
        if (*stop) return false;
        if (pane > pageSize) break;
        item = device_group_cycle::Walk(view, forward, groupItem, item);
        if (item == firstFound) break;
    }
    if (pane == 1) return false;
    // The loop sets only begin for pane 1, so in a one-pane layout the single camera has to serve
    // as both ends.
    if (pageSize == 1) end = begin;
    // Walking back from D through C, B and A with three panes puts C in pane 1 and A in pane 3. So
    // begin is C and end is A, yet in tree order A is first and C is last.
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

// Cameras are tried in walking order until one opens in the pane. The position in parent and
// camera moves only then; a stop, or a full round without success, leaves it where it was.
bool CDlgDeviceGroup::CycleInPane(bool forward, const char* group, char* parent, char* camera,
                                  int paneNumber, const std::atomic<bool>* stop) {
    if (Empty(group) || parent == nullptr || camera == nullptr || stop == nullptr) return false;
    if (GetSafeHwnd() == 0 || m_pVideoView == nullptr || *stop) return false;
    const HTREEITEM groupItem = FindGroupItem(group);
    if (groupItem == 0) return false;
    const HTREEITEM start = CycleStart(groupItem, parent, camera);
    if (start == 0) return false;
    device_group_cycle::PanelTreeView view(m_tree, *this);
    HTREEITEM item = device_group_cycle::Walk(view, forward, groupItem, start);
    const HTREEITEM firstFound = item;
    while (item != 0 && !*stop) {
        KvItemInfo node;
        if (DescribeItem(item, node) && OpenForCycle(node.id, paneNumber)) {
            CopyOut(parent, node.parentId);
            CopyOut(camera, node.id);
            return true;
        }
        item = device_group_cycle::Walk(view, forward, groupItem, item);
        if (item == firstFound) break;
    }
    return false;
}

bool CDlgDeviceGroup::CyclePrevPage(const char* group, char* firstParent, char* firstCamera,
                                    char* lastParent, char* lastCamera,
                                    const std::atomic<bool>* stop) {
    return CyclePage(false, group, firstParent, firstCamera, lastParent, lastCamera, stop);
}

bool CDlgDeviceGroup::CycleNextPage(const char* group, char* firstParent, char* firstCamera,
                                    char* lastParent, char* lastCamera,
                                    const std::atomic<bool>* stop) {
    return CyclePage(true, group, firstParent, firstCamera, lastParent, lastCamera, stop);
}

bool CDlgDeviceGroup::CyclePrevInPane(const char* group, char* parent, char* camera,
                                      int paneNumber, const std::atomic<bool>* stop) {
    return CycleInPane(false, group, parent, camera, paneNumber, stop);
}

bool CDlgDeviceGroup::CycleNextInPane(const char* group, char* parent, char* camera,
                                      int paneNumber, const std::atomic<bool>* stop) {
    return CycleInPane(true, group, parent, camera, paneNumber, stop);
}
