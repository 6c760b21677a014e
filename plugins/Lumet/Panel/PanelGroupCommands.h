#pragma once
// CPanelGroupCommands: the custom-group and scene commands of the device panel. Each change
// goes to the platform first, is written to the operator log, and reaches the tree only once it
// was accepted; the grid's kept items follow the items added and deleted.
#include <string>
#include <vector>

#include "DeviceTree/Tree/TreeItemInfo.h"
#include "plugins/Lumet/Panel/DevicePanelContext.h"

class CCameraItemStates;
class CPanelSearch;

class CPanelGroupCommands : private CDevicePanelPart {
public:
    CPanelGroupCommands(DevicePanelContext& context, CLivePanelTrees& trees,
                        CCameraItemStates& states, CPanelSearch& search)
        : CDevicePanelPart(context, trees), states_(states), search_(search) {}

    // True for one of the custom-group and scene commands.
    bool OnGroupCommand(UINT id);

private:
    CCustomTreeCtrl& tree() { return *context_.tree; }
    void WriteOperationLog(const std::string& text, bool ok);
    // A new name for a child of parent, asked again after a clash.
    bool AskName(bool scenes, const std::string& parentId, const char* caption,
                 const std::string& initial, std::string& name);
    void AddGroupMembers(const std::string& groupId, const std::vector<std::string>& cameraIds);
    void ForgetItemsBelow(HTREEITEM item);
    void OnAddCustomGroup();
    void OnAddGroupCameras();
    void OnDeleteGroup(bool scenes);
    bool UploadDeletion(bool scenes, const KvItemInfo& group, std::string& name);
    void OnDeleteMember(bool scenes);
    void OnRename(bool scenes);
    void OnDeleteAll(bool scenes);
    void OnAddScene();
    // From the tree (a camera under a department) or from a search row.
    void AddCameraToGroup(const KvItemInfo& camera, bool fromList);

    CCameraItemStates& states_;
    CPanelSearch& search_;
};
