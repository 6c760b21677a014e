/*
 * Turns a choice in the tree or the search list into live video on the grid. A double-click or a
 * drop resolves its node first; a camera must be online and goes to one pane, while a group or a
 * scene replaces everything that is playing. For the tree's cameras the grid receives the ids of
 * the camera's tree items along with the camera id. Without a grid nothing is played.
 */
#include "plugins/Lumet/Panel/PanelPlayActions.h"

#include <map>
#include <vector>

#include "DeviceTree/Tree/DepartmentTreeBuilder.h"
#include "DeviceTree/Tree/GroupTreeBuilder.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/LivePanelTrees.h"
#include "plugins/Lumet/Panel/PanelSearch.h"

namespace {

// Holds only while the camera types come last in KvNodeType: a type added after kDepartmentCamera
// would count as a camera.
bool IsCamera(int type) { return type >= KvNodeType::kDepartmentCamera; }

}  // namespace

CPanelPlayActions::CPanelPlayActions(DevicePanelContext& context, CLivePanelTrees& trees,
                                     CPanelSearch& search)
    : CDevicePanelPart(context, trees), search_(search) {}

// The 0 returned without a grid is never used as a pane, since PlayCameraById gives up in that
// case.
int CPanelPlayActions::SelectedPane() const {
    return context_.grid != nullptr ? context_.grid->GetSelected() : 0;
}

void CPanelPlayActions::PlayCameraById(const std::string& cameraId, int paneNumber) {
    if (context_.grid == nullptr) return;
    context_.grid->PlayCameraVideo(trees_.CameraItemIds(cameraId), cameraId.c_str(), paneNumber);
}

void CPanelPlayActions::OnTreeDblClk() {
    KvItemInfo node;
    // A double-click on a department, group or scene is ignored without a message; only an offline
    // camera is reported.
    if (!trees_.DescribeSelected(node) || !IsCamera(node.type)) return;
    if (!node.online) {
        context_.ShowOfflineMessage();
        return;
    }
    PlayCameraById(node.id, SelectedPane());
}

void CPanelPlayActions::PlayGroup(const KvItemInfo& group) {
    CDlgVideoView* grid = context_.grid;
    if (grid == nullptr) return;
    int mode = 0;
    int count = 0;
    // While one pane is maximised, GetLayoutMode gives the mode in force before it.
    grid->GetLayoutMode(&mode, &count);
    const std::vector<KvItemInfo> cameras =
        group.type == KvNodeType::kDepartment
            ? trees_.Departments()->OwnCameras(group.id)
            : trees_.Groups()->OwnCameras(group.type == KvNodeType::kScene, group.id);
    // The first online cameras of the list, played in ascending id order.
    std::map<std::string, std::vector<int>> set;
    for (const KvItemInfo& camera : cameras) {
        // With count 4 and cameras c1 to c6, of which c2 is offline, the set takes c1, c3, c4 and
        // c5, and the loop stops at c6. A camera listed twice is one key and uses up one place. If
        // count stays 0, the set stays empty and the panes are left alone.
        if (static_cast<int>(set.size()) >= count) break;
        if (camera.online) set[camera.id] = trees_.CameraItemIds(camera.id);
    }
    // A department whose cameras all hang in its sub-departments has none to play: the panes
    // keep theirs rather than close for nothing.
    if (set.empty()) return;
    grid->CloseAllVideo();
    grid->PlayCameraList(set);
}

void CPanelPlayActions::PlayScene(const KvItemInfo& scene) {
    CDlgVideoView* grid = context_.grid;
    if (grid == nullptr || context_.business == nullptr) return;
    KvDOMAIN::Scene record;
    // The record is read before anything is closed, so a failed read leaves the running video as
    // it was.
    if (!context_.business->GetScene(scene.id.c_str(), record)) return;
    grid->CloseAllVideo();
    // The stored layout is set before the cameras start, because viewIndex is the pane number each
    // one is played in. An offline camera is skipped and the others keep their own panes. Unlike
    // PlayGroup, a scene with no online camera still clears the grid.
    grid->SetLayoutMode(record.ViewMode, false);
    for (const KvItemInfo& camera : trees_.Groups()->OwnCameras(true, scene.id))
        if (camera.online)
            grid->PlayCameraVideo(trees_.CameraItemIds(camera.id), camera.id.c_str(),
                                  camera.viewIndex);
}

void CPanelPlayActions::PlaySelectedGroup() {
    KvItemInfo group;
    if (!trees_.GetSelectedGroupNode(group)) {
        context_.ShowMessage(2, "提示", "请选择要播放的组！");
        return;
    }
    if (group.type == KvNodeType::kScene)
        PlayScene(group);
    else
        PlayGroup(group);
}

void CPanelPlayActions::OnDrop(int x, int y, HTREEITEM dragged) {
    CDlgVideoView* grid = context_.grid;
    if (grid == nullptr) return;
    CLiveVideoWnd* pane = grid->PaneAt(POINT{x, y});
    if (pane == nullptr) return;
    // The number is taken before playing, as PlayScene closes the videos and changes the layout;
    // the pane pointer is not used after this line.
    const int number = pane->Number();
    if (search_.IsSearching()) {
        KvItemInfo camera;
        // While searching, the handle carries a row index, hence the cast; a row out of range or a
        // camera no longer in the tree ends the drop.
        if (!search_.FindRowCamera(static_cast<int>(dragged), camera)) return;
        if (!camera.online) {
            context_.ShowOfflineMessage();
            return;
        }
        // PlayVideo takes no pane number, so the pane under the drop is selected first.
        grid->SelectVideoWnd(number);
        grid->PlayVideo(camera.id.c_str());
        return;
    }
    KvItemInfo node;
    if (!trees_.DescribeItem(dragged, node)) return;
    switch (node.type) {
        case KvNodeType::kDepartment:
        case KvNodeType::kCustomGroup:
            // The drop point does not decide where the group's cameras go; that pane is only
            // selected afterwards.
            PlayGroup(node);
            grid->SelectVideoWnd(number);
            break;
        case KvNodeType::kScene:
            PlayScene(node);
            grid->SelectVideoWnd(number);
            break;
        case KvNodeType::kDepartmentCamera:
        case KvNodeType::kGroupCamera:
        case KvNodeType::kSceneCamera:
            if (!node.online) {
                context_.ShowOfflineMessage();
                break;
            }
            PlayCameraById(node.id, number);
            break;
        default:
            break;
    }
}
