/*
 * Puts a row of buttons over a playback window and passes clicks and mouse messages on to that
 * window. The playback state stays in wnd_; UpdateButtons reads it afresh, enables buttons and
 * picks the one of each pair that fits. For recording and sound the pick is stored in
 * right_group_, which Layout then places and shows, so the choice has to come before the layout.
 * When the right group does not fit, Layout hides it and offers the expand button, which opens a
 * second bar with the same actions.
 */
#include "plugins/Rewa/Bars/DlgPlaybackFloatBar.h"

#include "Platform/Ui/Desktop.h"
#include "UiKit/MouseLeave.h"
#include "plugins/Rewa/Bars/BarLayout.h"
#include "plugins/Rewa/Bars/DlgPlaybackVideoFloatBarExpand.h"
#include "plugins/Rewa/RewaTemplates.h"
#include "plugins/Rewa/Window/PlayBackVideoWnd.h"
#include "plugins/Rewa/Window/ScreenPoint.h"

namespace {

struct FloatBarButton {
    UINT id;
    const char* tip;
    UINT image;
    int width, height;
    bool shown, enabled;
};

// Rows match buttons_ by index, so the table and the array need the same length. The capture,
// recording and sound buttons shown at the start are the ones right_group_ begins with.
constexpr FloatBarButton kFloatBarButtons[] = {
    {CDlgPlaybackFloatBar::kCapture, "抓拍", 653, 24, 23, true, false},
    {CDlgPlaybackFloatBar::kRecordOn, "录像开启", 687, 24, 23, true, false},
    {CDlgPlaybackFloatBar::kRecordOff, "录像停止", 688, 24, 23, false, false},
    {CDlgPlaybackFloatBar::kSoundOff, "关闭声音", 689, 24, 23, false, false},
    {CDlgPlaybackFloatBar::kSoundOn, "打开声音", 690, 24, 23, true, false},
    {CDlgPlaybackFloatBar::kPlay, "播放", 731, 38, 24, true, true},
    {CDlgPlaybackFloatBar::kPause, "暂停", 732, 38, 24, false, false},
    {CDlgPlaybackFloatBar::kStop, "停止", 733, 38, 24, true, true},
    {CDlgPlaybackFloatBar::kSlower, "慢进", 734, 38, 24, true, false},
    {CDlgPlaybackFloatBar::kFaster, "快进", 735, 38, 24, true, false},
    {CDlgPlaybackFloatBar::kExpand, nullptr, 906, 12, 23, true, true},
};

void Show(CPngButton* b, bool show) {
    if (b != nullptr) b->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
void Enable(CPngButton* b, bool enable) {
    if (b != nullptr) b->EnableWindow(enable ? TRUE : FALSE);
}
// The rectangle is in screen coordinates, but only its width and height are used, so a button
// keeps the size it was created with.
void Place(CPngButton* b, CPoint at) {
    if (b == nullptr) return;
    CRect r;
    b->GetWindowRect(&r);
    b->MoveWindow(at.x, at.y, r.Width(), r.Height());
}

}  // namespace

CDlgPlaybackFloatBar::CDlgPlaybackFloatBar(CPlayBackVideoWnd* wnd)
    : CDlgVideoFloatBar(kTemplateId, wnd), wnd_(wnd) {
    rewa::RegisterRewaTemplates();
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i].id = kFloatBarButtons[i].id;
}

CDlgPlaybackFloatBar::~CDlgPlaybackFloatBar() = default;

BOOL CDlgPlaybackFloatBar::CreateBar(HMODULE skin) {
    // The skin must be set before Create, because OnInitDialog loads the button images from it
    // during creation.
    SetSkinModule(skin);
    return Create(kTemplateId, wnd_);
}

BOOL CDlgPlaybackFloatBar::OnInitDialog() {
    CDlgVideoFloatBar::OnInitDialog();
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const FloatBarButton& s = kFloatBarButtons[i];
        CPngButton& b = buttons_[i].button;
        b.Create("", WS_CHILD | (s.shown ? WS_VISIBLE : 0) | BS_MULTILINE | BS_OWNERDRAW,
                 CRect(0, 0, s.width, s.height), this, s.id);
        b.LoadImageFromResource(GetSkinModule(), s.image);
        b.SetNotifyParentClick(true);
        b.SetNotifyParentMouseLeave(true);
        if (s.tip != nullptr) b.SetToolTipText(s.tip, TRUE);
        b.EnableWindow(s.enabled ? TRUE : FALSE);
    }
    // The expand bar gets the window's handle, not a pointer. If it cannot be created, expand_
    // stays null and OpenExpand does nothing.
    expand_ = std::make_unique<CDlgPlaybackVideoFloatBarExpand>(wnd_->GetSafeHwnd(),
                                                                GetSkinModule(), this);
    if (!expand_->CreateExpand()) expand_.reset();
    Layout();
    return TRUE;
}

CPngButton* CDlgPlaybackFloatBar::GetButton(UINT id) {
    for (Entry& e : buttons_) {
        if (e.id == id) return e.button.GetSafeHwnd() != 0 ? &e.button : nullptr;
    }
    return nullptr;
}

void CDlgPlaybackFloatBar::ShowBar(bool show) {
    // The expand bar is a separate window with its own shown state, so it has to be hidden
    // explicitly. Showing this bar again does not reopen it.
    if (!show && expand_ != nullptr) expand_->ShowExpand(false);
    ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Brings the buttons in line with wnd_. It does nothing before the bar has a window.
void CDlgPlaybackFloatBar::UpdateButtons() {
    if (GetSafeHwnd() == 0) return;
    const bool recording = wnd_->IsRecording();
    Show(GetButton(kRecordOn), !recording);
    Show(GetButton(kRecordOff), recording);
    right_group_[1] = recording ? kRecordOff : kRecordOn;
    // A paused window is not active: the buttons listed below are disabled, while play and stop
    // stay usable.
    const bool active = wnd_->IsPlaying() && !wnd_->IsPaused();
    for (UINT id : {kSlower, kFaster, kSoundOff, kSoundOn, kRecordOn, kRecordOff, kCapture, kPause})
        Enable(GetButton(id), active);
    if (wnd_->IsPlaying()) {
        Show(GetButton(kPlay), wnd_->IsPaused());
        Show(GetButton(kPause), !wnd_->IsPaused());
        // These limits must follow the loop above, which has just enabled both speed buttons.
        if (wnd_->IsTopSpeed()) Enable(GetButton(kFaster), false);
        if (wnd_->IsBottomSpeed()) Enable(GetButton(kSlower), false);
        const bool sound = wnd_->IsSoundOn();
        // Hides the half of the pair that does not apply; Layout shows the other. With sound on,
        // kSoundOn is hidden and kSoundOff takes the third place on the right.
        Show(GetButton(sound ? kSoundOn : kSoundOff), false);
        right_group_[2] = sound ? kSoundOff : kSoundOn;
    } else {
        Show(GetButton(kPlay), true);
        Show(GetButton(kPause), false);
        Show(GetButton(kSoundOff), false);
        right_group_[2] = kSoundOn;
    }
    // Comes after right_group_ is settled. It also hides the recording button again if the bar is
    // too narrow for the right group.
    Layout();
    if (expand_ != nullptr && expand_->IsShown()) expand_->UpdateButtons();
}

void CDlgPlaybackFloatBar::Layout() {
    CRect c;
    GetClientRect(&c);
    const rewa::FloatBarPlaces p = rewa::FloatBarLayout(c);
    // A bar without area has no expand button to hang the expand bar from, so that bar is closed
    // and the buttons stay where they were.
    if (p.empty) {
        if (expand_ != nullptr) expand_->ShowExpand(false);
        return;
    }
    Place(GetButton(kPlay), p.play);
    Place(GetButton(kPause), p.play);
    Place(GetButton(kStop), p.stop);
    Place(GetButton(kSlower), p.slower);
    Place(GetButton(kFaster), p.faster);
    for (int i = 0; i < 3; ++i) {
        CPngButton* b = GetButton(right_group_[i]);
        Place(b, p.rightGroup[i]);
        Show(b, p.rightGroupFits);
    }
    Show(GetButton(kExpand), !p.rightGroupFits);
    if (!p.rightGroupFits) Place(GetButton(kExpand), p.expand);
}

void CDlgPlaybackFloatBar::OpenExpand() {
    CPngButton* button = GetButton(kExpand);
    if (expand_ == nullptr || button == nullptr) return;
    CRect r;
    button->GetWindowRect(&r);
    // The expand bar opens directly below the button. A button ending at 500 puts it from 415 to
    // 504, which is 89 wide.
    expand_->MoveWindow(r.right - 10 - 3 * 25, r.bottom, 3 * 25 + 14, 31);
    expand_->ShowExpand(true);
}

// A click on a button also counts as a press on the playback window, which gets the pointer's
// screen position.
void CDlgPlaybackFloatBar::PressAtPointer() {
    POINT at{};
    GetCursorPos(&at);
    wnd_->OnPress(CPoint(at.x, at.y));
}

BOOL CDlgPlaybackFloatBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kCapture: wnd_->CapturePic(); break;
    case kRecordOn: wnd_->RecordStart(); break;
    case kRecordOff: wnd_->RecordStop(); break;
    case kSoundOff: wnd_->AudioStop(); break;
    case kSoundOn: wnd_->AudioStart(); break;
    case kPlay: wnd_->Play(); break;
    case kPause: wnd_->Pause(); break;
    case kStop: wnd_->StopPlayback(); break;
    case kSlower: wnd_->SlowDown(); break;
    case kFaster: wnd_->SpeedUp(); break;
    case kExpand: OpenExpand(); break;
    default: return CDlgVideoFloatBar::OnCommand(wParam, lParam);
    }
    // Reached after each command handled above; ids passed to the base class return earlier and
    // cause no press.
    PressAtPointer();
    return TRUE;
}

LRESULT CDlgPlaybackFloatBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CPngButton::kLeftPressMessage) return 0;  // the command does the work
    // The buttons report presses to this bar because OnInitDialog asked for it. lParam is read as
    // a pointer to a POINT, and a null one shows no menu.
    if (message == CPngButton::kRightPressMessage) {
        if (const auto* at = reinterpret_cast<const POINT*>(lParam))
            wnd_->ShowContextMenu(CPoint(at->x, at->y));
        return 0;
    }
    return CDlgVideoFloatBar::WindowProc(message, wParam, lParam);
}

void CDlgPlaybackFloatBar::OnSize(UINT type, int cx, int cy) {
    CDlgVideoFloatBar::OnSize(type, cx, cy);
    Layout();
}

void CDlgPlaybackFloatBar::OnDestroy() {
    CDlgVideoFloatBar::OnDestroy();
    // Its window goes before the object; afterwards the null expand_ makes the other methods skip
    // it.
    if (expand_ != nullptr) expand_->DestroyWindow();
    expand_.reset();
}

// These handlers convert client points to screen points, the same form in which PressAtPointer
// reports a press.
void CDlgPlaybackFloatBar::OnLButtonDown(UINT, CPoint p) { wnd_->OnPress(rewa::OnScreen(this, p)); }
void CDlgPlaybackFloatBar::OnLButtonUp(UINT, CPoint p) { wnd_->OnRelease(rewa::OnScreen(this, p)); }
void CDlgPlaybackFloatBar::OnLButtonDblClk(UINT, CPoint p) {
    wnd_->OnDoubleClick(rewa::OnScreen(this, p));
}
void CDlgPlaybackFloatBar::OnRButtonDown(UINT, CPoint p) {
    wnd_->ShowContextMenu(rewa::OnScreen(this, p));
}
void CDlgPlaybackFloatBar::OnMouseMove(UINT, CPoint) {
    // Tracking is armed once per visit rather than at every move. If arming fails the flag stays
    // false and the next move tries again; OnMouseLeave clears it for the next visit.
    if (!tracking_) tracking_ = TrackMouseLeave(*this);
}
void CDlgPlaybackFloatBar::OnMouseLeave() {
    tracking_ = false;
    wnd_->OnPointerLeave();
}
