#include "plugins/Rewa/Panel/DlgPlaybackGroup.h"

#include <algorithm>
#include <mutex>

#include "DeviceTree/Search/KeywordRules.h"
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
constexpr int kCameraAdded = 26, kCameraChanged = 27;

}  // namespace

CDlgPlaybackGroup::CDlgPlaybackGroup()
    : CDialog(kTemplateId),
      letters_(std::make_unique<CLoadTranslateResThread>()),
      searcher_(std::make_unique<CSerchKeyWordThread>()),
      loader_(std::make_unique<CRsrcTreeGuarder>()) {
    static std::once_flag once;
    std::call_once(once, [] { RegisterDialogTemplate(kTemplateId, DialogTemplate{WS_CHILD, 0, 0, 0}); });
    IDataUpdateListener::Key = reinterpret_cast<long>(static_cast<IDataUpdateListener*>(this));
    IEncoderOnlineListener::Key = IDataUpdateListener::Key;
}

CDlgPlaybackGroup::~CDlgPlaybackGroup() {
    closing_ = true;
    if (contents_ != nullptr) contents_->closing = true;
    loader_->Stop();
    searcher_->Cancel();
    letters_->Wait();
}

BOOL CDlgPlaybackGroup::Create(CWnd* parent) { return CDialog::Create(kTemplateId, parent); }

BOOL CDlgPlaybackGroup::OnInitDialog() {
    CDialog::OnInitDialog();
    gui_ = std::make_unique<CGuiQueue>();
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
    open_count_ = 1;
    loader_->receiver = contents_.get();
    loader_->business = business_;
    shows_counts_ = contents_ != nullptr && contents_->ShowsCounts();
    if (business_ != nullptr) {
        AddUpdateType(UpdateData::kCameras);
        AddUpdateType(UpdateData::kDepartments);
        int rc = business_->AddDataUpdateListener(this);
        if (rc != 0) business_->WriteDebugLog(KV_LOG_DEBUG, "添加设备数据更新监听失败:<%d>", rc);
        rc = business_->AddDeviceStatusListener(this);
        if (rc != 0) business_->WriteDebugLog(KV_LOG_DEBUG, "添加设备状态监听失败:<%d>", rc);
        registered_ = true;
    }
    StartLoad();
    return 0;
}

void CDlgPlaybackGroup::StartLoad() {
    if (contents_ == nullptr) return;
    contents_->Clear();
    loader_->StartLoad();
    letters_->StartLoading();
    searcher_->callback = &CDlgPlaybackGroup::SearchCallback;
    searcher_->userData = this;
}

void CDlgPlaybackGroup::ShowPanel(bool shown) {
    ShowWindow(shown ? SW_SHOW : SW_HIDE);
    if (shown) CheckCountSetting();
}

void CDlgPlaybackGroup::NotifyClose() {
    closing_ = true;
    if (contents_ != nullptr) contents_->closing = true;
}

void CDlgPlaybackGroup::CheckCountSetting() {
    if (contents_ == nullptr) return;
    const bool counts = contents_->ShowsCounts();
    if (counts == shows_counts_) return;
    shows_counts_ = counts;
    if (gui_ != nullptr) gui_->Post([this] { contents_->RelabelGroups(); });
}

// The loader and the search stop before the tree they fill is emptied.
void CDlgPlaybackGroup::OnDestroy() {
    closing_ = true;
    if (contents_ != nullptr) contents_->closing = true;
    if (business_ != nullptr && registered_) {
        business_->RemoveDataUpdateListener(IDataUpdateListener::Key);
        business_->RemoveDeviceStatusListener(IEncoderOnlineListener::Key);
        registered_ = false;
    }
    loader_->Stop();
    searcher_->Cancel();
    letters_->Wait();
    if (contents_ != nullptr) contents_->Clear();
    row_ids_.clear();
    gui_.reset();
    contents_.reset();
    CDialog::OnDestroy();
}

int CDlgPlaybackGroup::OnEncoderOnline(const char* deviceId, int status) {
    if (deviceId == nullptr || closing_ || contents_ == nullptr) return 0;
    contents_->OnCameraState(deviceId, status);
    return 0;
}

long CDlgPlaybackGroup::OnDataUpdate(UpdateDataType* event) {
    if (event == nullptr || business_ == nullptr || closing_) return 0;
    for (void* record : event->Items) {
        if (record == nullptr) continue;
        if (event->DataType == UpdateData::kDepartments &&
            (event->Operation == UpdateData::kDepartmentAdded ||
             event->Operation == UpdateData::kDepartmentChanged)) {
            KvDOMAIN::Department d;
            if (!business_->GetDepartment(static_cast<KvDOMAIN::Department*>(record)->DeviceID, d))
                continue;
            if (event->Operation == UpdateData::kDepartmentChanged)
                loader_->QueueDepartmentChange(d);
            else
                loader_->QueueDepartmentAdd(d);
        } else if (event->DataType == UpdateData::kCameras &&
                   (event->Operation == kCameraAdded || event->Operation == kCameraChanged)) {
            KvDOMAIN::Camera camera;
            if (!business_->GetCamera(static_cast<KvDOMAIN::Camera*>(record)->DeviceID, camera))
                continue;
            if (event->Operation == kCameraChanged)
                loader_->QueueCameraChange(camera);
            else
                loader_->QueueCameraAdd(camera);
        }
    }
    return 0;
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
    const std::string lowered = LowerGbk(text);
    {
        std::lock_guard<std::mutex> guard(search_lock_);
        search_text_ = lowered;
    }
    search_mode_ = !text.empty();
    ShowSearchResults(search_mode_, tree_, list_);
    if (search_mode_) searcher_->Search(lowered, 1);
}

int CDlgPlaybackGroup::SearchCallback(const char* keyword, unsigned char,
                                      const std::atomic<unsigned char>* stop, void* user) {
    auto* panel = static_cast<CDlgPlaybackGroup*>(user);
    if (panel == nullptr || keyword == nullptr || panel->contents_ == nullptr) return 0;
    const std::string word = keyword;
    const auto letters = panel->letters_->Table();
    auto rows = panel->contents_->FindCameras(
        [&](const std::string& name) {
            return letters != nullptr && SubstringRuleMatches(*letters, word, name);
        },
        [&] {
            std::lock_guard<std::mutex> guard(panel->search_lock_);
            return stop->load() != 0 || panel->search_text_ != word;
        });
    if (panel->gui_ != nullptr)
        panel->gui_->Post([panel, word, rows = std::move(rows)] { panel->ShowResults(word, rows); });
    return 0;
}

void CDlgPlaybackGroup::ShowResults(const std::string& keyword,
                                    const std::vector<std::pair<std::string, std::string>>& rows) {
    {
        std::lock_guard<std::mutex> guard(search_lock_);
        if (keyword != search_text_) return;  // a newer keyword's rows come later
    }
    FillResultRows(list_, rows, row_ids_);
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
