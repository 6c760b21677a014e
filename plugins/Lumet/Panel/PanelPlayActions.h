#pragma once
// CPanelPlayActions: live view started from the device panel: a double-click on a camera, a
// drop on a pane (from the tree or a search row), and the play of a group or a scene.
#include <string>

#include "DeviceTree/Tree/TreeItemInfo.h"
#include "plugins/Lumet/Panel/DevicePanelContext.h"

class CPanelSearch;

class CPanelPlayActions : private CDevicePanelPart {
public:
    CPanelPlayActions(DevicePanelContext& context, CLivePanelTrees& trees, CPanelSearch& search);

    void PlayCameraById(const std::string& cameraId, int paneNumber);
    void PlayGroup(const KvItemInfo& group);
    void PlayScene(const KvItemInfo& scene);
    // The control bar's group play: tells the operator when no group is selected.
    void PlaySelectedGroup();
    void OnTreeDblClk();
    // Screen point; a tree item, or a list row while searching.
    void OnDrop(int x, int y, HTREEITEM dragged);

private:
    int SelectedPane() const;

    CPanelSearch& search_;
};
