#pragma once
// CDlgDeviceGroup: the page's device panel. One skinned tree holds the departments with their
// cameras, then the custom-group folder "自定义组" and the scene folder "场景收藏夹"; a search
// box above it and a search list in the tree's place while a keyword is typed. The device
// tree's builders keep the nodes, items and counts; the panel keeps the camera items' images
// in step with the grid, plays what the operator double-clicks or drops on a pane, follows
// the cameras going on and off line and runs the offline filter and the keyword search.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Business/IBusiness.h"
#include "DeviceTree/Loaders/CustomRsrcTreeGuarder.h"
#include "DeviceTree/Loaders/HideOffLineDeviceThread.h"
#include "DeviceTree/Loaders/IDeviceGroup.h"
#include "DeviceTree/Loaders/RsrcTreeGuarder.h"
#include "DeviceTree/Loaders/SceneRsrcTreeGuarder.h"
#include "DeviceTree/Panel/DataNoticeForwarder.h"
#include "DeviceTree/Search/FindListCtrl.h"
#include "DeviceTree/Search/LoadTranslateResThread.h"
#include "DeviceTree/Search/SerchKeyWordThread.h"
#include "DeviceTree/Tree/GuiQueue.h"
#include "DeviceTree/Tree/TreeItemInfo.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/SearchEdit.h"
#include "UiKit/SkinStyles.h"
#include "UiKit/Tree/CustomTreeCtrl.h"
#include "plugins/Lumet/Cycle/ICycleGroups.h"
#include "plugins/Lumet/Grid/ICameraTree.h"
#include "plugins/Lumet/Panel/CameraKeywordIndex.h"
#include "plugins/Lumet/Panel/CameraLiveState.h"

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
    static constexpr int kMaxCameraIdLength = 20;

    CDlgDeviceGroup();
    ~CDlgDeviceGroup() override;
    CDlgDeviceGroup(const CDlgDeviceGroup&) = delete;
    CDlgDeviceGroup& operator=(const CDlgDeviceGroup&) = delete;

    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    void SetSkinModule(HMODULE skin) { m_hSkin = skin; }
    void SetVideoView(CDlgVideoView* grid) { m_pVideoView = grid; }
    BOOL Create(CWnd* parent);

    // Each time the page is shown: the labels follow setting 34; the first call registers the
    // listeners and starts loading.
    int InitDeviceTree();
    // The host's close notice: loops that build the tree stop.
    void SetClosing();
    // The label test of setting 34: false when the setting reads "1".
    bool ShowsCameraCounts() const;
    void RefreshGroupLabels();

    // ICameraTree.
    bool UpdateCameraState(const char* cameraId, int event) override;
    void ApplyCameraStateToItems(int event, const std::vector<int>& items) override;
    void SelectCameraItem(const char* cameraId) override;

    // Play actions.
    void PlayCameraById(const std::string& cameraId, int paneNumber);
    void PlayGroup(const KvItemInfo& group);
    void PlayScene(const KvItemInfo& scene);
    // The group of the selected item (a camera's own group), or false.
    bool GetSelectedGroupNode(KvItemInfo& out);
    // The control bar's group play: tells the operator when no group is selected.
    void PlaySelectedGroup();

    // Camera cycling (DlgDeviceGroupCycle.cpp).
    void GetSelectedCycleGroup(std::string& group, bool& hasCameras) override;
    bool CyclePrevPage(const char* group, char* firstParent, char* firstCamera, char* lastParent,
                       char* lastCamera, const std::atomic<bool>* stop) override;
    bool CycleNextPage(const char* group, char* firstParent, char* firstCamera, char* lastParent,
                       char* lastCamera, const std::atomic<bool>* stop) override;
    bool CyclePrevInPane(const char* group, char* parent, char* camera, int paneNumber,
                         const std::atomic<bool>* stop) override;
    bool CycleNextInPane(const char* group, char* parent, char* camera, int paneNumber,
                         const std::atomic<bool>* stop) override;

    // Search: the box's text, as WM_USER + 10000 brings it.
    void OnSearchText(const std::string& text);
    bool IsSearching() const { return m_bSearching; }
    // GUI thread: the list shows the rows of the last keyword.
    bool IsSearchShown();

    // What tests and the owner read back.
    CCustomTreeCtrl& Tree() { return m_tree; }
    CFindListCtrl& FindList() { return m_findList; }
    CSearchEdit& SearchEdit() { return m_searchEdit; }
    CDepartmentTreeBuilder* Departments() const { return m_departments.get(); }
    CGroupTreeBuilder* Groups() const { return m_groups.get(); }
    bool IsTreeLoaded() const { return m_bTreeLoaded.load(); }
    bool IsIdle() const;
    bool LettersLoaded() const;
    // Every item of the camera: its department item, then its custom-group and scene items.
    std::vector<HTREEITEM> CameraItems(const std::string& cameraId);
    // The node behind a tree item, copied.
    bool DescribeItem(HTREEITEM item, KvItemInfo& out);
    HTREEITEM GroupRootItem() const { return m_hGroupRoot; }
    HTREEITEM SceneRootItem() const { return m_hSceneRoot; }

    // CDragEventListener.
    void OnDragMove(int, int) override {}
    void OnDrop(int x, int y, HTREEITEM item) override;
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
    void SetUpLoaders();
    void StartLoading();
    void StopWorkers();

    // Camera state.
    void ApplyDeviceOnline(const std::string& cameraId, int status);
    void FlushPendingOnline();
    void PostItemImage(HTREEITEM item, int liveState);
    lumet::PaneFlags CameraPane(const char* cameraId);

    // Play actions and messages (DlgDeviceGroupPlay.cpp).
    void OnTreeDblClk();
    // A modal box: type 1 asks, 2 tells; IDOK when the operator confirmed.
    INT_PTR ShowMessage(int type, const char* caption, const char* text);
    void ShowOfflineMessage();
    std::vector<int> PlayItems(const std::string& cameraId);
    int SelectedPane() const;

    // Cycling (DlgDeviceGroupCycle.cpp).
    HTREEITEM FindGroupItem(const std::string& id);
    HTREEITEM FindCameraItem(const char* parentId, const char* cameraId);
    // Where a walk starts: the group item for an empty position or one outside the group.
    HTREEITEM CycleStart(HTREEITEM groupItem, const char* parentId, const char* cameraId);
    // An online camera into the pane, its cycle mark set on success and cleared otherwise.
    bool OpenForCycle(const std::string& cameraId, int paneNumber);
    bool CyclePage(bool forward, const char* group, char* firstParent, char* firstCamera,
                   char* lastParent, char* lastCamera, const std::atomic<bool>* stop);
    bool CycleInPane(bool forward, const char* group, char* parent, char* camera,
                     int paneNumber, const std::atomic<bool>* stop);

    // Search and the offline filter (DlgDeviceGroupSearch.cpp).
    static int OnSearchResult(const char* keyword, unsigned char mode,
                              const std::atomic<unsigned char>* stopFlag, void* user);
    void FillFindList(const std::string& keyword, const std::atomic<unsigned char>* stopFlag);
    // The search's names follow the department tree: built with it, refreshed for the
    // cameras a data update or the filter moved.
    void BuildSearchIndex();
    void RefreshSearchIndex(const std::vector<std::string>& cameraIds);
    bool TreeCameraName(const std::string& cameraId, std::string& name);
    // The grid's kept items of each open camera set again to the items it has now.
    void KeepOpenedItems(const std::vector<std::string>& cameraIds);
    // m_foundRows, of the given index build, become the rows.
    void ShowFoundRows(unsigned generation, unsigned build);
    // A row's text, asked by the list for the rows it paints.
    void DescribeFoundRow(LVDISPINFO& row) const;
    bool FindRowCamera(int row, KvItemInfo& out);
    void OnFindListDblClk();
    void OnFindListGotoTree();
    void RequestFilter(int mode);

    // Talkback (DlgDeviceGroupTalkback.cpp).
    bool CheckTalkbackPrivilege(const char* cameraId);
    void StartTalkback(const KvItemInfo& camera, bool fromList);
    void StopTalkback();
    // The modal device information dialog of a camera.
    void ShowDeviceInfo(const std::string& cameraId);

    // Custom groups and scenes (DlgDeviceGroupGroups.cpp); true for one of their commands.
    bool OnGroupCommand(UINT id);
    void WriteOperationLog(const std::string& text, bool ok);
    // The live state a new item of the camera starts in, from the panes (and the talkback).
    int CameraItemState(const KvDOMAIN::Camera& camera, bool withTalkback);
    bool AskName(bool scenes, const std::string& parentId, const char* caption,
                 const std::string& initial, std::string& name);
    void AddGroupMembers(const std::string& groupId, const std::vector<std::string>& cameraIds);
    void ForgetItemsBelow(HTREEITEM item);
    void OnAddCustomGroup();
    void OnAddGroupCameras();
    void OnDeleteCustomGroup();
    void OnDeleteMember(bool scenes);
    void OnRename(bool scenes);
    void OnDeleteAll(bool scenes);
    void OnAddScene();
    void OnDeleteScene();
    void AddCameraToGroup(const KvItemInfo& camera, bool fromList);

    // Context menus and tree commands (DlgDeviceGroupMenus.cpp).
    void OnTreeRClick();
    void OnFindListRClick();
    void ExpandSelected(bool expand);
    void CollapseParent();

    IBusiness* m_pBusiness = nullptr;     // not owned
    CDlgVideoView* m_pVideoView = nullptr;  // not owned
    HMODULE m_hSkin = 0;
    DeviceGroupStyle m_style;

    CSearchEdit m_searchEdit;
    CCustomTreeCtrl m_tree;
    CFindListCtrl m_findList;
    std::unique_ptr<CDepartmentTreeBuilder> m_departments;
    std::unique_ptr<CGroupTreeBuilder> m_groups;
    HTREEITEM m_hGroupRoot = 0;
    HTREEITEM m_hSceneRoot = 0;

    CRsrcTreeGuarder m_deptLoader;
    CCustomRsrcTreeGuarder m_groupLoader;
    CSceneRsrcTreeGuarder m_sceneLoader;
    // Where the platform's data notices go: the three loaders.
    const DataNoticeTargets m_noticeTargets =
        DataNoticeTargets{}.Into(m_deptLoader).Into(m_groupLoader).Into(m_sceneLoader);
    CHideOffLineDeviceThread m_filter;
    CLoadTranslateResThread m_letters;
    CSerchKeyWordThread m_search;

    std::atomic<bool> m_bClosing{false};
    // Set under m_pendingLock, so an on/off notice either waits in the map or follows the
    // flush.
    std::atomic<bool> m_bTreeLoaded{false};
    std::mutex m_pendingLock;
    std::map<std::string, int> m_pendingOnline;  // guarded by m_pendingLock

    bool m_bStarted = false;
    bool m_bShowCounts = true;
    bool m_bSearching = false;

    // The search list's rows by camera, as places in the search index; a row is resolved when
    // it is painted or used, as the offline filter may have taken its camera out meanwhile.
    std::mutex m_searchLock;
    std::string m_strSearch;       // guarded by m_searchLock
    unsigned m_searchGeneration = 0;  // guarded by m_searchLock
    unsigned m_shownGeneration = 0;   // GUI thread
    std::vector<uint32_t> m_findRows;   // GUI thread
    unsigned m_findBuild = 0;           // GUI thread: the index build m_findRows belong to
    std::vector<uint32_t> m_foundRows;  // GUI thread: a keystroke's answer, before it is shown
    CCameraKeywordIndex m_searchIndex;

    // Last, so that work still queued for the GUI thread goes before the rest.
    std::unique_ptr<CGuiQueue> m_gui;
};
