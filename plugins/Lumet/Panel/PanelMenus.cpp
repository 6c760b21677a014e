/*
 * Opens the context menus of the device tree and the search list and carries out the commands
 * picked from them. A right-click on the tree describes the selected item, has PanelMenuItems
 * choose the entries and opens a popup at the cursor. Nothing is kept from the click: when the
 * command arrives, OnCommand reads the selection again and checks its type before acting. Offline
 * filtering goes to the trees, while playing, talkback, search and group changes go to their own
 * parts of the panel.
 */
#include "plugins/Lumet/Panel/PanelMenus.h"

#include <utility>
#include <vector>

#include "DeviceTree/Loaders/HideOffLineDeviceThread.h"
#include "Platform/Ui/Desktop.h"
#include "UiKit/MenuCH.h"
#include "plugins/Lumet/Panel/DlgDeviceInfoManage.h"
#include "plugins/Lumet/Panel/LivePanelTrees.h"
#include "plugins/Lumet/Panel/PanelCommands.h"
#include "plugins/Lumet/Panel/PanelGroupCommands.h"
#include "plugins/Lumet/Panel/PanelPlayActions.h"
#include "plugins/Lumet/Panel/PanelSearch.h"
#include "plugins/Lumet/Panel/PanelTalkback.h"

namespace {

// The hide and show commands and the offline filter's requests they make.
constexpr std::pair<UINT, int> kFilterCommands[] = {
    {lumet::PanelCommand::kHideOfflineInTree, HideRequest::kHideDepartmentCameras},
    {lumet::PanelCommand::kShowOfflineInTree, HideRequest::kShowDepartmentCameras},
    {lumet::PanelCommand::kHideOfflineInGroups, HideRequest::kHideGroupCameras},
    {lumet::PanelCommand::kShowOfflineInGroups, HideRequest::kShowGroupCameras},
};

// The commands come back to the owner, the panel, which hands them to CPanelMenus::OnCommand.
void TrackMenu(const std::vector<std::pair<UINT, std::string>>& items, HMODULE skin, CWnd* owner) {
    if (items.empty()) return;
    CMenuCH menu;
    menu.CreatePopupMenu();
    menu.SetBitmapModule(skin);
    menu.SetItemWidth(150);
    menu.SetItemHeight(20);
    menu.SetDrawStyle(3);
    for (const auto& [id, text] : items) menu.AppendMenu(MF_ENABLED, id, text.c_str());
    // GetCursorPos gives screen coordinates, which is what a popup menu is placed by.
    POINT at{};
    GetCursorPos(&at);
    menu.TrackPopupMenu(TPM_LEFTALIGN, at.x, at.y, owner);
    menu.DestroyMenu();
}

}  // namespace

// The menu is built for the selected item, not for the one under the cursor, so the clicked item
// must already be selected when this runs.
void CPanelMenus::OnTreeRClick() {
    CCustomTreeCtrl& tree = *context_.tree;
    const HTREEITEM item = tree.GetSelectedItem();
    KvItemInfo node;
    if (!trees_.DescribeItem(item, node)) return;
    const bool topLevel = tree.GetParentItem(item) == 0;
    const bool expanded = (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    TrackMenu(lumet::PanelMenuItems(node, topLevel, expanded), context_.skin, context_.window);
}

void CPanelMenus::OnFindListRClick() {
    using namespace lumet::PanelCommand;
    // The selection mark is -1 while no row is marked, and then no menu opens.
    if (context_.findList->GetSelectionMark() < 0) return;
    TrackMenu({{kFindListDeviceInfo, "设备信息"},
               {kFindListAddToGroup, "添加到自定义组"},
               {kFindListTalkback, "开启语音通话"},
               {kFindListGotoTree, "转到组织节点"}},
              context_.skin, context_.window);
}

// Expanding works on departments only. Collapsing also accepts a department camera, whose parent
// is folded; for other types nothing changes but the repaint.
void CPanelMenus::ExpandSelected(bool expand) {
    CCustomTreeCtrl& tree = *context_.tree;
    const HTREEITEM item = tree.GetSelectedItem();
    KvItemInfo node;
    if (!trees_.DescribeItem(item, node)) return;
    if (node.type == KvNodeType::kDepartment) {
        if (expand)
            tree.ExpandItem(item);
        else
            tree.CollapseItem(item);
    } else if (!expand && node.type == KvNodeType::kDepartmentCamera) {
        tree.CollapseItem(tree.GetParentItem(item));
    }
    tree.Invalidate();
}

void CPanelMenus::CollapseParent() {
    CCustomTreeCtrl& tree = *context_.tree;
    const HTREEITEM parent = tree.GetParentItem(tree.GetSelectedItem());
    // A top-level item has parent 0, and there is nothing to fold then.
    if (parent != 0) tree.CollapseItem(parent);
    tree.Invalidate();
}

// The skin, the platform access and the camera id are set before DoModal, because the dialog lives
// entirely inside that call, which returns once it is closed.
void CPanelMenus::ShowDeviceInfo(const std::string& cameraId) {
    CDlgDeviceInfoManage dialog(context_.window);
    dialog.SetSkinModule(context_.skin);
    dialog.SetBusiness(context_.business);
    dialog.SetCameraId(cameraId);
    dialog.DoModal();
}

// A known id returns true even when the selection does not fit and nothing is done, so true means
// "recognised", not "carried out".
bool CPanelMenus::OnCommand(UINT id) {
    using namespace lumet::PanelCommand;
    KvItemInfo group;
    KvItemInfo camera;
    // The filter commands apply to a whole tree, so they are matched before any selection is read.
    for (const auto& [command, request] : kFilterCommands)
        if (id == command) {
            trees_.RequestFilter(request);
            return true;
        }
    // The comparison relies on the camera types standing at the end of KvNodeType, from
    // kDepartmentCamera on. The search list's commands ignore this result and fill camera from the
    // marked row instead.
    const bool selectedCamera =
        trees_.DescribeSelected(camera) && camera.type >= KvNodeType::kDepartmentCamera;
    switch (id) {
        case kDeviceInfo:
        case kGroupCameraInfo:
        case kSceneCameraInfo:
            if (selectedCamera) ShowDeviceInfo(camera.id);
            return true;
        case kFindListDeviceInfo:
            if (search_.SelectedRowCamera(camera)) ShowDeviceInfo(camera.id);
            return true;
        case kStartTalkback:
            // selectedCamera is also true for cameras in groups and scenes, hence the second test:
            // from the tree, talkback starts on a department camera only.
            if (selectedCamera && camera.type == KvNodeType::kDepartmentCamera)
                talkback_.StartTalkback(camera, false);
            return true;
        case kStopTalkback:
            talkback_.StopTalkback();
            return true;
        case kFindListTalkback:
            if (search_.SelectedRowCamera(camera)) talkback_.StartTalkback(camera, true);
            return true;
        case kPlayGroup:
            // GetSelectedGroupNode can return a scene too, so the type is tested here and in
            // kPlayScene; each command plays only its own kind.
            if (trees_.GetSelectedGroupNode(group) && group.type != KvNodeType::kScene)
                play_.PlayGroup(group);
            return true;
        case kPlayScene:
            if (trees_.GetSelectedGroupNode(group) && group.type == KvNodeType::kScene)
                play_.PlayScene(group);
            return true;
        case kExpand:
            ExpandSelected(true);
            return true;
        case kCollapse:
            ExpandSelected(false);
            return true;
        case kCollapseGroupCamera:
        case kCollapseSceneCamera:
            CollapseParent();
            return true;
        case kFindListGotoTree:
            search_.OnFindListGotoTree();
            return true;
        default:
            // The group commands are asked last, and their answer becomes the result: false tells
            // the caller that the id belongs to no menu command.
            return groups_.OnGroupCommand(id);
    }
}
