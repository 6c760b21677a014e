/*
 * Shows sixteen numbered scans and turns button clicks into scan commands for the camera.
 * LoadScans fills scans_ from the database and the list from scans_. The handlers pass CheckRight,
 * send the device command and change the database, scans_ and the row only after it succeeds. Scan
 * n stands in row n - 1, which the handlers rely on when they rewrite a name. A start point goes
 * to the device and into start_point_, but not into the database.
 */
#include "plugins/Lumet/Ptz/ScanCtrlWnd.h"

#include <cstring>

#include "Business/IBusiness.h"
#include "plugins/Lumet/Ptz/DlgScanAdd.h"

namespace {

constexpr const char* kScanDefaultName = "扫描%d";
using lumet::ptz::kDbNoRow;
using lumet::ptz::kDbOk;
// A scan stores no speed: its column stays empty.
constexpr lumet::ptz::Column kScanColumns[] = {
    {"索引", 40}, {"名称", 70}, {"速度", 66}, {nullptr, 0}};

}  // namespace

ScanCtrlWnd::~ScanCtrlWnd() = default;

// The buttons are made at 0,0 because Layout places them at the end. The info tip is optional: if
// CreateTip fails, the pointer is reset, the tab still opens and StartPoint goes without its
// message.
int ScanCtrlWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CPtzListWnd::OnCreate(cs) == -1) return -1;
    lumet::ptz::MakeImageButton(call_, this, kCallId, 0, 0, 20, 20, skin_, 718, "调用扫描");
    lumet::ptz::MakeImageButton(stop_, this, kStopId, 0, 0, 20, 20, skin_, 722, "停止扫描");
    lumet::ptz::MakeImageButton(start_, this, kStartPointId, 0, 0, 20, 20, skin_, 720,
                                "设置扫描起点");
    lumet::ptz::MakeImageButton(end_, this, kEndPointId, 0, 0, 20, 20, skin_, 723, "设置扫描终点");
    lumet::ptz::MakeImageButton(delete_, this, kDeleteId, 0, 0, 20, 20, skin_, 721, "删除扫描");
    CreateListAndTip(kScanColumns);
    info_tip_ = std::make_unique<CDlgCommonInfoTip>(this);
    if (!info_tip_->CreateTip(this)) info_tip_.reset();
    Layout();
    return 0;
}

void ScanCtrlWnd::OnDestroy() {
    CPtzListWnd::OnDestroy();
    if (info_tip_ != nullptr) info_tip_->DestroyWindow();
    info_tip_.reset();
}

void ScanCtrlWnd::OnSize(UINT type, int cx, int cy) {
    CPtzListWnd::OnSize(type, cx, cy);
    Layout();
}

// Each button is placed by its distance from the right edge in steps of 23, a width of 20 and a
// gap of 3: in a client area 200 wide, delete starts at 170 and call at 78. Buttons without a
// window are skipped, so this can run before they exist.
void ScanCtrlWnd::Layout() {
    CRect c;
    GetClientRect(&c);
    const std::pair<CPngButton*, int> buttons[] = {
        {&delete_, 30}, {&end_, 53}, {&start_, 76}, {&stop_, 99}, {&call_, 122}};
    for (const auto& [button, fromRight] : buttons)
        if (button->GetSafeHwnd() != 0)
            button->SetWindowPos(0, c.right - fromRight, c.top + 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PlaceList(31);
}

void ScanCtrlWnd::EnableControls(bool enabled) {
    for (CWnd* control : {static_cast<CWnd*>(&call_), static_cast<CWnd*>(&stop_),
                          static_cast<CWnd*>(&start_), static_cast<CWnd*>(&end_),
                          static_cast<CWnd*>(&delete_), static_cast<CWnd*>(&list_)})
        if (control->GetSafeHwnd() != 0) control->EnableWindow(enabled);
}

// The old rows go first, so without a business object or after a failed read the list stays empty.
// kDbNoRow is no failure: a camera without stored scans still gets its rows, under default names.
void ScanCtrlWnd::LoadScans() {
    scans_.clear();
    list_.DeleteAllItems();
    if (business_ == nullptr) return;
    const int result = business_->GetPTZScan(camera_id_, scans_);
    if (result != kDbOk && result != kDbNoRow) {
        scans_.clear();
        return;
    }
    lumet::ptz::FillNumberedRows(list_, kScanCount, kScanDefaultName, [this](int n) {
        const KvDOMAIN::CameraScan* stored = FindStored(n);
        return stored != nullptr ? stored->cScanName : nullptr;
    });
}

// The pointer leads into scans_, so it must not be used once the vector has been changed or
// reloaded.
KvDOMAIN::CameraScan* ScanCtrlWnd::FindStored(int number) {
    return lumet::ptz::FindNumbered(scans_, &KvDOMAIN::CameraScan::iScanIndex, number);
}

BOOL ScanCtrlWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kCallId: Send(kCmdRun, SelectedNumber(), "调用扫描失败!"); return TRUE;
        case kStopId: Send(kCmdStop, 0, "停止扫描失败!"); return TRUE;
        case kStartPointId: StartPoint(); return TRUE;
        case kEndPointId: EndPoint(); return TRUE;
        case kDeleteId: Delete(); return TRUE;
        default: return CPtzListWnd::OnCommand(wParam, lParam);
    }
}

// Mended: without a selected row nothing is sent or stored; the stop names no scan.
void ScanCtrlWnd::Send(int command, int number, const char* failure) {
    if ((command != kCmdStop && number == 0) || !CheckRight()) return;
    if (business_->PTZScan(camera_id_, command, number, 0) < 0) Fail(failure);
}

void ScanCtrlWnd::StartPoint() {
    const int number = SelectedNumber();
    if (number == 0 || !CheckRight()) return;
    if (business_->PTZScan(camera_id_, kCmdStartPoint, number, 0) < 0) {
        Fail("设置扫描左边界失败!");
        return;
    }
    start_point_ = number;
    if (info_tip_ != nullptr && info_tip_->GetSafeHwnd() != 0)
        info_tip_->ShowTip("设置扫描起点成功！");
}

void ScanCtrlWnd::EndPoint() {
    const int number = SelectedNumber();
    if (number == 0 || !CheckRight()) return;
    const KvDOMAIN::CameraScan* stored = FindStored(number);
    CDlgScanAdd dialog(this);
    dialog.SetSkinModule(skin_);
    dialog.SetOwnerWnd(this);
    dialog.SetTitleText(stored != nullptr ? "修改扫描" : "添加扫描");
    dialog.SetNameText(stored != nullptr ? stored->cScanName : "");
    if (dialog.DoModal() != IDOK) return;
    KvDOMAIN::CameraScan record;
    record.iScanIndex = number;
    lumet::ptz::CopyName(record.cScanName, dialog.GetNameText());
    std::memcpy(record.cCameraId, camera_id_, sizeof record.cCameraId);
    // The device comes first: if it refuses, || skips the database write. If only the database
    // write fails, the device already has the end point while scans_ and the row keep the old
    // name.
    if (business_->PTZScan(camera_id_, kCmdEndPoint, number, 0) < 0 ||
        business_->SetPTZScan(record) < 0) {
        Fail("设置扫描失败!");
        return;
    }
    // Looked up again because the modal dialog runs a message loop, in which scans_ may have been
    // reloaded and the first pointer left dangling.
    if (KvDOMAIN::CameraScan* again = FindStored(number))
        *again = record;
    else
        scans_.push_back(record);
    list_.SetItemText(number - 1, 1, record.cScanName);
}

void ScanCtrlWnd::Delete() {
    const int number = SelectedNumber();
    if (number == 0 || !CheckRight()) return;
    if (business_->PTZScan(camera_id_, kCmdDelete, number, 0) < 0) {
        Fail("删除扫描失败!");
        return;
    }
    KvDOMAIN::CameraScan* stored = FindStored(number);
    if (stored == nullptr) return;
    if (business_->RemovePTZScan(stored->cCameraId, number) != kDbOk) {
        Fail("删除扫描失败!");
        return;
    }
    // Subtracting data() turns the pointer into an index. The erase has to follow RemovePTZScan,
    // which is given the camera id through that pointer.
    scans_.erase(scans_.begin() + (stored - scans_.data()));
    list_.SetItemText(number - 1, 1, lumet::ptz::NumberedName(kScanDefaultName, number).c_str());
}
