/*
 * Runs each preset command in the same order: read the selected number, check the right, send the
 * command to the device, log the outcome, and only then change the database, the cached records
 * and the row. The cache presets_ holds just the presets that have a stored name, while the list
 * shows all 255 numbers. Row n - 1 therefore stands for preset n for the life of the list, and
 * FindStored links a number to its record.
 */
#include "plugins/Lumet/Ptz/PresetCtrlWnd.h"

#include <cstring>
#include <string>

#include "Business/IBusiness.h"
#include "plugins/Lumet/Ptz/DlgPresetAdd.h"

namespace {

using lumet::ptz::kPresetDefaultName;
using lumet::ptz::kDbNoRow;
using lumet::ptz::kDbOk;
constexpr lumet::ptz::Column kPresetColumns[] = {{"索引", 40}, {"名称", 136}, {nullptr, 0}};

}  // namespace

int PresetCtrlWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CPtzListWnd::OnCreate(cs) == -1) return -1;
    lumet::ptz::MakeImageButton(call_, this, kCallId, 0, 0, 21, 20, skin_, 718, "调用预置位");
    lumet::ptz::MakeImageButton(set_, this, kSetId, 0, 0, 21, 20, skin_, 720, "设置预置位");
    lumet::ptz::MakeImageButton(delete_, this, kDeleteId, 0, 0, 21, 20, skin_, 721, "删除预置位");
    CreateListAndTip(kPresetColumns);
    // The buttons are created at (0, 0) and the list with an empty rectangle, so this call gives
    // them their places.
    Layout();
    return 0;
}

void PresetCtrlWnd::OnSize(UINT type, int cx, int cy) {
    CPtzListWnd::OnSize(type, cx, cy);
    Layout();
}

// Keeps the buttons at the right edge, 21 wide with gaps of 4: delete starts 30 from the edge, set
// 55, call 80. The handle tests let it run while some controls do not exist yet. The list starts
// at 31, below the colour band that ends at 28.
void PresetCtrlWnd::Layout() {
    CRect c;
    GetClientRect(&c);
    const std::pair<CPngButton*, int> buttons[] = {{&delete_, 30}, {&set_, 55}, {&call_, 80}};
    for (const auto& [button, fromRight] : buttons)
        if (button->GetSafeHwnd() != 0)
            button->SetWindowPos(0, c.right - fromRight, c.top + 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PlaceList(31);
}

void PresetCtrlWnd::EnableControls(bool enabled) {
    for (CWnd* control : {static_cast<CWnd*>(&call_), static_cast<CWnd*>(&set_),
                          static_cast<CWnd*>(&delete_), static_cast<CWnd*>(&list_)})
        if (control->GetSafeHwnd() != 0) control->EnableWindow(enabled);
}

void PresetCtrlWnd::LoadPresets() {
    presets_.clear();
    list_.DeleteAllItems();
    if (business_ == nullptr) return;
    const int result = business_->GetPTZPreset(camera_id_, presets_);
    // No row is a normal answer for a camera without named presets: the list still gets 255 rows
    // with default names. Any other error leaves both cache and list empty.
    if (result != kDbOk && result != kDbNoRow) {
        presets_.clear();
        return;
    }
    lumet::ptz::FillNumberedRows(list_, kPresetCount, kPresetDefaultName, [this](int n) {
        const KvDOMAIN::CameraPreset* stored = FindStored(n);
        return stored != nullptr ? stored->cPresetName : nullptr;
    });
}

// The pointer leads into presets_, so adding, erasing or reloading records can invalidate it. Null
// means that the preset has no stored name.
KvDOMAIN::CameraPreset* PresetCtrlWnd::FindStored(int number) {
    return lumet::ptz::FindNumbered(presets_, &KvDOMAIN::CameraPreset::iPresetIndex, number);
}

BOOL PresetCtrlWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kCallId: CallPreset(); return TRUE;
        case kSetId: SetPreset(); return TRUE;
        case kDeleteId: DeletePreset(); return TRUE;
        default: return CPtzListWnd::OnCommand(wParam, lParam);
    }
}

// Mended: without a selected row nothing is sent (the number would be 0).
void PresetCtrlWnd::CallPreset() {
    const int number = SelectedNumber();
    if (number == 0 || !CheckRight()) return;
    // CheckRight refuses a null business manager, so business_ can be used from here on. PTZPreset
    // reports success with a value above 0, unlike the record calls, which return kDbOk.
    const bool called = business_->PTZPreset(camera_id_, kCmdCall, number) > 0;
    lumet::ptz::WritePtzLog(business_, camera_id_, "<%s>摄像机调用预置位操作", called);
}

void PresetCtrlWnd::SetPreset() {
    const int number = SelectedNumber();
    const int row = number - 1;
    if (number == 0 || !CheckRight()) return;
    const KvDOMAIN::CameraPreset* stored = FindStored(number);
    CDlgPresetAdd dialog(this);
    dialog.SetSkinModule(skin_);
    dialog.SetOwnerWnd(this);
    dialog.SetTitleText(stored != nullptr ? "修改预置点" : "添加预置点");
    dialog.SetNameText(stored != nullptr ? stored->cPresetName : "");
    if (dialog.DoModal() != IDOK) return;
    KvDOMAIN::CameraPreset record;
    record.iPresetIndex = number;
    lumet::ptz::CopyName(record.cPresetName, dialog.GetNameText());
    std::memcpy(record.cCameraId, camera_id_, sizeof record.cCameraId);
    const bool set = business_->PTZPreset(camera_id_, kCmdSet, number) > 0;
    lumet::ptz::WritePtzLog(business_, camera_id_, "<%s>摄像机设置预置位操作", set);
    // The device comes first: if it refuses, the database is not written. After either failure the
    // cache and the row stay as they were.
    if (!set || business_->SetPTZPreset(record) != kDbOk) {
        Fail("设置预置点失败!");
        return;
    }
    // The dialog ran its own loop: look the stored preset up again.
    if (KvDOMAIN::CameraPreset* again = FindStored(number))
        *again = record;
    else
        presets_.push_back(record);
    list_.SetItemText(row, 1, record.cPresetName);
}

void PresetCtrlWnd::DeletePreset() {
    const int number = SelectedNumber();
    const int row = number - 1;
    if (number == 0 || !CheckRight()) return;
    const bool deleted = business_->PTZPreset(camera_id_, kCmdDelete, number) > 0;
    lumet::ptz::WritePtzLog(business_, camera_id_, "<%s>摄像机删除预置位操作", deleted);
    if (!deleted) {
        Fail("删除预置点失败!");
        return;
    }
    KvDOMAIN::CameraPreset* stored = FindStored(number);
    // Without a stored name there is no record to remove, and the row already shows its default
    // name.
    if (stored == nullptr) return;
    if (business_->RemovePTZPreset(stored->cCameraId, number) != kDbOk) {
        Fail("删除预置点失败!");
        return;
    }
    // The pointer difference gives the record's index in the vector. The row itself stays, since
    // rows stand for fixed numbers; only its name goes back to the default, such as "预置点7".
    presets_.erase(presets_.begin() + (stored - presets_.data()));
    list_.SetItemText(row, 1, lumet::ptz::NumberedName(kPresetDefaultName, number).c_str());
}
