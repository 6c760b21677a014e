#include "plugins/Rewa/Panel/DlgPlaybackGroup.h"

#include <algorithm>
#include <mutex>

#include "DeviceTree/Tree/SkinLook.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"
#include "plugins/Common/SearchPanelParts.h"

namespace {

constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES |
                             TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_CHECKBOXES;
constexpr DWORD kListStyle = WS_CHILD | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED |
                             LVS_SHOWSELALWAYS;
constexpr DWORD kListExStyle = 0x2024;  // check boxes, full-row selection

}  // namespace

CDlgPlaybackGroup::CDlgPlaybackGroup() : CDialog(kTemplateId) {
    static std::once_flag once;
    std::call_once(once, [] { RegisterDialogTemplate(kTemplateId, DialogTemplate{WS_CHILD, 0, 0, 0}); });
    IDataUpdateListener::Key = reinterpret_cast<long>(static_cast<IDataUpdateListener*>(this));
    IEncoderOnlineListener::Key = IDataUpdateListener::Key;
}

CDlgPlaybackGroup::~CDlgPlaybackGroup() { workers_.reset(); }

BOOL CDlgPlaybackGroup::Create(CWnd* parent) { return CDialog::Create(kTemplateId, parent); }

BOOL CDlgPlaybackGroup::OnInitDialog() {
    CDialog::OnInitDialog();
    DeviceGroupStyle style;
    style.bkColor = SkinColor{36, 38, 42};
    SkinXml::GetInstance()->GetDeviceGroupStyle("Base", "Dialog", "DlgDeviceGroup", style);
    background_ = style.bkColor.ToColorRef();
    search_text_colour_ = style.searchTextColor.ToColorRef();

    search_.SetResourceModule(skin_);
    search_.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kSearchId);
    search_.SetColors(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));

    tree_.Create(kTreeStyle, CRect(0, 0, 0, 0), this, kTreeId);
    ApplyBaseTreeStyle(tree_, skin_);
    TreeStyle treeStyle;
    SkinXml::GetInstance()->GetBaseTreeStyle(treeStyle);
    tree_.SetCheckImages(kCheckImages, 5, treeStyle.checkMaskColor.ToColorRef());
    tree_.SetCheckImageIndexes(1, 2, 3, 4);  // unchecked, checked, and each under the cursor
    tree_.SetFocus();

    list_.SetResourceModule(skin_);
    list_.Create(kListStyle, CRect(0, 0, 0, 0), this, kListId);
    list_.InsertCheckColumn();
    list_.LoadCheckImages(kItemImages, 22, RGB(255, 0, 255));
    list_.SetCheckImages(18, 19, 20, 21);
    list_.SetExtendedStyle(kListExStyle);
    ListCtrlStyle listStyle;
    if (SkinXml::GetInstance()->GetBaseCheckBoxListStyle(listStyle)) {
        list_.SetBkColor(listStyle.bkColor.ToColorRef());
        list_.SetTextColor(listStyle.cellTextColor.ToColorRef());
        list_.SetHeaderTextColor(listStyle.headerTextColor.ToColorRef());
    }
    list_.ShowWindow(SW_HIDE);

    contents_ = std::make_unique<CDevicePanelTree>(tree_, business_);
    workers_ = std::make_unique<CDevicePanelWorkers>(
        *contents_, business_,
        [this](const CDevicePanelWorkers::Rows& rows) { FillResultRows(list_, rows, row_ids_); });
    return TRUE;
}

void CDlgPlaybackGroup::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    CRect c;
    GetClientRect(&c);
    LayOutSearchPanel(c, search_, tree_, list_);
}

void CDlgPlaybackGroup::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, background_);
}

BOOL CDlgPlaybackGroup::OnEraseBkgnd(CDC*) { return TRUE; }

HBRUSH CDlgPlaybackGroup::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    const HBRUSH base = CDialog::OnCtlColor(dc, wnd, ctlColor);
    if (wnd != nullptr && wnd->GetDlgCtrlID() == static_cast<int>(kSearchId))
        dc->SetTextColor(search_text_colour_);
    return base;
}

int CDlgPlaybackGroup::OpenWnd() {
    if (open_count_ != 0) {
        CheckCountSetting();
        return 0;
    }
    if (workers_ == nullptr) return 0;
    open_count_ = 1;
    if (business_ != nullptr) {
        AddUpdateType(UpdateData::kCameras);
        AddUpdateType(UpdateData::kDepartments);
        int rc = business_->AddDataUpdateListener(this);
        if (rc != 0) business_->WriteDebugLog(KV_LOG_DEBUG, "添加设备数据更新监听失败:<%d>", rc);
        rc = business_->AddDeviceStatusListener(this);
        if (rc != 0) business_->WriteDebugLog(KV_LOG_DEBUG, "添加设备状态监听失败:<%d>", rc);
        registered_ = true;
    }
    workers_->StartLoad();
    return 0;
}

void CDlgPlaybackGroup::ShowPanel(bool shown) {
    ShowWindow(shown ? SW_SHOW : SW_HIDE);
    if (shown) CheckCountSetting();
}

void CDlgPlaybackGroup::NotifyClose() {
    if (contents_ != nullptr) contents_->closing = true;
}

void CDlgPlaybackGroup::CheckCountSetting() {
    if (workers_ != nullptr) workers_->FollowCountSetting();
}

// The loader and the search stop before the tree they fill is emptied.
void CDlgPlaybackGroup::OnDestroy() {
    if (contents_ != nullptr) contents_->closing = true;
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
    CDialog::OnDestroy();
}

int CDlgPlaybackGroup::OnEncoderOnline(const char* deviceId, int status) {
    if (deviceId == nullptr || contents_ == nullptr || contents_->closing) return 0;
    contents_->OnCameraState(deviceId, status);
    return 0;
}

long CDlgPlaybackGroup::OnDataUpdate(UpdateDataType* event) {
    return workers_ != nullptr ? workers_->OnDataUpdate(event) : 0;
}

LRESULT CDlgPlaybackGroup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CSearchEdit::kSearchMessage) {
        const char* text = reinterpret_cast<const char*>(wParam);
        OnSearchText(text != nullptr ? text : "");
        return 1;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgPlaybackGroup::OnSearchText(const std::string& text) {
    search_mode_ = !text.empty();
    ShowSearchResults(search_mode_, tree_, list_);
    if (workers_ != nullptr) workers_->Search(text);
}

void CDlgPlaybackGroup::GetCheckedCameras(std::vector<std::string>& ids) {
    ids.clear();
    if (contents_ == nullptr) return;
    if (search_mode_) {
        for (size_t row = 0; row < row_ids_.size(); ++row)
            if (list_.GetItemState(static_cast<int>(row), LVIS_SELECTED) != 0)
                ids.push_back(row_ids_[row]);
        return;
    }
    std::vector<HTREEITEM> stack;
    std::vector<HTREEITEM> roots;
    for (HTREEITEM item = tree_.GetRootItem(); item != 0; item = tree_.GetNextSiblingItem(item))
        roots.push_back(item);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        const HTREEITEM item = stack.back();
        stack.pop_back();
        const std::string camera = contents_->CameraIdOf(item);
        if (!camera.empty()) {
            if (tree_.GetCheck(item)) ids.push_back(camera);
            continue;
        }
        std::vector<HTREEITEM> children;
        for (HTREEITEM c = tree_.GetChildItem(item); c != 0; c = tree_.GetNextSiblingItem(c))
            children.push_back(c);
        for (auto c = children.rbegin(); c != children.rend(); ++c) stack.push_back(*c);
    }
}

void CDlgPlaybackGroup::ClearChecks() {
    const HTREEITEM first = tree_.GetRootItem();
    if (first == 0) return;
    tree_.SetCheck(first, FALSE);
    tree_.SetChildrenCheck(first, FALSE);
    tree_.Invalidate(FALSE);
}

std::string CDlgPlaybackGroup::GetCameraName(const std::string& id) {
    KvDOMAIN::Camera camera;
    if (id.empty() || business_ == nullptr || !business_->GetCamera(id.c_str(), camera)) return "";
    return camera.Name;
}
