/*
 * Runs the shared life of a device panel: it builds the search box, the tree's contents and their
 * workers, passes the business library's notices on to them, and takes it all down in a fixed
 * order. Search text arrives as a window message, switches between tree and result list, and goes
 * to the workers, whose rows come back through a callback. A derived panel supplies the list and
 * calls the creation steps.
 */
#include "plugins/Common/DevicePanelDialog.h"

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/ListCtrl.h"
#include "UiKit/SkinXml.h"
#include "plugins/Common/SearchPanelParts.h"

CDevicePanelDialog::CDevicePanelDialog(UINT templateId) : CDialog(templateId) {
    // The panel's address keys both registrations.
    IDataUpdateListener::Key = reinterpret_cast<long>(static_cast<IDataUpdateListener*>(this));
    IEncoderOnlineListener::Key = IDataUpdateListener::Key;
}

// Does nothing after OnDestroy, which has already reset the pointer; otherwise the workers end
// here, before the contents they were built on.
CDevicePanelDialog::~CDevicePanelDialog() { workers_.reset(); }

void CDevicePanelDialog::CreateSearchBox(HMODULE skin, DWORD extraStyle) {
    DeviceGroupStyle style;
    style.bkColor = SkinColor{36, 38, 42};
    // Set before the skin is asked, as the starting value for its lookup.
    SkinXml::GetInstance()->GetDeviceGroupStyle("Base", "Dialog", "DlgDeviceGroup", style);
    background_ = style.bkColor.ToColorRef();
    search_text_colour_ = style.searchTextColor.ToColorRef();
    search_.SetResourceModule(skin);
    search_.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | extraStyle, CRect(0, 0, 0, 0), this,
                     kSearchId);
    search_.SetColors(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
}

void CDevicePanelDialog::CreateContents() {
    contents_ = std::make_unique<CDevicePanelTree>(tree_, business_);
    // Needs contents_ to exist already. The callback hands over the list and row_ids_ together, so
    // that a row number leads to its camera.
    workers_ = std::make_unique<CDevicePanelWorkers>(
        *contents_, business_, [this](const CDevicePanelWorkers::Rows& rows) {
            FillResultRows(ResultListCtrl(), rows, row_ids_);
        });
}

// business_ must be set by now, as it is used without a null check. A listener that fails to
// register is only logged, and registered_ is set regardless, so OnDestroy asks for the removal of
// both.
void CDevicePanelDialog::RegisterListeners(std::initializer_list<int> types) {
    for (int type : types) AddUpdateType(type);
    int rc = business_->AddDataUpdateListener(this);
    if (rc != 0) business_->WriteDebugLog(KV_LOG_DEBUG, "添加设备数据更新监听失败:<%d>", rc);
    rc = business_->AddDeviceStatusListener(this);
    if (rc != 0) business_->WriteDebugLog(KV_LOG_DEBUG, "添加设备状态监听失败:<%d>", rc);
    registered_ = true;
}

void CDevicePanelDialog::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    CRect c;
    GetClientRect(&c);
    // The search box was created with an empty rectangle and gets its real place here.
    LayOutSearchPanel(c, search_, tree_, ResultListCtrl());
}

void CDevicePanelDialog::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, background_);
}

// Reports the background as erased, since OnPaint fills the whole client area itself.
BOOL CDevicePanelDialog::OnEraseBkgnd(CDC*) { return TRUE; }

HBRUSH CDevicePanelDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    const HBRUSH base = CDialog::OnCtlColor(dc, wnd, ctlColor);
    if (wnd != nullptr && wnd->GetDlgCtrlID() == static_cast<int>(kSearchId))
        dc->SetTextColor(search_text_colour_);
    return base;
}

// The loader and the search stop before the tree they fill is emptied.
void CDevicePanelDialog::OnDestroy() {
    // Raised first, so that OnEncoderOnline drops notices arriving from the library's threads
    // while the listeners are still being removed.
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

int CDevicePanelDialog::OnEncoderOnline(const char* deviceId, int status) {
    if (deviceId == nullptr || contents_ == nullptr || contents_->closing) return 0;
    contents_->OnCameraState(deviceId, status);
    return 0;
}

long CDevicePanelDialog::OnDataUpdate(UpdateDataType* event) {
    return workers_ != nullptr ? workers_->OnDataUpdate(event) : 0;
}

LRESULT CDevicePanelDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CSearchEdit::kSearchMessage) {
        OnSearchText(CSearchEdit::SearchTextOf(wParam));
        return 1;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDevicePanelDialog::OnSearchText(const std::string& text) {
    // An empty keyword ends search mode and brings the tree back; it is still passed to the
    // workers below.
    search_mode_ = !text.empty();
    ShowSearchResults(search_mode_, tree_, ResultListCtrl());
    if (workers_ != nullptr) workers_->Search(text);
}
