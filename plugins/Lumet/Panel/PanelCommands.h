#pragma once
// The device panel's menu commands and which menu a tree item opens.
#include <string>
#include <utility>
#include <vector>

#include "DeviceTree/Nodes/KvCameraNode.h"
#include "DeviceTree/Tree/TreeItemInfo.h"
#include "Platform/Ui/WinDef.h"

namespace lumet {

namespace PanelCommand {
constexpr UINT kAddGroup = 3014;
constexpr UINT kAddGroupCameras = 3015;
constexpr UINT kDeleteGroup = 3016;
constexpr UINT kDeleteGroupCamera = 3017;
constexpr UINT kRenameGroup = 3018;
constexpr UINT kDeleteAllGroups = 3019;
constexpr UINT kAddScene = 3021;
constexpr UINT kDeleteAllScenes = 3022;
constexpr UINT kDeleteScene = 3023;
constexpr UINT kDeleteSceneCamera = 3024;
constexpr UINT kRenameScene = 3025;
constexpr UINT kPlayGroup = 3027;
constexpr UINT kExpand = 3028;
constexpr UINT kCollapse = 3029;
constexpr UINT kDeviceInfo = 3030;
constexpr UINT kAddCameraToGroup = 3031;
constexpr UINT kHideOfflineInGroups = 3032;
constexpr UINT kShowOfflineInGroups = 3033;
constexpr UINT kHideOfflineInTree = 3034;
constexpr UINT kShowOfflineInTree = 3035;
constexpr UINT kPlayScene = 3036;
constexpr UINT kStartTalkback = 3039;
constexpr UINT kStopTalkback = 3040;
constexpr UINT kFindListTalkback = 3041;
constexpr UINT kFindListAddToGroup = 3042;
constexpr UINT kFindListDeviceInfo = 3043;
constexpr UINT kFindListGotoTree = 3044;
constexpr UINT kCollapseGroupCamera = 3046;
constexpr UINT kGroupCameraInfo = 3047;
constexpr UINT kSceneCameraInfo = 3048;
constexpr UINT kCollapseSceneCamera = 3049;
}  // namespace PanelCommand

// The menu of an item, by its node: ids and texts in order; empty for no menu. topLevel: the
// item has no parent item; expanded: its children are shown.
std::vector<std::pair<UINT, std::string>> PanelMenuItems(const KvItemInfo& node, bool topLevel,
                                                         bool expanded);

}  // namespace lumet
