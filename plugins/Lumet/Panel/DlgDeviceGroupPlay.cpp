// The device panel's play actions: a double-click on a camera, a drop on a pane, and the play
// of a group or a scene.
#include <map>

#include "DeviceTree/Tree/DepartmentTreeBuilder.h"
#include "DeviceTree/Tree/GroupTreeBuilder.h"
#include "UiKit/DlgMessage.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/DlgDeviceGroup.h"

namespace {

// Any type numbered kDepartmentCamera or higher counts as a camera, so a new node kind that is not
// one must be numbered below it.
bool IsCamera(int type) { return type >= KvNodeType::kDepartmentCamera; }

}  // namespace

// Blocks until the box is closed and hands back DoModal's result; StartTalkback compares it with
// IDOK to learn the answer to its question.
INT_PTR CDlgDeviceGroup::ShowMessage(int type, const char* caption, const char* text) {
    CDlgMessage box(m_hSkin, this);
    box.SetTitle(caption);
    box.SetMessageText(text);
    box.SetMessageType(type);
    return box.DoModal();
}

void CDlgDeviceGroup::ShowOfflineMessage() { ShowMessage(2, "提示", "摄像机不在线！"); }

// Without a grid this yields 0, which does no harm: PlayCameraById returns before using a pane
// number in that case.
int CDlgDeviceGroup::SelectedPane() const {
    return m_pVideoView != nullptr ? m_pVideoView->GetSelected() : 0;
}

// The grid gets each tree item CameraItems lists for the camera, as an int, because one id may be
// found at several places.
std::vector<int> CDlgDeviceGroup::PlayItems(const std::string& cameraId) {
    std::vector<int> items;
    for (HTREEITEM item : CameraItems(cameraId)) items.push_back(static_cast<int>(item));
    return items;
}

void CDlgDeviceGroup::PlayCameraById(const std::string& cameraId, int paneNumber) {
    if (m_pVideoView == nullptr) return;
    m_pVideoView->PlayCameraVideo(PlayItems(cameraId), cameraId.c_str(), paneNumber);
}

void CDlgDeviceGroup::OnTreeDblClk() {
    KvItemInfo node;
    if (!DescribeItem(m_tree.GetSelectedItem(), node) || !IsCamera(node.type)) return;
    if (!node.online) {
        ShowOfflineMessage();
        return;
    }
    PlayCameraById(node.id, SelectedPane());
}

void CDlgDeviceGroup::PlayGroup(const KvItemInfo& group) {
    if (m_pVideoView == nullptr) return;
    int mode = 0;
    int count = 0;
    // While one pane is maximised, GetLayoutMode gives the mode in force before it.
    m_pVideoView->GetLayoutMode(&mode, &count);
    // OwnCameras of m_groups serves both scenes and custom groups; its first argument is true for
    // a scene and false for a custom group.
    const std::vector<KvItemInfo> cameras =
        group.type == KvNodeType::kDepartment
            ? m_departments->OwnCameras(group.id)
            : m_groups->OwnCameras(group.type == KvNodeType::kScene, group.id);
    // The first online cameras of the list, played in ascending id order.
    std::map<std::string, std::vector<int>> set;
    for (const KvItemInfo& camera : cameras) {
        // Tested before adding, so a count of 0 plays nothing. With count 2 and cameras "9"
        // online, "3" offline, "10" online, "4" online, the set holds "9" and "10"; "4" is not
        // reached. Keys compare as text, so "10" is played before "9". A repeated id overwrites
        // its own entry and takes no second place.
        if (static_cast<int>(set.size()) >= count) break;
        if (camera.online) set[camera.id] = PlayItems(camera.id);
    }
    // A department whose cameras all hang in its sub-departments has none to play: the panes
    // keep theirs rather than close for nothing.
    if (set.empty()) return;
    m_pVideoView->CloseAllVideo();
    m_pVideoView->PlayCameraList(set);
}

void CDlgDeviceGroup::PlayScene(const KvItemInfo& scene) {
    if (m_pVideoView == nullptr || m_pBusiness == nullptr) return;
    KvDOMAIN::Scene record;
    // The record is read before anything closes, so a scene that cannot be found leaves the panes
    // as they are.
    if (!m_pBusiness->GetScene(scene.id.c_str(), record)) return;
    m_pVideoView->CloseAllVideo();
    // The scene's layout goes in before its cameras, since each viewIndex is a pane number in that
    // layout. An offline camera is skipped and the others keep their own panes.
    m_pVideoView->SetLayoutMode(record.ViewMode, false);
    for (const KvItemInfo& camera : m_groups->OwnCameras(true, scene.id))
        if (camera.online)
            m_pVideoView->PlayCameraVideo(PlayItems(camera.id), camera.id.c_str(),
                                          camera.viewIndex);
}

// A selected department, custom group or scene is the answer itself; a selected camera stands for
// the node it hangs under.
bool CDlgDeviceGroup::GetSelectedGroupNode(KvItemInfo& out) {
    KvItemInfo node;
    if (!DescribeItem(m_tree.GetSelectedItem(), node)) return false;
    if (node.type == KvNodeType::kDepartment || node.type == KvNodeType::kCustomGroup ||
        node.type == KvNodeType::kScene) {
        out = node;
        return true;
    }
    if (!IsCamera(node.type) || node.parentType == 0) return false;
    const HTREEITEM parent = m_tree.GetParentItem(m_tree.GetSelectedItem());
    return DescribeItem(parent, out);
}

void CDlgDeviceGroup::PlaySelectedGroup() {
    KvItemInfo group;
    if (!GetSelectedGroupNode(group)) {
        ShowMessage(2, "提示", "请选择要播放的组！");
        return;
    }
    // A scene brings its own layout and pane places, while the other groups fill the layout in
    // force.
    if (group.type == KvNodeType::kScene)
        PlayScene(group);
    else
        PlayGroup(group);
}

void CDlgDeviceGroup::OnDrop(int x, int y, HTREEITEM dragged) {
    if (m_pVideoView == nullptr) return;
    CLiveVideoWnd* pane = m_pVideoView->PaneAt(POINT{x, y});
    if (pane == nullptr) return;
    // Only the number is used from here on, as PlayScene changes the layout before the pane is
    // selected.
    const int number = pane->Number();
    // While searching, the drag comes from the result list, and dragged carries a row index
    // instead of a tree item.
    if (m_bSearching) {
        KvItemInfo camera;
        if (!FindRowCamera(static_cast<int>(dragged), camera)) return;
        if (!camera.online) {
            ShowOfflineMessage();
            return;
        }
        // PlayVideo takes no pane number, so the pane under the pointer is selected first.
        m_pVideoView->SelectVideoWnd(number);
        m_pVideoView->PlayVideo(camera.id.c_str());
        return;
    }
    KvItemInfo node;
    if (!DescribeItem(dragged, node)) return;
    switch (node.type) {
        case KvNodeType::kDepartment:
        case KvNodeType::kCustomGroup:
            PlayGroup(node);
            // The drop point does not place a group's cameras; it only decides which pane is
            // selected once PlayGroup has returned.
            m_pVideoView->SelectVideoWnd(number);
            break;
        case KvNodeType::kScene:
            PlayScene(node);
            m_pVideoView->SelectVideoWnd(number);
            break;
        case KvNodeType::kDepartmentCamera:
        case KvNodeType::kGroupCamera:
        case KvNodeType::kSceneCamera:
            if (!node.online) {
                ShowOfflineMessage();
                break;
            }
            PlayCameraById(node.id, number);
            break;
        default:
            break;
    }
}
