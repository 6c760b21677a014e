#include "plugins/Panox/Panel/DlgDeviceGroup.h"

#include "DeviceTree/Tree/SkinLook.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Pointer.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/SkinXml.h"
#include "plugins/Common/SearchPanelParts.h"
#include "plugins/Panox/PanoxModule.h"
#include "plugins/Panox/Wall/DecSubScreenWnd.h"

namespace {

constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES |
                             TVS_LINESATROOT | TVS_SHOWSELALWAYS;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT |
                             LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED;  // no header: its height is 0

}  // namespace

CDlgDeviceGroup::CDlgDeviceGroup() : CDialog(kTemplateId) {
    RegisterEmptyTemplate(kTemplateId, WS_CHILD, 0, 0);
    // The panel's address keys both registrations.
    IDataUpdateListener::Key = reinterpret_cast<long>(static_cast<IDataUpdateListener*>(this));
    IEncoderOnlineListener::Key = IDataUpdateListener::Key;
}

CDlgDeviceGroup::~CDlgDeviceGroup() { workers_.reset(); }

BOOL CDlgDeviceGroup::Create(CWnd* parent) { return CDialog::Create(kTemplateId, parent); }

BOOL CDlgDeviceGroup::OnInitDialog() {
    CDialog::OnInitDialog();
    const HMODULE skin = panox::ImageModule();
    DeviceGroupStyle style;
    style.bkColor = SkinColor{36, 38, 42};
    SkinXml::GetInstance()->GetDeviceGroupStyle("Base", "Dialog", "DlgDeviceGroup", style);
    background_ = style.bkColor.ToColorRef();
    search_text_colour_ = style.searchTextColor.ToColorRef();

    search_.SetResourceModule(skin);
    search_.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this,
                     kSearchId);
    search_.SetColors(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));

    tree_.Create(kTreeStyle, CRect(0, 0, 0, 0), this, kTreeId);
    ApplyBaseTreeStyle(tree_, skin);
    TreeStyle treeStyle;
    SkinXml::GetInstance()->GetBaseTreeStyle(treeStyle);
    tree_.SetItemImages(kItemImages, kItemImageCount, treeStyle.itemMaskColor.ToColorRef());
    tree_.SetDragListener(this);
    tree_.SetFocus();

    list_.SetSkinModule(skin);
    list_.Create(kListStyle, CRect(0, 0, 0, 0), this, kListId);
    list_.ShowWindow(SW_HIDE);
    ListCtrlStyle listStyle;
    if (SkinXml::GetInstance()->GetBaseCheckBoxListStyle(listStyle)) {
        list_.SetBkColor(listStyle.bkColor.ToColorRef());
        list_.SetTextColor(listStyle.cellTextColor.ToColorRef());
        if (listStyle.rowHeight > 0) list_.SetRowHeight(listStyle.rowHeight);
    }
    list_.SetHeaderHeightFactor(0.0f);
    list_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    list_.SetDragListener(this);

    contents_ = std::make_unique<CDevicePanelTree>(tree_, business_);
    workers_ = std::make_unique<CDevicePanelWorkers>(
        *contents_, business_,
        [this](const CDevicePanelWorkers::Rows& rows) { FillResultRows(list_, rows, row_ids_); });
    return TRUE;
}

void CDlgDeviceGroup::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    CRect c;
    GetClientRect(&c);
    LayOutSearchPanel(c, search_, tree_, list_);
}

void CDlgDeviceGroup::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, background_);
}

BOOL CDlgDeviceGroup::OnEraseBkgnd(CDC*) { return TRUE; }

HBRUSH CDlgDeviceGroup::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    const HBRUSH base = CDialog::OnCtlColor(dc, wnd, ctlColor);
    if (wnd != nullptr && wnd->GetDlgCtrlID() == static_cast<int>(kSearchId))
        dc->SetTextColor(search_text_colour_);
    return base;
}

void CDlgDeviceGroup::ShowPanel() {
    SetPanelVisible(true);
    if (started_ || workers_ == nullptr) return;
    started_ = true;
    if (business_ != nullptr) RegisterListeners();
    workers_->StartLoad();
}

void CDlgDeviceGroup::SetPanelVisible(bool show) {
    visible_ = show;
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show && workers_ != nullptr) workers_->FollowCountSetting();
}

void CDlgDeviceGroup::RegisterListeners() {
    for (int type : {UpdateData::kDepartments, UpdateData::kCameras, UpdateData::kCustomGroups,
                     UpdateData::kGroupCameras, UpdateData::kScenes, UpdateData::kSceneCameras})
        AddUpdateType(type);
    int rc = business_->AddDataUpdateListener(this);
    if (rc != 0) business_->WriteDebugLog(KV_LOG_DEBUG, "添加设备数据更新监听失败:<%d>", rc);
    rc = business_->AddDeviceStatusListener(this);
    if (rc != 0) business_->WriteDebugLog(KV_LOG_DEBUG, "添加设备状态监听失败:<%d>", rc);
    registered_ = true;
}

void CDlgDeviceGroup::OnDestroy() {
    CDialog::OnDestroy();
    if (business_ != nullptr && registered_) {
        business_->RemoveDataUpdateListener(IDataUpdateListener::Key);
        business_->RemoveDeviceStatusListener(IEncoderOnlineListener::Key);
        registered_ = false;
    }
    if (workers_ != nullptr) workers_->Stop();
    if (contents_ != nullptr) contents_->Clear();
    row_ids_.clear();
    workers_.reset();
    contents_.reset();
}

int CDlgDeviceGroup::OnEncoderOnline(const char* deviceId, int status) {
    if (deviceId == nullptr || contents_ == nullptr || contents_->closing) return 0;
    contents_->OnCameraState(deviceId, status);
    return 0;
}

long CDlgDeviceGroup::OnDataUpdate(UpdateDataType* event) {
    return workers_ != nullptr ? workers_->OnDataUpdate(event) : 0;
}

LRESULT CDlgDeviceGroup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CSearchEdit::kSearchMessage) {
        const char* text = reinterpret_cast<const char*>(wParam);
        OnSearchText(text != nullptr ? text : "");
        return 1;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgDeviceGroup::OnSearchText(const std::string& text) {
    search_mode_ = !text.empty();
    ShowSearchResults(search_mode_, tree_, list_);
    if (workers_ != nullptr) workers_->Search(text);
}

std::string CDlgDeviceGroup::RowCamera(int row) const {
    return row >= 0 && row < static_cast<int>(row_ids_.size()) ? row_ids_[row] : std::string();
}

// Rows carry camera ids, not nodes: a camera that left the tree since is simply not found.
void CDlgDeviceGroup::OnDrop(int x, int y, HTREEITEM item) {
    if (contents_ == nullptr) return;
    const int row = static_cast<int>(item);
    if (search_mode_ ? row < 0 : item == 0) return;
    CWnd* target = WindowFromPoint(POINT{x, y});
    if (target == nullptr || GetRuntimeClassName(target) != "CDecSubScreenWnd") return;
    const std::string id = search_mode_ ? RowCamera(row) : contents_->CameraIdOf(item);
    if (id.empty()) return;  // a department, or a row that is no more
    const CKvCameraNode* camera = contents_->FindCamera(id);
    if (camera == nullptr) return;
    if (camera->GetState() != CKvCameraNode::kOnline) {
        CDlgMessage box(panox::ImageModule(), this);
        box.SetTitle("提示");
        box.SetMessageText("摄像机不在线！");
        box.SetMessageType(2);
        box.DoModal();
        return;
    }
    static_cast<CDecSubScreenWnd*>(target)->DropCamera(id);
}
