// Which menu a tree item opens, as data.
#include "plugins/Lumet/Panel/PanelCommands.h"

namespace {

// The text points at a string literal, so an entry can be copied freely and owns nothing; owned
// strings are made only when PanelMenuItems copies the list.
struct MenuItem {
    UINT id;
    const char* text;
};

// Only a department looks at topLevel, and only a department's menu uses the expand entry; the
// other types ignore both flags.
std::vector<MenuItem> MenuOf(const KvItemInfo& node, bool topLevel, bool expanded) {
    using namespace lumet::PanelCommand;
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
            // The hide and show pair sits on a department without a parent only: a nested one gets
            // two entries instead of four.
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
            return {
                {kPlayScene, "播放"}, {kDeleteScene, "删除场景"}, {kRenameScene, "修改场景名称"}};
        case KvNodeType::kDepartmentCamera:
            // This entry shares kCollapse with departments. A camera has nothing to fold, so
            // ExpandSelected folds the department above it. Cameras in groups and scenes use ids
            // of their own, which end in CollapseParent.
            return {{kCollapse, "收起组"},
                    {kDeviceInfo, "设备信息"},
                    {kAddCameraToGroup, "添加到自定义组"},
                    node.liveState == KvLiveState::kTalkback
                        ? MenuItem{kStopTalkback, "停止语音通话"}
                        : MenuItem{kStartTalkback, "开始语音通话"}};
        case KvNodeType::kGroupCamera:
            return {{kCollapseGroupCamera, "收起组"},
                    {kGroupCameraInfo, "设备信息"},
                    {kDeleteGroupCamera, "删除监控点"}};
        case KvNodeType::kSceneCamera:
            return {{kCollapseSceneCamera, "收起组"},
                    {kSceneCameraInfo, "设备信息"},
                    {kDeleteSceneCamera, "删除场景摄像机"}};
        // An empty list means no menu: TrackMenu returns before it creates a popup.
        default:
            return {};
    }
}

}  // namespace

std::vector<std::pair<UINT, std::string>> lumet::PanelMenuItems(const KvItemInfo& node,
                                                                bool topLevel, bool expanded) {
    std::vector<std::pair<UINT, std::string>> items;
    // The order of the entries is kept, and it is the order in which TrackMenu appends them.
    for (const MenuItem& item : MenuOf(node, topLevel, expanded))
        items.emplace_back(item.id, item.text);
    return items;
}
