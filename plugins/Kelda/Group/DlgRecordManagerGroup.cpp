// The device panel's window, its listeners and the cameras' on/off state.
#include "plugins/Kelda/Group/DlgRecordManagerGroup.h"

#include <cstring>

#include "DeviceTree/Loaders/RsrcTreeGuarder.h"
#include "DeviceTree/Nodes/GroupLabel.h"
#include "DeviceTree/Panel/DataNoticeForwarder.h"
#include "DeviceTree/Search/LoadTranslateResThread.h"
#include "DeviceTree/Search/SerchKeyWordThread.h"
#include "DeviceTree/Tree/SkinLook.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/WindowHandle.h"
#include "UiKit/SkinXml.h"
#include "plugins/Kelda/CameraIdCopy.h"
#include "plugins/Kelda/KeldaTemplates.h"

namespace {

constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES |
                             TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_CHECKBOXES;
constexpr DWORD kGroupListStyle =
    WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS;
constexpr UINT kItemBitmap = 241;  // 22 images
constexpr UINT kCheckBitmap = 242;  // 5 images
constexpr UINT kButtonBitmap = 240;  // 2 images
constexpr UINT kListCheckBitmap = 221;
constexpr UINT kSearchImage = 691;
constexpr UINT kDoubleClicked = 5;  // BN_DOUBLECLICKED

}  // namespace

CDlgRecordManagerGroup::CDlgRecordManagerGroup()
    : CDialog(kelda::kDeviceGroupTemplate),
      m_pLoader(std::make_unique<CRsrcTreeGuarder>()),
      m_pLettersLoader(std::make_unique<CLoadTranslateResThread>()),
      m_pSearchThread(std::make_unique<CSerchKeyWordThread>()),
      m_pGui(std::make_unique<CGuiQueue>()) {
    kelda::RegisterKeldaTemplates();
}

CDlgRecordManagerGroup::~CDlgRecordManagerGroup() {
    if (m_pSearchThread != nullptr) m_pSearchThread->Cancel();
    if (m_pLoader != nullptr) m_pLoader->Stop();
    if (m_pLettersLoader != nullptr) m_pLettersLoader->Wait();
    m_pGui.reset();
    ClearTree();
}

BOOL CDlgRecordManagerGroup::Create(CWnd* parent) {
    return CDialog::Create(kelda::kDeviceGroupTemplate, parent);
}

BOOL CDlgRecordManagerGroup::OnInitDialog() {
    CDialog::OnInitDialog();
    DeviceGroupStyle style;
    if (SkinXml::GetInstance()->GetDeviceGroupStyle("Base", "Dialog", "DlgDeviceGroup", style)) {
        m_bkColor = style.bkColor;
        m_searchTextColor = style.searchTextColor;
    }
    m_hwnd.store(GetSafeHwnd());
    LOGFONT lf;
    lf.lfHeight = style.fontSize > 0 ? style.fontSize * 4 / 3 : 12;
    std::strncpy(lf.lfFaceName, "宋体", LF_FACESIZE - 1);
    m_font.CreateFontIndirect(&lf);
    CreateControls();
    return TRUE;
}

void CDlgRecordManagerGroup::CreateControls() {
    m_search.SetResourceModule(m_hSkin);
    m_search.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0),
                      this, kSearchId);
    m_search.SetColors(RGB(255, 255, 255), RGB(255, 255, 255), m_searchTextColor.ToColorRef());
    m_searchButton.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this,
                          kSearchButtonId);
    m_searchButton.LoadImageFromResource(m_hSkin, kSearchImage);
    m_searchButton.ShowWindow(SW_HIDE);

    m_tree.Create(kTreeStyle, CRect(0, 0, 0, 0), this, kTreeId);
    TreeStyle tree;
    SkinXml::GetInstance()->GetBaseTreeStyle(tree);
    m_tree.SetResourceInstance(m_hSkin);
    m_tree.SetTextColors(tree.textColor.ToColorRef(), tree.hotTextColor.ToColorRef());
    m_tree.SetBkColor(tree.bkColor.ToColorRef());
    m_tree.SetSelectColors(tree.selectColor1.ToColorRef(), tree.selectColor2.ToColorRef());
    m_tree.SetLineColor(tree.lineColor.ToColorRef());
    m_tree.SetItemImages(kItemBitmap, 22, tree.itemMaskColor.ToColorRef());
    m_tree.SetCheckImages(kCheckBitmap, 5, tree.checkMaskColor.ToColorRef());
    m_tree.SetCheckImageIndexes(1, 2, 3, 4);
    m_tree.SetButtonImages(kButtonBitmap, 2, tree.buttonMaskColor.ToColorRef());
    m_tree.SetButtonImageIndexes(0, 1);
    m_tree.SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(tree.itemHeight));
    m_tree.SendMessage(TVM_SETINDENT, static_cast<WPARAM>(tree.indent));
    m_tree.SetFocus();

    if (m_list.GetSafeHwnd() == 0) {
        m_list.SetResourceModule(m_hSkin);
        m_list.Create(kGroupListStyle, CRect(0, 0, 0, 0), this, kResultListId);
        m_list.InsertCheckColumn();
        m_list.LoadCheckImages(kListCheckBitmap, 22, RGB(255, 0, 255));
        m_list.SetCheckImages(18, 19, 20, 21);
        ListCtrlStyle list;
        if (SkinXml::GetInstance()->GetBaseCheckBoxListStyle(list)) {
            // The rows are painted in the list's own light grey in every skin, so the
            // skin's cell text colour (white in the dark skin) is left out.
            m_list.SetBkColor(list.bkColor.ToColorRef());
            m_list.SetRowHeight(list.rowHeight);
            m_list.SetTextFont(list.cellFontHeight, 0);
        }
        m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        m_list.ShowWindow(SW_HIDE);
    }
}

void CDlgRecordManagerGroup::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    ArrangeControls();
}

void CDlgRecordManagerGroup::ArrangeControls() {
    if (m_tree.GetSafeHwnd() == 0) return;
    CRect c;
    GetClientRect(&c);
    m_search.MoveWindow(c.left + 3, c.top + 3, c.Width() - 6, 22);
    m_searchButton.MoveWindow(c.right - 30, c.top + 1, 27, 25);
    m_tree.MoveWindow(c.left, c.top + 28, c.Width(), c.Height() - 28);
    m_list.MoveWindow(c.left, c.top + 28, c.Width(), c.Height() - 28);
    m_list.SetColumnWidth(0, c.Width() - 10);
}

void CDlgRecordManagerGroup::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_bkColor.ToColorRef());
}

BOOL CDlgRecordManagerGroup::OnEraseBkgnd(CDC*) { return TRUE; }

int CDlgRecordManagerGroup::InitDeviceTree() {
    if (m_bStarted) {
        const bool counts = ShowsCameraCounts();
        if (counts != m_bShowsCounts) {
            m_bShowsCounts = counts;
            PostMessage(kCountDisplayMessage, 0, 0);
        }
        return 0;
    }
    m_bStarted = true;
    m_pLoader->business = m_pBusiness;
    m_pLoader->receiver = this;
    m_bShowsCounts = ShowsCameraCounts();
    if (m_pBusiness != nullptr) {
        AddUpdateType(UpdateData::kDepartments);
        AddUpdateType(UpdateData::kCameras);
        IDataUpdateListener::Key = reinterpret_cast<long>(this);
        IEncoderOnlineListener::Key = reinterpret_cast<long>(this);
        const int added = m_pBusiness->AddDataUpdateListener(this);
        if (added != 0)
            m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "添加设备数据更新监听失败:<%d>", added);
        const int status = m_pBusiness->AddDeviceStatusListener(this);
        if (status != 0)
            m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "添加设备状态监听失败:<%d>", status);
    }
    StartLoad();
    return 0;
}

bool CDlgRecordManagerGroup::ShowsCameraCounts() const { return !OnlineCamerasOnly(m_pBusiness); }

void CDlgRecordManagerGroup::StartLoad() {
    ClearTree();
    if (m_pLoader->business != nullptr) m_pLoader->StartLoad();
    m_pLettersLoader->StartLoading();
    m_pSearchThread->callback = &CDlgRecordManagerGroup::OnSearchResult;
    m_pSearchThread->userData = this;
}

long CDlgRecordManagerGroup::OnDataUpdate(UpdateDataType* event) {
    ForwardDataNotice(m_pBusiness, event, DataNoticeTargets{}.Into(*m_pLoader));
    return 0;
}

int CDlgRecordManagerGroup::OnEncoderOnline(const char* deviceId, int status) {
    if (deviceId == nullptr || m_bClosing) return 0;
    {
        // Read under the lock the load's end takes: a notice is either drained or posted.
        std::lock_guard<std::mutex> guard(m_pendingLock);
        if (!m_bTreeLoaded) {
            m_pendingStatus[kelda::CameraIdText(deviceId)] = status;
            return 0;
        }
    }
    char* copy = kelda::CopyCameraId(deviceId);
    if (!::PostMessage(m_hwnd.load(), kStatusMessage, reinterpret_cast<WPARAM>(copy), status))
        delete[] copy;
    return 0;
}

BOOL CDlgRecordManagerGroup::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kSearchButtonId &&
        (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == kDoubleClicked)) {
        OnSearchButton();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CDlgRecordManagerGroup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case CSearchEdit::kSearchMessage:
            return OnSearchText(CSearchEdit::SearchTextOf(wParam));
        case kCountDisplayMessage:
            RefreshGroupLabels();
            return 0;
        case kStatusMessage: {
            std::unique_ptr<char[]> id(reinterpret_cast<char*>(wParam));
            if (id != nullptr) ApplyCameraStatus(id.get(), static_cast<int>(lParam));
            return 0;
        }
        case kPendingStatusMessage: {
            std::map<std::string, int> pending;
            {
                std::lock_guard<std::mutex> guard(m_pendingLock);
                pending.swap(m_pendingStatus);
            }
            for (const auto& [id, status] : pending) ApplyCameraStatus(id, status);
            return 0;
        }
        default:
            return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CDlgRecordManagerGroup::OnDestroy() {
    CDialog::OnDestroy();
    if (m_pBusiness != nullptr && m_bStarted) {
        m_pBusiness->RemoveDataUpdateListener(reinterpret_cast<long>(this));
        m_pBusiness->RemoveDeviceStatusListener(reinterpret_cast<long>(this));
    }
    m_hwnd.store(0);
    m_pSearchThread->Cancel();
    // The loader may be building: it ends after its current item, then the tree goes.
    m_bClosing = true;
    m_pLoader->Stop();
    ClearTree();
    m_font.DeleteObject();
}

// ---- the cameras' state ----

void CDlgRecordManagerGroup::ApplyCameraStatus(const std::string& id, int status) {
    KvDOMAIN::Camera camera;
    const bool known = m_pBusiness != nullptr && m_pBusiness->GetCamera(id.c_str(), camera);
    if (known && camera.BeofflineHide) {
        if (status == 0)
            RemoveCamera(id);
        else
            AddCamera(id);
        return;
    }
    HTREEITEM item = 0;
    {
        KvMutexGuard cameras(m_cameraLock);
        const auto found = m_cameras.find(id);
        if (found == m_cameras.end()) return;
        item = found->second.item;
        KvMutexGuard groups(m_groupLock);
        SetCameraOnline(*found->second.node, item, status);
    }
    RefreshAncestorLabels(item);
}

void CDlgRecordManagerGroup::SetCameraOnline(CKvCameraNode& node, HTREEITEM item, int status) {
    if ((status != 0 && status != 1) || status == node.GetState()) return;
    // The node moves the online counts of its department and every ancestor.
    node.ChangeState(status);
    m_tree.SetItemImage(item, CameraItemImage(status, false), CameraItemImage(status, true));
}

void CDlgRecordManagerGroup::RemoveCamera(const std::string& id) {
    {
        KvMutexGuard cameras(m_cameraLock);
        const auto found = m_cameras.find(id);
        if (found == m_cameras.end()) return;
        m_tree.DeleteItem(found->second.item);
        std::unique_ptr<CKvCameraNode> node = std::move(found->second.node);
        m_cameras.erase(found);
        KvMutexGuard groups(m_groupLock);
        CKvGroupNode* department = node->GetParent();
        // Only an online camera was counted online.
        if (department != nullptr && node->GetState() == CKvCameraNode::kOnline)
            department->SubOnlineCount(1);
        node.reset();  // out of its department's list, the totals above lowered
        while (department != nullptr && department->GetCameraCount() == 0 &&
               department->GetParent() != nullptr) {
            CKvGroupNode* parent = department->GetParent();
            RemoveGroup(department);
            department = parent;
        }
    }
    RefreshGroupLabels();
}

void CDlgRecordManagerGroup::RemoveGroup(CKvGroupNode* node) {
    KvMutexGuard groups(m_groupLock);
    const auto found = m_groups.find(node->GetId());
    if (found == m_groups.end()) return;
    if (CKvGroupNode* parent = node->GetParent()) parent->GetChildren().remove(node);
    m_tree.DeleteItem(found->second.item);  // the items below it go along
    // Sub-departments left without cameras go with it; none holds a camera node.
    std::vector<KvNodeData*> below(node->GetChildren().begin(), node->GetChildren().end());
    node->ClearChildren();
    for (KvNodeData* child : below) RemoveGroup(static_cast<CKvGroupNode*>(child));
    m_groups.erase(node->GetId());
}

void CDlgRecordManagerGroup::AddCamera(const std::string& id) {
    {
        KvMutexGuard cameras(m_cameraLock);
        if (m_cameras.count(id) != 0) return;
    }
    KvDOMAIN::Camera camera;
    if (m_pBusiness == nullptr || !m_pBusiness->GetCamera(id.c_str(), camera)) return;
    InsertCameraRecord(camera);
    RefreshGroupLabels();
}
