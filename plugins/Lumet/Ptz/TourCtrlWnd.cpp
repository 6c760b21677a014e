/*
 * Edits the preset points of the tour path chosen in the combo box and starts or stops tours on
 * the camera. LoadTourPoints rebuilds the list when the selection changes and after a point is
 * deleted. Adding, deleting and clearing send PTZCruise first and touch the database only if that
 * succeeds. points_ runs parallel to the list: points_[row] is the preset number of that row, so
 * code that changes one must change the other.
 */
#include "plugins/Lumet/Ptz/TourCtrlWnd.h"

#include <cstring>
#include <string>

#include "Business/IBusiness.h"
#include "Platform/Ui/Desktop.h"
#include "UiKit/MenuCH.h"
#include "plugins/Lumet/Ptz/DlgTourAdd.h"

namespace {

using lumet::ptz::kPresetDefaultName;
using lumet::ptz::kDbNoRow;
using lumet::ptz::kDbOk;
constexpr DWORD kPathBoxStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT;
constexpr UINT kDeletePointBitmap = 2029;
constexpr lumet::ptz::Column kTourColumns[] = {{"序号", 40}, {"预置点", 136}, {nullptr, 0}};

}  // namespace

int TourCtrlWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CPtzListWnd::OnCreate(cs) == -1) return -1;
    // The font must exist before SetFont and last as long as the box uses it, since a window does
    // not copy its font; OnDestroy therefore deletes it after the base class has finished.
    path_font_.CreateFont(12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "宋体");
    lumet::ptz::MakeImageButton(start_, this, kStartId, 0, 0, 20, 20, skin_, 718, "调用巡航");
    lumet::ptz::MakeImageButton(stop_, this, kStopId, 0, 0, 20, 20, skin_, 722, "停止巡航");
    lumet::ptz::MakeImageButton(add_, this, kAddId, 0, 0, 20, 20, skin_, 723, "添加巡航点");
    lumet::ptz::MakeImageButton(clear_, this, kClearId, 0, 0, 20, 20, skin_, 721, "清空巡航点");
    path_box_.Create(kPathBoxStyle, CRect(0, 0, 70, 25), this, kPathBoxId);
    path_box_.SetFont(&path_font_);
    // Each at its own index, so that "路径10" follows "路径9" whatever the sort says.
    for (int n = 1; n <= kPathCount; ++n) {
        path_box_.InsertString(n - 1, lumet::ptz::NumberedName("路径%d", n).c_str());
        path_box_.SetItemData(n - 1, static_cast<DWORD_PTR>(n));
    }
    // Path 1 is chosen here, but its points are not read: the list stays empty until
    // LoadTourPoints runs.
    path_box_.SetCurSel(0);
    path_box_.ShowWindow(SW_SHOW);
    CreateListAndTip(kTourColumns);
    Layout();
    return 0;
}

void TourCtrlWnd::OnDestroy() {
    CPtzListWnd::OnDestroy();
    path_font_.DeleteObject();
}

void TourCtrlWnd::OnSize(UINT type, int cx, int cy) {
    CPtzListWnd::OnSize(type, cx, cy);
    Layout();
}

// The path box ends 5 + 25 = 30 below the top, which the list offset of 33 clears. The buttons
// stand 23 apart, a width of 20 and a gap of 3.
void TourCtrlWnd::Layout() {
    CRect c;
    GetClientRect(&c);
    const std::pair<CPngButton*, int> buttons[] = {
        {&clear_, 30}, {&add_, 53}, {&stop_, 76}, {&start_, 99}};
    for (const auto& [button, fromRight] : buttons)
        if (button->GetSafeHwnd() != 0)
            button->SetWindowPos(0, c.right - fromRight, c.top + 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (path_box_.GetSafeHwnd() != 0) path_box_.MoveWindow(c.left + 3, c.top + 5, 70, 25);
    PlaceList(33);
}

void TourCtrlWnd::EnableControls(bool enabled) {
    for (CWnd* control :
         {static_cast<CWnd*>(&start_), static_cast<CWnd*>(&stop_), static_cast<CWnd*>(&add_),
          static_cast<CWnd*>(&clear_), static_cast<CWnd*>(&path_box_), static_cast<CWnd*>(&list_)})
        if (control->GetSafeHwnd() != 0) control->EnableWindow(enabled);
}

// PathNumber() is the selection index plus one, so the first entry reads path 1. Both queries must
// succeed before any row is added, and kDbNoRow counts as success: a point whose preset has no
// stored name still gets a row, under the default name with its number.
void TourCtrlWnd::LoadTourPoints() {
    list_.DeleteAllItems();
    points_.clear();
    if (business_ == nullptr) return;
    std::vector<KvDOMAIN::CameraTour> tour;
    int result = business_->GetPTZTour(camera_id_, PathNumber(), tour);
    if (result != kDbOk && result != kDbNoRow) return;
    std::vector<KvDOMAIN::CameraPreset> presets;
    result = business_->GetPTZPreset(camera_id_, presets);
    if (result != kDbOk && result != kDbNoRow) return;
    for (const KvDOMAIN::CameraTour& point : tour) {
        const KvDOMAIN::CameraPreset* stored = lumet::ptz::FindNumbered(
            presets, &KvDOMAIN::CameraPreset::iPresetIndex, point.iPresetIndex);
        // Both counts are taken before the insert: with two rows present, the new one goes in at
        // index 2 with the text "3".
        const int row = list_.InsertItem(list_.GetItemCount(),
                                         std::to_string(list_.GetItemCount() + 1).c_str());
        list_.SetItemText(row, 1,
                          stored != nullptr
                              ? stored->cPresetName
                              : lumet::ptz::NumberedName(kPresetDefaultName, point.iPresetIndex)
                                    .c_str());
        points_.push_back(point.iPresetIndex);
    }
}

BOOL TourCtrlWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The box reports its other events under the same id; they are taken as handled here, and only
    // a changed selection reads the database.
    if (LOWORD(wParam) == kPathBoxId) {
        if (HIWORD(wParam) == CBN_SELCHANGE) LoadTourPoints();
        return TRUE;
    }
    switch (LOWORD(wParam)) {
        case kStartId: Start(); return TRUE;
        case kStopId: Stop(); return TRUE;
        case kAddId: AddPoint(); return TRUE;
        case kClearId: ClearPoints(); return TRUE;
        case kDeletePointId: DeletePoint(); return TRUE;
        default: return CPtzListWnd::OnCommand(wParam, lParam);
    }
}

BOOL TourCtrlWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The menu opens whether or not a row is selected; DeletePoint checks the selection itself.
    if (header != nullptr && header->idFrom == kListId && header->code == NM_RCLICK) {
        ShowPointMenu();
        *result = 0;
        return TRUE;
    }
    return CPtzListWnd::OnNotify(wParam, lParam, result);
}

void TourCtrlWnd::ShowPointMenu() {
    POINT at{};
    GetCursorPos(&at);
    CMenuCH menu;
    menu.CreatePopupMenu();
    menu.SetBitmapModule(skin_);
    menu.SetItemWidth(100);
    menu.SetItemHeight(20);
    menu.SetDrawStyle(3);
    menu.AppendMenu(MF_ENABLED, kDeletePointId, "删除预置点", kDeletePointBitmap);
    // With flags of 0 the choice comes back to this window as a command message, where OnCommand
    // leads kDeletePointId to DeletePoint.
    menu.TrackPopupMenu(0, at.x, at.y, this);
}

void TourCtrlWnd::Start() {
    if (!CheckRight()) return;
    if (business_->PTZCruise(camera_id_, kCmdStart, PathNumber(), 0) < 0) Fail("调用巡航失败!");
}

void TourCtrlWnd::Stop() {
    if (!CheckRight()) return;
    // Unlike the start, the stop names no path: both numbers are 0.
    if (business_->PTZCruise(camera_id_, kCmdStop, 0, 0) < 0) Fail("停止巡航失败!");
}

void TourCtrlWnd::AddPoint() {
    if (!CheckRight()) return;
    CDlgTourAdd dialog(this);
    dialog.SetSkinModule(skin_);
    dialog.SetOwnerWnd(this);
    dialog.SetBusiness(business_);
    dialog.SetCameraId(camera_id_);
    dialog.SetTitleText("添加巡航点");
    // A preset number of 0 means that none was chosen, so even OK adds nothing then.
    if (dialog.DoModal() != IDOK || dialog.GetPresetNumber() == 0) return;
    const int path = PathNumber();
    const int preset = dialog.GetPresetNumber();
    KvDOMAIN::CameraTour point;
    point.iPresetIndex = preset;
    point.iTourIndex = path;
    std::memcpy(point.cCameraId, camera_id_, sizeof point.cCameraId);
    // If the database refuses after the device has agreed, the device has the point but the list
    // gets no row for it.
    if (business_->PTZCruise(camera_id_, kCmdAddPoint, path, preset) < 0 ||
        business_->AddPTZPresetToPTZTour(point) < 0) {
        Fail("添加巡航点失败!");
        return;
    }
    const int row = list_.InsertItem(list_.GetItemCount(),
                                     std::to_string(list_.GetItemCount() + 1).c_str());
    list_.SetItemText(row, 1, dialog.GetPresetName().c_str());
    points_.push_back(preset);
}

void TourCtrlWnd::DeletePoint() {
    // Mended: without a selected row nothing is sent or stored.
    const int row = lumet::ptz::FirstSelectedRow(list_);
    // The row is used as an index into points_ below, so it is checked against that vector and not
    // against the list.
    if (row < 0 || row >= static_cast<int>(points_.size()) || !CheckRight()) return;
    const int path = PathNumber();
    // Device and database are told the preset number, not the row: with points_ holding 4, 7, 4,
    // row 2 gives preset 4, and after the reload only 7 is left.
    const int preset = points_[row];
    if (business_->PTZCruise(camera_id_, kCmdDeletePoint, path, preset) < 0 ||
        business_->RemovePTZPresetFromPTZTour(camera_id_, path, preset) < 0) {
        Fail("删除预置点失败!");
        return;
    }
    // Mended: the database lost every point of that preset in the path, so the list is read
    // again rather than losing only the selected row.
    LoadTourPoints();
}

void TourCtrlWnd::ClearPoints() {
    if (list_.GetItemCount() == 0 || !CheckRight()) return;
    if (!lumet::ptz::Ask(this, skin_, "你确定要删除所有巡航点吗?")) return;
    const int path = PathNumber();
    // The delete command carries preset 0 for the whole path, where DeletePoint sends the number
    // of one preset.
    if (business_->PTZCruise(camera_id_, kCmdDeletePoint, path, 0) < 0 ||
        business_->RemoveAllPTZPresetOfPTZTour(camera_id_, path) != kDbOk) {
        Fail("清空巡航点失败!");
        return;
    }
    list_.DeleteAllItems();
    points_.clear();
}
