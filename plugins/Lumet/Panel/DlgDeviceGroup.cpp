// The device panel's window: its controls and their layout, the start of loading and the
// teardown, the listeners, and where each notice and command goes.
#include "plugins/Lumet/Panel/DlgDeviceGroup.h"

#include "DeviceTree/Nodes/GroupLabel.h"
#include "DeviceTree/Tree/SkinLook.h"
#include "Platform/Ui/CommonNotify.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"

namespace {

// The data types the panel hears of: departments, cameras, custom groups and their cameras,
// scenes and theirs.
constexpr int kWantedUpdates[] = {10, 9, 13, 14, 11, 12};

constexpr DWORD kTreeStyle =
    WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT |
                             LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED | LVS_OWNERDATA;

}  // namespace

CDlgDeviceGroup::CDlgDeviceGroup() : CDialog(kTemplate) {
    RegisterEmptyTemplate(kTemplate, WS_CHILD, 0, 0);
    m_context.window = this;
    m_context.tree = &m_tree;
    m_context.findList = &m_findList;
    m_context.gui = &m_gui;
    m_trees.onCamerasMoved = [this](const std::vector<std::string>& cameraIds) {
        m_search.RefreshIndex(cameraIds);
        m_states.KeepOpenedItems(cameraIds);
    };
}

// The trees' builders go with CLivePanelTrees, once every worker has ended.
CDlgDeviceGroup::~CDlgDeviceGroup() { StopWorkers(); }

BOOL CDlgDeviceGroup::Create(CWnd* parent) { return CDialog::Create(kTemplate, parent); }

BOOL CDlgDeviceGroup::OnInitDialog() {
    CDialog::OnInitDialog();
    SkinXml::GetInstance()->GetDeviceGroupStyle("Base", "Dialog", "DlgDeviceGroup", m_style);
    CreateControls();
    return TRUE;
}

void CDlgDeviceGroup::CreateControls() {
    m_searchEdit.SetResourceModule(m_context.skin);
    m_searchEdit.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_OWNERDRAW,
                          CRect(0, 0, 20, kSearchHeight), this, kSearchId);
    m_searchEdit.SetColors(m_style.searchTextColor.ToColorRef(),
                           m_style.searchTextColor2.ToColorRef(), m_style.bkColor.ToColorRef());

    m_tree.Create(kTreeStyle, CRect(0, 0, 20, 20), this, kTreeId);
    ApplyLiveTreeStyle(m_tree, m_context.skin);
    m_tree.SetDragListener(this);
    m_tree.SetFocus();

    ListCtrlStyle list;
    SkinXml::GetInstance()->GetBaseCheckBoxListStyle(list);
    m_findList.SetSkinModule(m_context.skin);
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
    m_findList.SetDispInfoHandler([this](LVDISPINFO& row) { m_search.DescribeFoundRow(row); });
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

bool CDlgDeviceGroup::ShowsCameraCounts() const { return !OnlineCamerasOnly(m_context.business); }

int CDlgDeviceGroup::InitDeviceTree() {
    ShowWindow(SW_SHOW);
    const bool counts = ShowsCameraCounts();
    if (counts != m_bShowCounts) {
        m_bShowCounts = counts;
        if (m_trees.IsStarted()) RefreshGroupLabels();
    }
    if (m_trees.IsStarted()) return 0;
    // A notice may come on the cache's thread as soon as the panel listens: the builders and
    // the loaders' pointers are in place before, so that it waits in its loader's queue.
    m_trees.SetUp(*this);
    ListenToBusiness();
    m_search.StartLoading();
    m_trees.StartLoading();
    return 0;
}

void CDlgDeviceGroup::ListenToBusiness() {
    IBusiness* business = m_context.business;
    if (business == nullptr) return;
    IDataUpdateListener::Key = reinterpret_cast<intptr_t>(this);
    for (int type : kWantedUpdates) AddUpdateType(type);
    const long added = business->AddDataUpdateListener(this);
    if (added != 0)
        business->WriteDebugLog(KV_LOG_DEBUG, "添加设备数据更新监听失败:<%d>",
                                static_cast<int>(added));
    IEncoderOnlineListener::Key = reinterpret_cast<intptr_t>(this);
    const long status = business->AddDeviceStatusListener(this);
    if (status != 0)
        business->WriteDebugLog(KV_LOG_DEBUG, "添加设备状态监听失败:<%d>",
                                static_cast<int>(status));
}

void CDlgDeviceGroup::SetClosing() {
    m_context.closing = true;
    m_trees.SetClosing();
}

// Every worker ends before the listeners go and the trees are cleared: a loader or the filter
// may be inside a builder, and the search reads the department tree.
void CDlgDeviceGroup::StopWorkers() {
    SetClosing();
    m_search.Cancel();
    m_trees.Stop();
    m_search.WaitForLetters();
}

void CDlgDeviceGroup::OnDestroy() {
    StopWorkers();
    m_search.Clear();
    if (m_context.business != nullptr && m_trees.IsStarted()) {
        m_context.business->RemoveDataUpdateListener(reinterpret_cast<intptr_t>(this));
        m_context.business->RemoveDeviceStatusListener(reinterpret_cast<intptr_t>(this));
    }
    m_trees.Clear();
    CDialog::OnDestroy();
}

// ---- the loader, the offline filter and the business manager's notices ----

bool CDlgDeviceGroup::OnTreeLoaded(KvObjectList& roots) {
    if (m_trees.OnTreeLoaded(roots)) m_search.OnTreeBuilt();
    return true;
}

bool CDlgDeviceGroup::HideOfflineCameras(IdList& groupIds, IdList& cameraIds) {
    m_trees.HideOfflineCameras(groupIds, cameraIds);
    return true;
}

bool CDlgDeviceGroup::ShowHiddenCameras(IdList& groupIds, IdList& cameraIds) {
    m_trees.ShowHiddenCameras(groupIds, cameraIds);
    return true;
}

bool CDlgDeviceGroup::HideOfflineGroupCameras(GroupCameraIds& hidden) {
    m_trees.HideOfflineGroupCameras(hidden);
    return true;
}

bool CDlgDeviceGroup::ShowHiddenGroupCameras(GroupCameraIds& hidden) {
    m_trees.ShowHiddenGroupCameras(hidden);
    return true;
}

long CDlgDeviceGroup::OnDataUpdate(UpdateDataType* event) {
    m_trees.OnDataUpdate(event);
    return 0;
}

int CDlgDeviceGroup::OnEncoderOnline(const char* deviceId, int status) {
    m_trees.OnEncoderOnline(deviceId, status);
    return 0;
}

// ---- the notices of the tree and the search list, and the menus' commands ----

BOOL CDlgDeviceGroup::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kTreeId) {
        if (header->code == NM_DBLCLK) OnTreeDblClk();
        if (header->code == NM_RCLICK) OnTreeRClick();
    } else if (header != nullptr && header->idFrom == kFindListId) {
        if (header->code == NM_DBLCLK) OnFindListDblClk();
        if (header->code == NM_RCLICK) OnFindListRClick();
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CDlgDeviceGroup::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (m_menus.OnCommand(LOWORD(wParam))) return TRUE;
    return CDialog::OnCommand(wParam, lParam);
}
