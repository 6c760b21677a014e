// The device panel's object: its controls and their layout, the start of loading and the
// teardown, the listeners, and the camera items' states.
#include "plugins/Lumet/Panel/DlgDeviceGroup.h"

#include <cstring>

#include "DeviceTree/Nodes/GroupLabel.h"
#include "DeviceTree/Tree/DepartmentTreeBuilder.h"
#include "DeviceTree/Tree/GroupTreeBuilder.h"
#include "DeviceTree/Tree/SkinLook.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/CameraLiveState.h"

namespace {

// The data types the panel hears of: departments, cameras, custom groups and their cameras,
// scenes and theirs.
constexpr int kWantedUpdates[] = {10, 9, 13, 14, 11, 12};

constexpr DWORD kTreeStyle =
    WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT |
                             LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED | LVS_OWNERDATA;

}  // namespace

CDlgDeviceGroup::CDlgDeviceGroup()
    : CDialog(kTemplate), m_gui(std::make_unique<CGuiQueue>()) {
    RegisterEmptyTemplate(kTemplate, WS_CHILD, 0, 0);
}

CDlgDeviceGroup::~CDlgDeviceGroup() {
    StopWorkers();
    m_departments.reset();
    m_groups.reset();
}

BOOL CDlgDeviceGroup::Create(CWnd* parent) { return CDialog::Create(kTemplate, parent); }

BOOL CDlgDeviceGroup::OnInitDialog() {
    CDialog::OnInitDialog();
    SkinXml::GetInstance()->GetDeviceGroupStyle("Base", "Dialog", "DlgDeviceGroup", m_style);
    CreateControls();
    return TRUE;
}

void CDlgDeviceGroup::CreateControls() {
    m_searchEdit.SetResourceModule(m_hSkin);
    m_searchEdit.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_OWNERDRAW,
                          CRect(0, 0, 20, kSearchHeight), this, kSearchId);
    m_searchEdit.SetColors(m_style.searchTextColor.ToColorRef(),
                           m_style.searchTextColor2.ToColorRef(), m_style.bkColor.ToColorRef());

    m_tree.Create(kTreeStyle, CRect(0, 0, 20, 20), this, kTreeId);
    ApplyLiveTreeStyle(m_tree, m_hSkin);
    m_tree.SetDragListener(this);
    m_tree.SetFocus();

    ListCtrlStyle list;
    SkinXml::GetInstance()->GetBaseCheckBoxListStyle(list);
    m_findList.SetSkinModule(m_hSkin);
    m_findList.Create(kListStyle, CRect(0, 0, 20, 20), this, kFindListId);
    m_findList.ShowWindow(SW_HIDE);
    // One column and no header over it.
    m_findList.SetHeaderHeightFactor(0.0f);
    if (list.rowHeight > 0) m_findList.SetRowHeight(list.rowHeight);
    m_findList.SetBkColor(list.bkColor.ToColorRef());
    m_findList.SetTextColor(list.cellTextColor.ToColorRef());
    m_findList.SetSelectedColor(list.selectedRowColor.ToColorRef());
    m_findList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_findList.SetDragListener(this);
    m_findList.SetDispInfoHandler([this](LVDISPINFO& row) { DescribeFoundRow(row); });
}

void CDlgDeviceGroup::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    CRect c;
    GetClientRect(&c);
    if (m_searchEdit.GetSafeHwnd() != 0)
        m_searchEdit.MoveWindow(c.left + 3, c.top + 3, (c.right - 2) - (c.left + 3), kSearchHeight);
    if (m_tree.GetSafeHwnd() != 0)
        m_tree.MoveWindow(c.left, c.top + kTreeTop, c.Width(), c.Height() - kTreeTop);
    if (m_findList.GetSafeHwnd() != 0) {
        const int top = (m_tree.GetSafeHwnd() != 0 ? c.top + kTreeTop : c.top) + 2;
        m_findList.MoveWindow(c.left, top, c.Width(), c.bottom - top);
        m_findList.SetColumnWidth(0, static_cast<int>(c.Width()) - 10);
    }
}

void CDlgDeviceGroup::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_style.bkColor.ToColorRef());
}

BOOL CDlgDeviceGroup::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

LRESULT CDlgDeviceGroup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CSearchEdit::kSearchMessage) {
        OnSearchText(CSearchEdit::SearchTextOf(wParam));
        return 1;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// ---- loading ----

bool CDlgDeviceGroup::ShowsCameraCounts() const { return !OnlineCamerasOnly(m_pBusiness); }

int CDlgDeviceGroup::InitDeviceTree() {
    ShowWindow(SW_SHOW);
    const bool counts = ShowsCameraCounts();
    if (counts != m_bShowCounts) {
        m_bShowCounts = counts;
        if (m_bStarted) RefreshGroupLabels();
    }
    if (m_bStarted) return 0;
    m_bStarted = true;
    // A notice may come on the cache's thread as soon as the panel listens: the builders and
    // the loaders' pointers are in place before, so that it waits in its loader's queue.
    SetUpLoaders();
    if (m_pBusiness != nullptr) {
        IDataUpdateListener::Key = reinterpret_cast<intptr_t>(this);
        for (int type : kWantedUpdates) AddUpdateType(type);
        const long added = m_pBusiness->AddDataUpdateListener(this);
        if (added != 0)
            m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "添加设备数据更新监听失败:<%d>",
                                       static_cast<int>(added));
        IEncoderOnlineListener::Key = reinterpret_cast<intptr_t>(this);
        const long status = m_pBusiness->AddDeviceStatusListener(this);
        if (status != 0)
            m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "添加设备状态监听失败:<%d>",
                                       static_cast<int>(status));
    }
    StartLoading();
    return 0;
}

void CDlgDeviceGroup::SetUpLoaders() {
    m_departments = std::make_unique<CDepartmentTreeBuilder>(m_tree, m_pBusiness);
    m_departments->rootsFirst = true;
    m_groups = std::make_unique<CGroupTreeBuilder>(m_tree, m_tree, m_pBusiness);
    m_groups->plainLabels = true;
    // The folders first, so that the departments, which come later, go in front of them.
    m_groups->CreateRoots();
    m_hGroupRoot = m_groups->ItemOf(false, CGroupTreeBuilder::kRootId);
    m_hSceneRoot = m_groups->ItemOf(true, CGroupTreeBuilder::kRootId);

    m_deptLoader.business = m_pBusiness;
    m_deptLoader.receiver = this;
    m_filter.receiver = this;
    m_groupLoader.business = m_pBusiness;
    m_groupLoader.receiver = m_groups.get();
    m_sceneLoader.business = m_pBusiness;
    m_sceneLoader.receiver = m_groups.get();
    m_search.callback = &CDlgDeviceGroup::OnSearchResult;
    m_search.userData = this;
}

void CDlgDeviceGroup::StartLoading() {
    m_letters.StartLoading();
    m_deptLoader.StartLoad();
    m_groupLoader.StartLoad();
    m_sceneLoader.StartLoad();
}

void CDlgDeviceGroup::SetClosing() {
    m_bClosing = true;
    if (m_departments) m_departments->stop = true;
    if (m_groups) m_groups->stop = true;
}

// Every worker ends before the listeners go and the trees are cleared: a loader or the filter
// may be inside a builder, and the search reads the department tree.
void CDlgDeviceGroup::StopWorkers() {
    SetClosing();
    m_search.Cancel();
    m_deptLoader.Stop();
    m_groupLoader.Stop();
    m_sceneLoader.Stop();
    m_filter.Stop();
    m_letters.Wait();
}

void CDlgDeviceGroup::OnDestroy() {
    StopWorkers();
    m_searchIndex.Clear();
    if (m_pBusiness != nullptr && m_bStarted) {
        m_pBusiness->RemoveDataUpdateListener(reinterpret_cast<intptr_t>(this));
        m_pBusiness->RemoveDeviceStatusListener(reinterpret_cast<intptr_t>(this));
    }
    m_departments.reset();
    m_groups.reset();
    if (m_tree.GetSafeHwnd() != 0) m_tree.DeleteAllItems();
    m_hGroupRoot = m_hSceneRoot = 0;
    CDialog::OnDestroy();
}

bool CDlgDeviceGroup::IsIdle() const {
    return !m_deptLoader.IsBusy() && !m_groupLoader.IsBusy() && !m_sceneLoader.IsBusy() &&
           !m_filter.IsBusy() && !m_search.IsSearching();
}

bool CDlgDeviceGroup::LettersLoaded() const {
    return m_letters.Table() != nullptr && m_letters.Table()->IsLoaded();
}

void CDlgDeviceGroup::RefreshGroupLabels() {
    if (m_bClosing || m_departments == nullptr) return;
    if (m_pBusiness != nullptr) m_departments->RefreshLabels();
}

// ---- the loader and the offline filter ----

bool CDlgDeviceGroup::OnTreeLoaded(KvObjectList& roots) {
    if (m_departments == nullptr) return true;
    m_departments->OnTreeLoaded(roots);
    {
        std::lock_guard<std::mutex> guard(m_pendingLock);
        m_bTreeLoaded = true;
    }
    m_gui->Post([this] { FlushPendingOnline(); });
    // The search's names are prepared with their letters: a table still loading is waited for.
    if (!m_bClosing && m_letters.Table() != nullptr) m_letters.Table()->Load();
    if (!m_bClosing) BuildSearchIndex();
    return true;
}

bool CDlgDeviceGroup::HideOfflineCameras(IdList& groupIds, IdList& cameraIds) {
    if (m_departments == nullptr) return true;
    m_departments->HideOfflineCameras(groupIds, cameraIds);
    RefreshSearchIndex(cameraIds);
    KeepOpenedItems(cameraIds);
    return true;
}

bool CDlgDeviceGroup::ShowHiddenCameras(IdList& groupIds, IdList& cameraIds) {
    if (m_departments == nullptr) return true;
    const IdList shown = cameraIds;
    m_departments->ShowHiddenCameras(groupIds, cameraIds);
    RefreshSearchIndex(shown);
    KeepOpenedItems(shown);
    return true;
}

// The filter's custom-group passes take items out and give new ones; the grid follows.
bool CDlgDeviceGroup::HideOfflineGroupCameras(GroupCameraIds& hidden) {
    if (m_groups == nullptr) return true;
    m_groups->HideOfflineGroupCameras(hidden);
    for (const auto& [group, cameraIds] : hidden) KeepOpenedItems(cameraIds);
    return true;
}

bool CDlgDeviceGroup::ShowHiddenGroupCameras(GroupCameraIds& hidden) {
    if (m_groups == nullptr) return true;
    const GroupCameraIds shown = hidden;
    m_groups->ShowHiddenGroupCameras(hidden);
    for (const auto& [group, cameraIds] : shown) KeepOpenedItems(cameraIds);
    return true;
}

// ---- notices of the business manager ----

// Cache changes reach the loaders as requests, read again from the caches; their reports are
// left at the defaults: the trees change through loading, the on/off notices, the filter and
// the panel's own commands.
long CDlgDeviceGroup::OnDataUpdate(UpdateDataType* event) {
    if (!m_bClosing) ForwardDataNotice(m_pBusiness, event, m_noticeTargets);
    return 0;
}

int CDlgDeviceGroup::OnEncoderOnline(const char* deviceId, int status) {
    if (deviceId == nullptr || m_bClosing) return 0;
    // Camera ids have at most 20 characters; a longer one names no camera of ours.
    if (std::strlen(deviceId) > kMaxCameraIdLength) return 0;
    std::string id(deviceId);
    {
        std::lock_guard<std::mutex> guard(m_pendingLock);
        if (!m_bTreeLoaded) {
            m_pendingOnline[id] = status;
            return 0;
        }
    }
    m_gui->Post([this, id, status] { ApplyDeviceOnline(id, status); });
    return 0;
}

void CDlgDeviceGroup::FlushPendingOnline() {
    std::map<std::string, int> pending;
    {
        std::lock_guard<std::mutex> guard(m_pendingLock);
        pending.swap(m_pendingOnline);
    }
    for (const auto& [id, status] : pending) ApplyDeviceOnline(id, status);
}

void CDlgDeviceGroup::ApplyDeviceOnline(const std::string& cameraId, int status) {
    if (m_bClosing || m_departments == nullptr || (status != 0 && status != 1)) return;
    const int state = status == 1 ? CKvCameraNode::kOnline : CKvCameraNode::kOffline;
    if (status == 0) {
        // The grid first: its pane closes, and the camera's items go idle before they grey.
        if (m_pBusiness != nullptr) m_pBusiness->ResetCameraEmergencyStatus(cameraId.c_str());
        if (m_pVideoView != nullptr) m_pVideoView->CloseCameraWentOffline(cameraId.c_str());
    }
    m_groups->SetCameraState(cameraId.c_str(), state);
    m_departments->SetCameraState(cameraId.c_str(), state);
    // A camera that hides while offline loses its items or gets new ones.
    RefreshSearchIndex({cameraId});
    KeepOpenedItems({cameraId});
    if (status == 1 && m_pVideoView != nullptr) m_pVideoView->ReopenOfflinePane(cameraId.c_str());
}

// ---- camera items ----

void CDlgDeviceGroup::KeepOpenedItems(const std::vector<std::string>& cameraIds) {
    if (m_pVideoView == nullptr || !m_bTreeLoaded) return;
    for (const std::string& id : cameraIds) {
        OpenedVideoPtr record;
        if (m_bClosing || !m_pVideoView->OpenedVideos().FindOpenedVideo(id.c_str(), record))
            continue;
        std::vector<int> items;
        for (const HTREEITEM item : CameraItems(id)) items.push_back(static_cast<int>(item));
        m_pVideoView->OpenedVideos().SetOpenedVideoWnds(id.c_str(), items);
    }
}

std::vector<HTREEITEM> CDlgDeviceGroup::CameraItems(const std::string& cameraId) {
    std::vector<HTREEITEM> items;
    const auto collect = [&items](CKvCameraNode&, HTREEITEM item) { items.push_back(item); };
    if (m_departments) m_departments->VisitCamera(cameraId, collect);
    if (m_groups) m_groups->VisitCamera(cameraId, collect);
    return items;
}

bool CDlgDeviceGroup::DescribeItem(HTREEITEM item, KvItemInfo& out) {
    if (item == 0) return false;
    if (m_departments && m_departments->DescribeItem(item, out)) return true;
    return m_groups && m_groups->DescribeItem(item, out);
}

void CDlgDeviceGroup::PostItemImage(HTREEITEM item, int liveState) {
    CCustomTreeCtrl* tree = &m_tree;
    m_gui->Post([tree, item, liveState] {
        tree->SetItemImage(item, LiveStateImage(liveState, false), LiveStateImage(liveState, true));
    });
}

lumet::PaneFlags CDlgDeviceGroup::CameraPane(const char* cameraId) {
    lumet::PaneFlags pane;
    if (m_pVideoView == nullptr) return pane;
    if (CLiveVideoWnd* shown = m_pVideoView->FindVideoWnd(cameraId)) {
        pane.opened = shown->IsOpened();
        pane.recording = shown->IsRecording();
        pane.videoRunning = shown->IsVideoRunning();
    }
    return pane;
}

bool CDlgDeviceGroup::UpdateCameraState(const char* cameraId, int event) {
    if (cameraId == nullptr || m_departments == nullptr) return m_bTreeLoaded;
    lumet::PaneFlags pane;
    if (event == lumet::CameraEvent::kTalkOff) pane = CameraPane(cameraId);
    std::vector<int> items;
    bool ended = false;
    const auto apply = [&](CKvCameraNode& node, HTREEITEM item) {
        items.push_back(static_cast<int>(item));
        if (ended) return;
        int next = 0;
        switch (lumet::NextViewState(node.GetViewState(), event, pane, &next)) {
            case lumet::LiveStep::kEnd:
                ended = true;
                return;
            case lumet::LiveStep::kKeep:
                return;
            case lumet::LiveStep::kSet:
                node.SetViewState(next);
                PostItemImage(item, node.LiveState());
                return;
        }
    };
    m_departments->VisitCamera(cameraId, apply);
    if (m_groups) m_groups->VisitCamera(cameraId, apply);
    // The grid keeps the items of an open camera for its later events.
    if (m_bTreeLoaded && m_pVideoView != nullptr)
        m_pVideoView->OpenedVideos().SetOpenedVideoWnds(cameraId, items);
    return m_bTreeLoaded;
}

// The items may have gone since the grid kept them (the offline filter, a deleted group):
// only items that still show the camera are changed.
void CDlgDeviceGroup::ApplyCameraStateToItems(int event, const std::vector<int>& items) {
    if (items.empty() || m_departments == nullptr) return;
    KvItemInfo first;
    if (!DescribeItem(items.front(), first) || first.id.empty()) return;
    const lumet::PaneFlags pane = CameraPane(first.id.c_str());
    bool ended = false;
    for (int kept : items) {
        const auto apply = [&](CKvCameraNode& node, HTREEITEM item) {
            if (ended || item != kept) return;
            int next = 0;
            const bool online = node.GetState() == CKvCameraNode::kOnline;
            switch (lumet::NextCachedViewState(node.GetViewState(), online, event, pane, &next)) {
                case lumet::LiveStep::kEnd:
                    ended = true;
                    return;
                case lumet::LiveStep::kKeep:
                    return;
                case lumet::LiveStep::kSet:
                    node.SetViewState(next);
                    PostItemImage(item, node.LiveState());
                    return;
            }
        };
        m_departments->VisitCamera(first.id, apply);
        if (m_groups) m_groups->VisitCamera(first.id, apply);
        if (ended) return;
    }
}

void CDlgDeviceGroup::SelectCameraItem(const char* cameraId) {
    if (cameraId == nullptr || m_departments == nullptr) return;
    HTREEITEM item = 0;
    m_departments->VisitCamera(cameraId, [&item](CKvCameraNode&, HTREEITEM at) { item = at; });
    if (item == 0) return;
    m_tree.SelectItem(item);
    m_tree.EnsureVisible(item);
}
