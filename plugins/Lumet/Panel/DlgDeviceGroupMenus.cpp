// The device panel's context menus, its notices from the tree and the search list, and the
// commands of the menus that no other area of the panel carries.
#include "Platform/Ui/CommonNotify.h"
#include "Platform/Ui/Desktop.h"
#include "UiKit/MenuCH.h"
#include "plugins/Lumet/Panel/DlgDeviceGroup.h"
#include "plugins/Lumet/Panel/DlgDeviceInfoManage.h"
#include "plugins/Lumet/Panel/PanelCommands.h"

namespace {

// The text is only pointed to, so it has to be a string literal or something else that outlives
// the menu.
struct MenuItem {
    UINT id;
    const char* text;
};

// Picks the entries by node type; an empty list means that the node has no menu. The command ids
// chosen here must have a case in OnCommand or OnGroupCommand.
std::vector<MenuItem> MenuOf(const KvItemInfo& node, bool topLevel, bool expanded) {
    using namespace lumet::PanelCommand;
    // A single entry that switches with the item's state, so the menu never offers both.
    const MenuItem expand = expanded ? MenuItem{kCollapse, "收起"} : MenuItem{kExpand, "展开"};
    switch (node.type) {
        case KvNodeType::kCustomGroupRoot:
            return {{kAddGroup, "添加自定义组"},
                    {kDeleteAllGroups, "删除所有自定义组"},
                    {kHideOfflineInGroups, "隐藏离线摄像机"},
                    {kShowOfflineInGroups, "显示离线摄像机"}};
        case KvNodeType::kSceneRoot:
            return {{kAddScene, "添加场景"}, {kDeleteAllScenes, "删除所有场景"}};
        case KvNodeType::kDepartment:
            // The offline filter acts on the department cameras as a whole, so only a department
            // without a parent offers it.
            if (topLevel)
                return {{kPlayGroup, "播放"},
                        expand,
                        {kHideOfflineInTree, "隐藏离线摄像机"},
                        {kShowOfflineInTree, "显示离线摄像机"}};
            return {{kPlayGroup, "播放"}, expand};
        case KvNodeType::kCustomGroup:
            return {{kPlayGroup, "播放"},
                    {kAddGroup, "添加自定义组"},
                    {kAddGroupCameras, "添加监控点"},
                    {kDeleteGroup, "删除自定义组"},
                    {kRenameGroup, "修改自定义组名称"}};
        case KvNodeType::kScene:
            return {{kPlayScene, "播放"}, {kDeleteScene, "删除场景"}, {kRenameScene, "修改场景名称"}};
        // Collapse on a camera means its department, which ExpandSelected resolves through the
        // parent. The last entry follows liveState: a camera in talkback gets stop, the others get
        // start.
        case KvNodeType::kDepartmentCamera:
            return {{kCollapse, "收起组"},
                    {kDeviceInfo, "设备信息"},
                    {kAddCameraToGroup, "添加到自定义组"},
                    node.liveState == KvLiveState::kTalkback
                        ? MenuItem{kStopTalkback, "停止语音通话"}
                        : MenuItem{kStartTalkback, "开始语音通话"}};
        // Group and scene cameras have collapse commands of their own, because ExpandSelected
        // handles nothing but departments and their cameras.
        case KvNodeType::kGroupCamera:
            return {{kCollapseGroupCamera, "收起组"},
                    {kGroupCameraInfo, "设备信息"},
                    {kDeleteGroupCamera, "删除监控点"}};
        case KvNodeType::kSceneCamera:
            return {{kCollapseSceneCamera, "收起组"},
                    {kSceneCameraInfo, "设备信息"},
                    {kDeleteSceneCamera, "删除场景摄像机"}};
        default:
            return {};
    }
}

}  // namespace

// Gives out the entries as strings of their own, since MenuItem is private to this file. It needs
// no window, only the node and its two flags.
std::vector<std::pair<UINT, std::string>> lumet::PanelMenuItems(const KvItemInfo& node,
                                                                bool topLevel, bool expanded) {
    std::vector<std::pair<UINT, std::string>> items;
    for (const MenuItem& item : MenuOf(node, topLevel, expanded)) items.emplace_back(item.id, item.text);
    return items;
}

namespace {

void TrackMenu(const std::vector<std::pair<UINT, std::string>>& items, HMODULE skin,
               CWnd* owner) {
    // Node types without entries end here, so no empty popup appears.
    if (items.empty()) return;
    CMenuCH menu;
    menu.CreatePopupMenu();
    menu.SetBitmapModule(skin);
    menu.SetItemWidth(150);
    menu.SetItemHeight(20);
    menu.SetDrawStyle(3);
    for (const auto& [id, text] : items) menu.AppendMenu(MF_ENABLED, id, text.c_str());
    // The menu opens at the cursor, in screen coordinates. The chosen id reaches the owner as a
    // command, which for this panel is handled in OnCommand.
    POINT at{};
    GetCursorPos(&at);
    menu.TrackPopupMenu(TPM_LEFTALIGN, at.x, at.y, owner);
    menu.DestroyMenu();
}

}  // namespace

// The sender's id tells the tree from the search list. The notice goes on to the base class in
// every case, handled here or not.
BOOL CDlgDeviceGroup::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kTreeId) {
        if (header->code == NM_DBLCLK) OnTreeDblClk();
        if (header->code == NM_RCLICK) OnTreeRClick();
    } else if (header != nullptr && header->idFrom == kFindListId) {
        if (header->code == NM_DBLCLK) OnFindListDblClk();
        if (header->code == NM_RCLICK) OnFindListRClick();
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

// Works on the selected item and not on the one under the cursor. Without a described selection no
// menu opens.
void CDlgDeviceGroup::OnTreeRClick() {
    const HTREEITEM item = m_tree.GetSelectedItem();
    KvItemInfo node;
    if (!DescribeItem(item, node)) return;
    const bool topLevel = m_tree.GetParentItem(item) == 0;
    // Other state bits may come back as well, so the result is masked again before the test.
    const bool expanded = (m_tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    TrackMenu(lumet::PanelMenuItems(node, topLevel, expanded), m_hSkin, this);
}

void CDlgDeviceGroup::OnFindListRClick() {
    using namespace lumet::PanelCommand;
    // A negative mark means that no row was chosen, and the entries all need one.
    if (m_findList.GetSelectionMark() < 0) return;
    TrackMenu({{kFindListDeviceInfo, "设备信息"},
               {kFindListAddToGroup, "添加到自定义组"},
               {kFindListTalkback, "开启语音通话"},
               {kFindListGotoTree, "转到组织节点"}},
              m_hSkin, this);
}

// Expanding works on departments only. Collapsing also accepts a department camera and closes the
// department around it, which is what the camera menu's entry asks for. For other types the tree
// is only redrawn.
void CDlgDeviceGroup::ExpandSelected(bool expand) {
    const HTREEITEM item = m_tree.GetSelectedItem();
    KvItemInfo node;
    if (!DescribeItem(item, node)) return;
    if (node.type == KvNodeType::kDepartment) {
        if (expand)
            m_tree.ExpandItem(item);
        else
            m_tree.CollapseItem(item);
    } else if (!expand && node.type == KvNodeType::kDepartmentCamera) {
        m_tree.CollapseItem(m_tree.GetParentItem(item));
    }
    m_tree.Invalidate();
}

// Serves group and scene cameras, where the parent is the group or the scene. An item at the top
// has no parent and stays as it is.
void CDlgDeviceGroup::CollapseParent() {
    const HTREEITEM parent = m_tree.GetParentItem(m_tree.GetSelectedItem());
    if (parent != 0) m_tree.CollapseItem(parent);
    m_tree.Invalidate();
}

// The dialog is modal and lives on the stack, so the skin, the platform interface and the camera
// must be set before DoModal.
void CDlgDeviceGroup::ShowDeviceInfo(const std::string& cameraId) {
    CDlgDeviceInfoManage dialog(this);
    dialog.SetSkinModule(m_hSkin);
    dialog.SetBusiness(m_pBusiness);
    dialog.SetCameraId(cameraId);
    dialog.DoModal();
}

BOOL CDlgDeviceGroup::OnCommand(WPARAM wParam, LPARAM lParam) {
    using namespace lumet::PanelCommand;
    KvItemInfo group;
    KvItemInfo camera;
    // Read once for the commands that act on the tree. The search list's commands overwrite camera
    // with the row's own, so they must not rely on this flag.
    const bool selectedCamera = DescribeItem(m_tree.GetSelectedItem(), camera) &&
                                camera.type >= KvNodeType::kDepartmentCamera;
    switch (LOWORD(wParam)) {
        case kDeviceInfo:
        case kGroupCameraInfo:
        case kSceneCameraInfo:
            // The command counts as handled even when no camera is selected, so it goes no
            // further.
            if (selectedCamera) ShowDeviceInfo(camera.id);
            return TRUE;
        case kFindListDeviceInfo:
            if (FindRowCamera(m_findList.GetSelectionMark(), camera)) ShowDeviceInfo(camera.id);
            return TRUE;
        case kStartTalkback:
            // Talkback from the tree starts only on a department camera, the one type whose menu
            // offers it.
            if (selectedCamera && camera.type == KvNodeType::kDepartmentCamera)
                StartTalkback(camera, false);
            return TRUE;
        case kStopTalkback:
            StopTalkback();
            return TRUE;
        case kFindListTalkback:
            if (FindRowCamera(m_findList.GetSelectionMark(), camera)) StartTalkback(camera, true);
            return TRUE;
        case kPlayGroup:
            // Scenes are kept apart from other groups here and in the next case, so each command
            // plays only the kind of node it was made for.
            if (GetSelectedGroupNode(group) && group.type != KvNodeType::kScene) PlayGroup(group);
            return TRUE;
        case kPlayScene:
            if (GetSelectedGroupNode(group) && group.type == KvNodeType::kScene) PlayScene(group);
            return TRUE;
        case kExpand:
            ExpandSelected(true);
            return TRUE;
        case kCollapse:
            ExpandSelected(false);
            return TRUE;
        case kCollapseGroupCamera:
        case kCollapseSceneCamera:
            CollapseParent();
            return TRUE;
        case kHideOfflineInTree:
            RequestFilter(HideRequest::kHideDepartmentCameras);
            return TRUE;
        case kShowOfflineInTree:
            RequestFilter(HideRequest::kShowDepartmentCameras);
            return TRUE;
        case kHideOfflineInGroups:
            RequestFilter(HideRequest::kHideGroupCameras);
            return TRUE;
        case kShowOfflineInGroups:
            RequestFilter(HideRequest::kShowGroupCameras);
            return TRUE;
        case kFindListGotoTree:
            OnFindListGotoTree();
            return TRUE;
        default:
            // The group and scene commands get their turn only after the cases above; an id
            // unknown there too goes to the base class.
            if (OnGroupCommand(LOWORD(wParam))) return TRUE;
            return CDialog::OnCommand(wParam, lParam);
    }
}
