#pragma once
// CDlgRecordManagerGroup: the record manager's device panel. Its own department tree, built
// from the loader's full load on the loader's thread, with check boxes, camera counts in the
// labels and the cameras' on/off state followed afterwards; a search box swaps the tree for a
// list of the cameras whose name, full pinyin or initials hold the keyword. The record query
// takes the checked cameras from here.
//
// Locks: the department map's lock guards the department nodes and their counts, the camera
// map's lock the camera nodes; the camera lock may be taken before the department lock, never
// after it. The loader thread changes the tree only through the tree's own queued insertions
// and posted work, so it never waits for the GUI thread.
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Business/IBusiness.h"
#include "Common/Technic/KvMutex.h"
#include "DeviceTree/Loaders/IDeviceGroup.h"
#include "DeviceTree/Nodes/KvCameraNode.h"
#include "DeviceTree/Nodes/KvGroupNode.h"
#include "DeviceTree/Tree/GuiQueue.h"
#include "Platform/Ui/Dialog.h"
#include "Platform/Ui/Font.h"
#include "UiKit/CheckBoxListCtrlCl.h"
#include "UiKit/PngButton.h"
#include "UiKit/SearchEdit.h"
#include "UiKit/SkinStyles.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

class CLettersManager;
class CLoadTranslateResThread;
class CRsrcTreeGuarder;
class CSerchKeyWordThread;

class CDlgRecordManagerGroup : public CDialog,
                               public IDataUpdateListener,
                               public IEncoderOnlineListener,
                               public IDeviceGroup {
public:
    static constexpr UINT kTreeId = 3000;
    static constexpr UINT kSearchId = 3001;
    static constexpr UINT kSearchButtonId = 3002;
    static constexpr UINT kResultListId = 3010;
    static constexpr UINT kCountDisplayMessage = WM_USER + 6000;
    static constexpr UINT kStatusMessage = WM_USER + 6001;  // wParam an id copy, lParam status
    static constexpr UINT kPendingStatusMessage = WM_USER + 6002;
    // Labels are refreshed after this many cameras while the tree is built.
    static constexpr int kLabelBatch = 1000;
    static constexpr int kCatchUpMs = 200;

    CDlgRecordManagerGroup();
    ~CDlgRecordManagerGroup() override;

    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    void SetSkinModule(HMODULE skin) { m_hSkin = skin; }
    BOOL Create(CWnd* parent);

    // Each time the record manager is shown; the first call registers and loads.
    int InitDeviceTree();
    bool ShowsCameraCounts() const;
    void SetClosing() { m_bClosing = true; }

    // The cameras the operator picked: the checked result rows while searching, else the
    // checked cameras of the tree in tree order, then the other cameras of the departments
    // ticked whole.
    void GetCheckedCameras(std::vector<std::string>& cameras);
    void ClearAllChecks();

    // Listeners and the loader's report.
    long OnDataUpdate(UpdateDataType* event) override;
    int OnEncoderOnline(const char* deviceId, int status) override;
    bool OnTreeLoaded(KvObjectList& roots) override;

    // For tests and the benchmark.
    CCustomTreeCtrl& Tree() { return m_tree; }
    CCheckBoxListCtrlCl& ResultList() { return m_list; }
    CSearchEdit& SearchBox() { return m_search; }
    bool IsTreeLoaded() const { return m_bTreeLoaded.load(); }
    bool IsSearchMode() const { return m_bSearchMode; }
    bool IsSearching() const;
    CKvGroupNode* FindGroup(const std::string& id);
    CKvCameraNode* FindCamera(const std::string& id);
    HTREEITEM ItemOf(const std::string& id);
    std::string LabelOf(const std::string& id);
    // The matching rule of the search, over the module's letters table.
    static bool MatchKeyword(const std::string& keyword, const std::string& name);

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    struct GroupEntry {
        std::unique_ptr<CKvGroupNode> node;
        HTREEITEM item = 0;
    };
    struct CameraEntry {
        std::unique_ptr<CKvCameraNode> node;
        HTREEITEM item = 0;
    };

    void CreateControls();
    void ArrangeControls();
    void StartLoad();

    // Building (loader thread) and the labels.
    std::string FormatGroupLabel(const std::string& name, int online, int total) const;
    HTREEITEM InsertGroupItem(const KvDOMAIN::Department& department, CKvGroupNode* parent,
                              HTREEITEM parentItem, HTREEITEM after, CKvGroupNode** node);
    void AddGroupChildren(KvObjectList& children, HTREEITEM parentItem, CKvGroupNode* parent);
    void InsertCameraItem(const KvDOMAIN::Camera& camera, HTREEITEM parentItem,
                          CKvGroupNode* parent);
    void RefreshGroupLabels();
    void RefreshAncestorLabels(HTREEITEM item);
    void PostItemData(HTREEITEM item, KvNodeData* node, bool expand);
    // Loader thread, after each batch: waits until the GUI thread has run what was posted up
    // to the batch before (at most kCatchUpMs, less when the panel closes), so that no pass of
    // the GUI thread takes more than a batch or two of the tree.
    void WaitForGuiCatchUp();
    struct CatchUpMarker {
        std::mutex lock;
        std::condition_variable reached;
        bool done = false;
    };

    // The cameras' state (GUI thread).
    void ApplyCameraStatus(const std::string& id, int status);
    void SetCameraOnline(CKvCameraNode& node, HTREEITEM item, int status);
    void RemoveCamera(const std::string& id);
    void RemoveGroup(CKvGroupNode* node);
    void AddCamera(const std::string& id);
    bool InsertCameraRecord(const KvDOMAIN::Camera& camera);
    bool InsertDepartment(const KvDOMAIN::Department& department,
                          std::vector<std::string>& inserting);
    HTREEITEM FindCameraInsertPosition(CKvCameraNode& node, CKvGroupNode* department);
    void ClearTree();

    // Searching.
    LRESULT OnSearchText(const char* text);
    void OnSearchButton();
    static int OnSearchResult(const char* keyword, unsigned char mode,
                              const std::atomic<unsigned char>* stop, void* context);
    void FillSearchResults(const std::string& keyword);
    std::string SearchText() const;
    bool IsWhollyChecked(HTREEITEM item);
    // The checked cameras in tree order; `whole` gets the departments ticked with everything
    // below them.
    void CollectCheckedInTree(HTREEITEM item, std::vector<std::string>& cameras,
                              std::vector<std::string>& whole);
    void AddCamerasBelow(const std::vector<std::string>& whole,
                         std::vector<std::string>& cameras);
    void CollectSelectedInList(std::vector<std::string>& cameras);
    void UncheckSubtree(HTREEITEM item);

    CSearchEdit m_search;
    CPngButton m_searchButton;
    CFont m_font;
    CCustomTreeCtrl m_tree;
    CCheckBoxListCtrlCl m_list;
    // Rows of the result list: the camera ids in row order.
    std::vector<std::string> m_listIds;  // GUI thread
    mutable std::mutex m_searchLock;
    std::string m_searchText;  // guarded by m_searchLock
    bool m_bStarted = false;
    IBusiness* m_pBusiness = nullptr;  // not owned
    HMODULE m_hSkin = 0;
    std::atomic<bool> m_bClosing{false};
    bool m_bSearchMode = false;
    bool m_bShowsCounts = true;
    std::unique_ptr<CRsrcTreeGuarder> m_pLoader;
    std::unique_ptr<CLoadTranslateResThread> m_pLettersLoader;
    std::unique_ptr<CSerchKeyWordThread> m_pSearchThread;
    KvMutex m_groupLock;
    std::map<std::string, GroupEntry> m_groups;  // guarded by m_groupLock
    std::vector<CKvGroupNode*> m_roots;          // guarded by m_groupLock
    KvMutex m_cameraLock;
    std::map<std::string, CameraEntry> m_cameras;  // guarded by m_cameraLock
    std::mutex m_pendingLock;
    std::map<std::string, int> m_pendingStatus;  // guarded by m_pendingLock
    std::atomic<bool> m_bTreeLoaded{false};
    std::atomic<HWND> m_hwnd{0};
    int m_nInserted = 0;  // loader thread: cameras since the last label refresh
    std::shared_ptr<CatchUpMarker> m_pCatchUp;  // loader thread: the last batch's marker
    std::unique_ptr<CGuiQueue> m_pGui;
    SkinColor m_bkColor;
    SkinColor m_searchTextColor;
};
