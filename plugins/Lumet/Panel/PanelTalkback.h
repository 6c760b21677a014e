#pragma once
// CPanelTalkback: talkback from the device panel: started from a camera's menu or a search row,
// stopped from the camera's menu. The business manager runs the one talkback; the items and
// the grid are told of the change.
#include "DeviceTree/Tree/TreeItemInfo.h"
#include "plugins/Lumet/Panel/DevicePanelContext.h"

class CCameraItemStates;

class CPanelTalkback : private CDevicePanelPart {
public:
    CPanelTalkback(DevicePanelContext& context, CLivePanelTrees& trees, CCameraItemStates& states);

    // fromList: the search row's command, whose question carries a caption.
    void StartTalkback(const KvItemInfo& camera, bool fromList);
    // The talkback of the selected camera.
    void StopTalkback();

private:
    bool CheckTalkbackPrivilege(const char* cameraId);

    CCameraItemStates& states_;
};
