#include "plugins/Panox/Panel/DlgDeviceGroup.h"

#include "DeviceTree/Search/KeywordRules.h"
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
constexpr int kCameraAdded = 26, kCameraChanged = 27;

}  // namespace

CDlgDeviceGroup::CDlgDeviceGroup()
    : CDialog(kTemplateId),
      letters_(std::make_unique<CLoadTranslateResThread>()),
      searcher_(std::make_unique<CSerchKeyWordThread>()),
      loader_(std::make_unique<CRsrcTreeGuarder>()) {
    RegisterEmptyTemplate(kTemplateId, WS_CHILD, 0, 0);
    // The panel's address keys both registrations.
    IDataUpdateListener::Key = reinterpret_cast<long>(static_cast<IDataUpdateListener*>(this));
    IEncoderOnlineListener::Key = IDataUpdateListener::Key;
}

CDlgDeviceGroup::~CDlgDeviceGroup() { StopWorkers(); }

// The loader and the search end before the tree they fill goes.
void CDlgDeviceGroup::StopWorkers() {
    closing_ = true;
    if (contents_ != nullptr) contents_->closing = true;
    loader_->Stop();
    searcher_->Cancel();
    letters_->Wait();
}

BOOL CDlgDeviceGroup::Create(CWnd* parent) { return CDialog::Create(kTemplateId, parent); }

BOOL CDlgDeviceGroup::OnInitDialog() {
    CDialog::OnInitDialog();
    gui_ = std::make_unique<CGuiQueue>();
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
    if (started_ || contents_ == nullptr) return;
    started_ = true;
    loader_->receiver = contents_.get();
    loader_->business = business_;
    if (business_ != nullptr) RegisterListeners();
    StartLoad();
}

void CDlgDeviceGroup::SetPanelVisible(bool show) {
    visible_ = show;
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (!show || contents_ == nullptr) return;
    const bool counts = contents_->ShowsCounts();
    if (counts == shows_counts_) return;
    shows_counts_ = counts;
    PostMessage(WM_ONLINE_ONLY_CHANGED);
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

void CDlgDeviceGroup::StartLoad() {
    contents_->Clear();
    loader_->StartLoad();
    letters_->StartLoading();
    searcher_->callback = &CDlgDeviceGroup::SearchCallback;
    searcher_->userData = this;
}

void CDlgDeviceGroup::OnDestroy() {
    CDialog::OnDestroy();
    if (business_ != nullptr && registered_) {
        business_->RemoveDataUpdateListener(IDataUpdateListener::Key);
        business_->RemoveDeviceStatusListener(IEncoderOnlineListener::Key);
        registered_ = false;
    }
    StopWorkers();
    if (contents_ != nullptr) contents_->Clear();
    row_ids_.clear();
    gui_.reset();
    contents_.reset();
}

int CDlgDeviceGroup::OnEncoderOnline(const char* deviceId, int status) {
    if (deviceId == nullptr || closing_ || contents_ == nullptr) return 0;
    contents_->OnCameraState(deviceId, status);
    return 0;
}

long CDlgDeviceGroup::OnDataUpdate(UpdateDataType* event) {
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

LRESULT CDlgDeviceGroup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CSearchEdit::kSearchMessage) {
        const char* text = reinterpret_cast<const char*>(wParam);
        OnSearchText(text != nullptr ? text : "");
        return 1;
    }
    if (message == WM_ONLINE_ONLY_CHANGED) {
        if (contents_ != nullptr) contents_->RelabelGroups();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgDeviceGroup::OnSearchText(const std::string& text) {
    const std::string lowered = LowerGbk(text);
    {
        std::lock_guard<std::mutex> guard(search_lock_);
        search_text_ = lowered;
    }
    search_mode_ = !text.empty();
    ShowSearchResults(search_mode_, tree_, list_);
    if (search_mode_) searcher_->Search(lowered, 1);
}

// The search thread takes its view of the cameras under the tree's lock and stops as soon as a
// newer keyword was typed; the rows are filled on the GUI thread.
int CDlgDeviceGroup::SearchCallback(const char* keyword, unsigned char,
                                    const std::atomic<unsigned char>* stop, void* user) {
    auto* panel = static_cast<CDlgDeviceGroup*>(user);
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

void CDlgDeviceGroup::ShowResults(const std::string& keyword,
                                  const std::vector<std::pair<std::string, std::string>>& rows) {
    {
        std::lock_guard<std::mutex> guard(search_lock_);
        if (keyword != search_text_) return;  // a newer keyword's rows come later
    }
    FillResultRows(list_, rows, row_ids_);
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
