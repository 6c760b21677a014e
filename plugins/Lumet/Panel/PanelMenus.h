#pragma once
// CPanelMenus: the device panel's context menus and their commands. The tree's menu follows
// the item (PanelMenuItems); a command goes to the part of the panel that carries it, and the
// few that none carries (expand, collapse, the device information) are done here.
#include <string>

#include "Platform/Ui/WinDef.h"
#include "plugins/Lumet/Panel/DevicePanelContext.h"

class CPanelGroupCommands;
class CPanelPlayActions;
class CPanelSearch;
class CPanelTalkback;

class CPanelMenus : private CDevicePanelPart {
public:
    CPanelMenus(DevicePanelContext& context, CLivePanelTrees& trees, CPanelSearch& search,
                CPanelPlayActions& play, CPanelTalkback& talkback, CPanelGroupCommands& groups)
        : CDevicePanelPart(context, trees),
          search_(search),
          play_(play),
          talkback_(talkback),
          groups_(groups) {}

    void OnTreeRClick();
    void OnFindListRClick();
    // True when the id is one of the menus' commands.
    bool OnCommand(UINT id);

private:
    void ExpandSelected(bool expand);
    void CollapseParent();
    // The modal device information dialog of a camera.
    void ShowDeviceInfo(const std::string& cameraId);

    CPanelSearch& search_;
    CPanelPlayActions& play_;
    CPanelTalkback& talkback_;
    CPanelGroupCommands& groups_;
};
