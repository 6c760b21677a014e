#pragma once
// CDlgCustomGroupFloat: the floating custom-group chooser "自定义组列表". It shows the
// operator's custom groups as a tree (no cameras) and returns the id of the group picked with
// OK or a double click.
#include <map>
#include <memory>
#include <string>

#include "Business/IBusiness.h"
#include "Common/Technic/KvMutex.h"
#include "DeviceTree/Choosers/FloatItemData.h"
#include "DeviceTree/Loaders/AddCustomGroupToTreeListThread.h"
#include "DeviceTree/Loaders/IDeviceCustomGroup.h"
#include "DeviceTree/Tree/GuiQueue.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/PngButton.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

class CDlgCustomGroupFloat : public CDlgBaseMode, public IDeviceCustomGroup {
public:
    static constexpr UINT kTemplateId = 182;
    static constexpr UINT kTreeId = 3100;
    static constexpr UINT kOkId = 3101;
    static constexpr UINT kCancelId = 3102;

    explicit CDlgCustomGroupFloat(CWnd* parent);
    ~CDlgCustomGroupFloat() override;

    void SetBusiness(IBusiness* business) { business_ = business; }
    // After IDOK: the chosen group, empty when none was.
    std::string chosenGroupId;

    BOOL OnInitDialog() override;

    // Loader thread.
    bool OnCustomGroupAdded(KvDOMAIN::CustomGroup& group) override;
    bool OnCustomGroupChanged(KvDOMAIN::CustomGroup&) override { return false; }
    bool OnGroupCameraAdded(KvDOMAIN::Group_Camera&) override { return false; }
    bool OnGroupCameraChanged(KvDOMAIN::Group_Camera&) override { return false; }
    bool OnSceneAdded(KvDOMAIN::Scene&) override { return false; }
    bool OnSceneChanged(KvDOMAIN::Scene&) override { return false; }
    bool OnSceneCameraAdded(KvDOMAIN::Scene_Camera&) override { return false; }
    bool OnSceneCameraChanged(KvDOMAIN::Scene_Camera&) override { return false; }

    CCustomTreeCtrl& Tree() { return tree_; }
    AddCustomGroupToTreeListThread& Loader() { return loader_; }
    size_t PlacedGroupCount();
    // The group an item stands for, or empty.
    std::string GroupIdOf(HTREEITEM item);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void CreateControls();
    void Layout();
    void ChooseSelected(bool endWithoutChoice);

    CCustomTreeCtrl tree_;
    CPngButton okButton_;
    CPngButton cancelButton_;
    IBusiness* business_ = nullptr;
    CGuiQueue gui_;
    KvMutex treeLock_;
    std::map<std::string, HTREEITEM> groupItems_;  // guarded by treeLock_
    std::map<HTREEITEM, FloatItemData> itemData_;  // guarded by treeLock_
    std::map<HTREEITEM, std::multimap<std::string, HTREEITEM>>
        siblingNames_;  // guarded by treeLock_
    AddCustomGroupToTreeListThread loader_;
};
