#pragma once
// CDlgDeviceGroup: the page's device panel. One skinned tree holds the departments with their
// cameras, then the custom-group folder "自定义组" and the scene folder "场景收藏夹"; a search
// box above it and a search list in the tree's place while a keyword is typed. The window
// holds the controls and their layout, listens to the business manager and hands each notice,
// message and command to the part that carries it: the trees and their loaders
// (CLivePanelTrees), the items' live states (CCameraItemStates), the search (CPanelSearch),
// the play actions, the cycle walks, talkback, the custom-group and scene commands and the
// context menus.
#include <string>
#include <vector>

#include "Business/IBusiness.h"
#include "DeviceTree/Loaders/IDeviceGroup.h"
#include "DeviceTree/Search/FindListCtrl.h"
#include "DeviceTree/Tree/GuiQueue.h"
#include "DeviceTree/Tree/TreeItemInfo.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/SearchEdit.h"
#include "UiKit/SkinStyles.h"
#include "UiKit/Tree/CustomTreeCtrl.h"
#include "plugins/Lumet/Cycle/ICycleGroups.h"
#include "plugins/Lumet/Grid/ICameraTree.h"
#include "plugins/Lumet/Panel/CameraItemStates.h"
#include "plugins/Lumet/Panel/DevicePanelContext.h"
#include "plugins/Lumet/Panel/LivePanelTrees.h"
#include "plugins/Lumet/Panel/PanelCycleWalks.h"
#include "plugins/Lumet/Panel/PanelGroupCommands.h"
#include "plugins/Lumet/Panel/PanelMenus.h"
#include "plugins/Lumet/Panel/PanelPlayActions.h"
#include "plugins/Lumet/Panel/PanelSearch.h"
#include "plugins/Lumet/Panel/PanelTalkback.h"

class CDepartmentTreeBuilder;
class CDlgVideoView;
class CGroupTreeBuilder;

class CDlgDeviceGroup : public CDialog,
                        public IDataUpdateListener,
                        public IDeviceGroup,
                        public IEncoderOnlineListener,
                        public CDragEventListener,
                        public ICameraTree,
                        public ICycleGroups {
public:
    static constexpr UINT kTemplate = 1004;
    static constexpr UINT kTreeId = 3000;
    static constexpr UINT kSearchId = 3001;
    static constexpr UINT kFindListId = 3003;
    static constexpr int kSearchHeight = 22;
    static constexpr int kTreeTop = 28;

    CDlgDeviceGroup();
    ~CDlgDeviceGroup() override;
    CDlgDeviceGroup(const CDlgDeviceGroup&) = delete;
    CDlgDeviceGroup& operator=(const CDlgDeviceGroup&) = delete;

    void SetBusiness(IBusiness* business) { m_context.business = business; }
    void SetSkinModule(HMODULE skin) { m_context.skin = skin; }
    void SetVideoView(CDlgVideoView* grid) { m_context.grid = grid; }
    BOOL Create(CWnd* parent);

    // Each time the page is shown: the labels follow setting 34; the first call registers the
    // listeners and starts loading.
    int InitDeviceTree();
    // The host's close notice: loops that build the tree stop.
    void SetClosing();
    // The label test of setting 34: false when the setting reads "1".
    bool ShowsCameraCounts() const;
    void RefreshGroupLabels() { m_trees.RefreshGroupLabels(); }

    // ICameraTree.
    bool UpdateCameraState(const char* cameraId, int event) override {
        return m_states.UpdateCameraState(cameraId, event);
    }
    void ApplyCameraStateToItems(int event, const std::vector<int>& items) override {
        m_states.ApplyCameraStateToItems(event, items);
    }
    void SelectCameraItem(const char* cameraId) override { m_trees.SelectCameraItem(cameraId); }

    // Play actions.
    void PlayCameraById(const std::string& cameraId, int paneNumber) {
        m_play.PlayCameraById(cameraId, paneNumber);
    }
    void PlayGroup(const KvItemInfo& group) { m_play.PlayGroup(group); }
    void PlayScene(const KvItemInfo& scene) { m_play.PlayScene(scene); }
    // The group of the selected item (a camera's own group), or false.
    bool GetSelectedGroupNode(KvItemInfo& out) { return m_trees.GetSelectedGroupNode(out); }
    // The control bar's group play: tells the operator when no group is selected.
    void PlaySelectedGroup() { m_play.PlaySelectedGroup(); }

    // ICycleGroups: camera cycling through the selected group.
    void GetSelectedCycleGroup(std::string& group, bool& hasCameras) override {
        m_cycles.GetSelectedCycleGroup(group, hasCameras);
    }
    bool CyclePrevPage(const char* group, char* firstParent, char* firstCamera, char* lastParent,
                       char* lastCamera, const std::atomic<bool>* stop) override {
        return m_cycles.CyclePage(false, group, firstParent, firstCamera, lastParent, lastCamera,
                                  stop);
    }
    bool CycleNextPage(const char* group, char* firstParent, char* firstCamera, char* lastParent,
                       char* lastCamera, const std::atomic<bool>* stop) override {
        return m_cycles.CyclePage(true, group, firstParent, firstCamera, lastParent, lastCamera,
                                  stop);
    }
    bool CyclePrevInPane(const char* group, char* parent, char* camera, int paneNumber,
                         const std::atomic<bool>* stop) override {
        return m_cycles.CycleInPane(false, group, parent, camera, paneNumber, stop);
    }
    bool CycleNextInPane(const char* group, char* parent, char* camera, int paneNumber,
                         const std::atomic<bool>* stop) override {
        return m_cycles.CycleInPane(true, group, parent, camera, paneNumber, stop);
    }

    // Search: the box's text, as WM_USER + 10000 brings it.
    void OnSearchText(const std::string& text) { m_search.OnSearchText(text); }
    bool IsSearching() const { return m_search.IsSearching(); }
    // GUI thread: the list shows the rows of the last keyword.
    bool IsSearchShown() { return m_search.IsSearchShown(); }

    // What tests and the owner read back.
    CCustomTreeCtrl& Tree() { return m_tree; }
    CFindListCtrl& FindList() { return m_findList; }
    CSearchEdit& SearchEdit() { return m_searchEdit; }
    CDepartmentTreeBuilder* Departments() const { return m_trees.Departments(); }
    CGroupTreeBuilder* Groups() const { return m_trees.Groups(); }
    bool IsTreeLoaded() const { return m_trees.IsTreeLoaded(); }
    bool IsIdle() const { return !m_trees.IsBusy() && !m_search.IsBusy(); }
    bool LettersLoaded() const { return m_search.LettersLoaded(); }
    // Every item of the camera: its department item, then its custom-group and scene items.
    std::vector<HTREEITEM> CameraItems(const std::string& cameraId) {
        return m_trees.CameraItems(cameraId);
    }
    // The node behind a tree item, copied.
    bool DescribeItem(HTREEITEM item, KvItemInfo& out) { return m_trees.DescribeItem(item, out); }
    HTREEITEM GroupRootItem() const { return m_trees.GroupRootItem(); }
    HTREEITEM SceneRootItem() const { return m_trees.SceneRootItem(); }

    // CDragEventListener.
    void OnDragMove(int, int) override {}
    void OnDrop(int x, int y, HTREEITEM item) override { m_play.OnDrop(x, y, item); }
    void OnDragBegin() override {}

    // IDataUpdateListener and IEncoderOnlineListener, on the business manager's threads.
    long OnDataUpdate(UpdateDataType* event) override;
    int OnEncoderOnline(const char* deviceId, int status) override;

    // IDeviceGroup: the department loader and the offline filter.
    bool OnTreeLoaded(KvObjectList& roots) override;
    bool HideOfflineCameras(IdList& groupIds, IdList& cameraIds) override;
    bool ShowHiddenCameras(IdList& groupIds, IdList& cameraIds) override;
    bool HideOfflineGroupCameras(GroupCameraIds& hidden) override;
    bool ShowHiddenGroupCameras(GroupCameraIds& hidden) override;

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    void CreateControls();
    void ListenToBusiness();
    void StopWorkers();

    // The notices of the tree and the search list.
    void OnTreeDblClk() { m_play.OnTreeDblClk(); }
    void OnTreeRClick() { m_menus.OnTreeRClick(); }
    void OnFindListDblClk() { m_search.OnFindListDblClk(); }
    void OnFindListRClick() { m_menus.OnFindListRClick(); }

    DeviceGroupStyle m_style;
    CSearchEdit m_searchEdit;
    CCustomTreeCtrl m_tree;
    CFindListCtrl m_findList;
    bool m_bShowCounts = true;

    DevicePanelContext m_context;
    CLivePanelTrees m_trees{m_context};
    CCameraItemStates m_states{m_context, m_trees};
    CPanelSearch m_search{m_context, m_trees};
    CPanelPlayActions m_play{m_context, m_trees, m_search};
    CPanelCycleWalks m_cycles{m_context, m_trees};
    CPanelTalkback m_talkback{m_context, m_trees, m_states};
    CPanelGroupCommands m_groups{m_context, m_trees, m_states, m_search};
    CPanelMenus m_menus{m_context, m_trees, m_search, m_play, m_talkback, m_groups};

    // Last, so that work still queued for the GUI thread goes before the rest.
    CGuiQueue m_gui;
};
