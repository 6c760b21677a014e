/*
 * Lists sixteen numbered tracks and sends the run, stop, record and save commands for them.
 * LoadTracks reads the stored names into tracks_, and track n stands in row n - 1. A new track
 * takes two steps: Edit starts the recording and notes its number in recording_, then Save asks
 * for a name, sends the save command and stores the name in the database, tracks_ and the row.
 */
#include "plugins/Lumet/Ptz/TrackCtrlWnd.h"

#include <cstring>

#include "Business/IBusiness.h"
#include "plugins/Lumet/Ptz/DlgTrackAdd.h"

namespace {

constexpr const char* kTrackDefaultName = "轨迹%d";
using lumet::ptz::kDbNoRow;
using lumet::ptz::kDbOk;
constexpr lumet::ptz::Column kTrackColumns[] = {{"索引", 40}, {"名称", 136}, {nullptr, 0}};

}  // namespace

// Layout comes last because the buttons are made at 0,0 and get their places only there.
int TrackCtrlWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CPtzListWnd::OnCreate(cs) == -1) return -1;
    lumet::ptz::MakeImageButton(call_, this, kCallId, 0, 0, 20, 20, skin_, 718, "调用轨迹");
    lumet::ptz::MakeImageButton(stop_, this, kStopId, 0, 0, 20, 20, skin_, 722, "停止轨迹");
    lumet::ptz::MakeImageButton(edit_, this, kEditId, 0, 0, 20, 20, skin_, 720, "编辑轨迹");
    lumet::ptz::MakeImageButton(save_, this, kSaveId, 0, 0, 20, 20, skin_, 723, "保存轨迹");
    lumet::ptz::MakeImageButton(delete_, this, kDeleteId, 0, 0, 20, 20, skin_, 721, "删除轨迹");
    CreateListAndTip(kTrackColumns);
    Layout();
    return 0;
}

void TrackCtrlWnd::OnSize(UINT type, int cx, int cy) {
    CPtzListWnd::OnSize(type, cx, cy);
    Layout();
}

// Counts from the right edge in steps of 23, a width of 20 and a gap of 3: a client area 300 wide
// puts the buttons at 270, 247, 224, 201 and 178.
void TrackCtrlWnd::Layout() {
    CRect c;
    GetClientRect(&c);
    const std::pair<CPngButton*, int> buttons[] = {
        {&delete_, 30}, {&save_, 53}, {&edit_, 76}, {&stop_, 99}, {&call_, 122}};
    for (const auto& [button, fromRight] : buttons)
        if (button->GetSafeHwnd() != 0)
            button->SetWindowPos(0, c.right - fromRight, c.top + 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PlaceList(31);
}

void TrackCtrlWnd::EnableControls(bool enabled) {
    for (CWnd* control : {static_cast<CWnd*>(&call_), static_cast<CWnd*>(&stop_),
                          static_cast<CWnd*>(&edit_), static_cast<CWnd*>(&save_),
                          static_cast<CWnd*>(&list_)})
        if (control->GetSafeHwnd() != 0) control->EnableWindow(enabled);
}

// Clearing comes first, so a failed read leaves an empty list instead of another camera's names.
// With kDbNoRow the rows are still filled, all under default names.
void TrackCtrlWnd::LoadTracks() {
    tracks_.clear();
    list_.DeleteAllItems();
    if (business_ == nullptr) return;
    const int result = business_->GetPTZTrack(camera_id_, tracks_);
    if (result != kDbOk && result != kDbNoRow) {
        tracks_.clear();
        return;
    }
    lumet::ptz::FillNumberedRows(list_, kTrackCount, kTrackDefaultName, [this](int n) {
        const KvDOMAIN::CameraTrack* stored = FindStored(n);
        return stored != nullptr ? stored->cTrackName : nullptr;
    });
}

// Returns null for a track without a stored name. Otherwise the pointer leads into tracks_ and is
// good only until that vector changes.
KvDOMAIN::CameraTrack* TrackCtrlWnd::FindStored(int number) {
    return lumet::ptz::FindNumbered(tracks_, &KvDOMAIN::CameraTrack::iTrackIndex, number);
}

BOOL TrackCtrlWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kCallId: Send(kCmdRun, SelectedNumber(), "调用轨迹失败!"); return TRUE;
        case kStopId: Send(kCmdStop, 0, "停止轨迹失败!"); return TRUE;
        case kEditId: Edit(); return TRUE;
        case kSaveId: Save(); return TRUE;
        case kDeleteId: Delete(); return TRUE;
        default: return CPtzListWnd::OnCommand(wParam, lParam);
    }
}

// Mended: without a selected row nothing is sent or stored (the number would be 0); the stop
// names no track and goes whatever is selected.
void TrackCtrlWnd::Send(int command, int parameter, const char* failure) {
    if ((command != kCmdStop && parameter == 0) || !CheckRight()) return;
    if (business_->PTZTrack(camera_id_, command, parameter) < 0) Fail(failure);
}

void TrackCtrlWnd::Edit() {
    const int number = SelectedNumber();
    if (number == 0 || !CheckRight()) return;
    if (business_->PTZTrack(camera_id_, kCmdRecord, number) < 0) {
        Fail("开始记录轨迹失败!");
        return;
    }
    // Set only after the device has accepted, because this number lets Save take a track that has
    // no stored name yet. A refused command leaves the earlier number in place.
    recording_ = number;
}

// With track 3 being recorded and only track 5 stored, 3 and 5 can be saved; any other number
// returns before the dialog and without a message.
void TrackCtrlWnd::Save() {
    const int number = SelectedNumber();
    if (number == 0 || !CheckRight()) return;
    const KvDOMAIN::CameraTrack* stored = FindStored(number);
    // Only a stored track or the one being recorded can be saved.
    if (stored == nullptr && recording_ != number) return;
    CDlgTrackAdd dialog(this);
    dialog.SetSkinModule(skin_);
    dialog.SetOwnerWnd(this);
    dialog.SetTitleText(stored != nullptr ? "修改轨迹" : "添加轨迹");
    dialog.SetNameText(stored != nullptr ? stored->cTrackName : "");
    if (dialog.DoModal() != IDOK) return;
    KvDOMAIN::CameraTrack record;
    record.iTrackIndex = number;
    lumet::ptz::CopyName(record.cTrackName, dialog.GetNameText());
    std::memcpy(record.cCameraId, camera_id_, sizeof record.cCameraId);
    // The name is stored only if the device has saved the track. Either failure gives the same
    // message and leaves tracks_ and the row as they were.
    if (business_->PTZTrack(camera_id_, kCmdSave, number) < 0 ||
        business_->SetPTZTrack(record) != kDbOk) {
        Fail("保存轨迹失败!");
        return;
    }
    // The modal dialog runs a message loop that may have reloaded tracks_, so the pointer found
    // before it is not used again.
    if (KvDOMAIN::CameraTrack* again = FindStored(number))
        *again = record;
    else
        tracks_.push_back(record);
    list_.SetItemText(number - 1, 1, record.cTrackName);
}

// Only the stored name goes; the device keeps the pattern.
void TrackCtrlWnd::Delete() {
    const int number = SelectedNumber();
    if (number == 0 || !CheckRight()) return;
    KvDOMAIN::CameraTrack* stored = FindStored(number);
    if (stored == nullptr) return;
    if (business_->RemoveTrack(stored->cCameraId, number) != kDbOk) {
        Fail("删除轨迹失败!");
        return;
    }
    // The pointer becomes an index by subtracting data(). It must stay good until here, as
    // RemoveTrack is given the camera id through it.
    tracks_.erase(tracks_.begin() + (stored - tracks_.data()));
    list_.SetItemText(number - 1, 1, lumet::ptz::NumberedName(kTrackDefaultName, number).c_str());
}
