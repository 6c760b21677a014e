/*
 * Builds a row of image buttons from a table and keeps three flags, playing, recording and sound,
 * that decide how the volume pair looks. Clicks go out to the grid through g_pDlgPlaybackView and
 * do not change the flags themselves. The flags come back through SetState or OnPlayEvent, and
 * both end in Refresh, which brings buttons and popup in line. The volume popup is made with the
 * dialog's controls and dropped in OnDestroy, so the code in between tests it for null.
 */
#include "plugins/Rewa/Bars/DlgPlayBackCtrlBar.h"

#include "Platform/Ui/Dc.h"
#include "UiKit/DlgVolumeCtrl.h"
#include "UiKit/PngPainter.h"
#include "plugins/Rewa/Bars/BarLayout.h"
#include "plugins/Rewa/Grid/DlgPlaybackView.h"
#include "plugins/Rewa/RewaGlobals.h"
#include "plugins/Rewa/RewaTemplates.h"

namespace {

constexpr UINT kBackgroundImage = 657;
constexpr int kButtonSide = 36;
constexpr int kPopupRaise = 120;

struct ButtonSpec {
    UINT id;
    UINT image;
    const char* tip;
    bool shown, enabled;
};

// The constructor and OnInitDialog pair this table with buttons_ by index, so its length must stay
// equal to the size of that array. The volume rows start with the "off" image shown and both
// buttons disabled, which matches the three flags being false.
constexpr ButtonSpec kButtons[] = {
    {CDlgPlayBackCtrlBar::kLayout1, 736, nullptr, true, true},
    {CDlgPlayBackCtrlBar::kLayout2, 737, nullptr, true, true},
    {CDlgPlayBackCtrlBar::kLayout3, 738, nullptr, true, true},
    {CDlgPlayBackCtrlBar::kLayout4, 739, nullptr, true, true},
    {CDlgPlayBackCtrlBar::kStopAll, 660, "全部停止", true, true},
    {CDlgPlayBackCtrlBar::kFullScreen, 656, "全屏", true, true},
    {CDlgPlayBackCtrlBar::kVolumeOn, 663, "音量", false, false},
    {CDlgPlayBackCtrlBar::kVolumeOff, 664, "音量", true, false},
};

}  // namespace

CDlgPlayBackCtrlBar::CDlgPlayBackCtrlBar() : CDialog(kTemplateId) {
    rewa::RegisterRewaTemplates();
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i].id = kButtons[i].id;
}

CDlgPlayBackCtrlBar::~CDlgPlayBackCtrlBar() = default;

BOOL CDlgPlayBackCtrlBar::Create(CWnd* parent) { return CDialog::Create(kTemplateId, parent); }

BOOL CDlgPlayBackCtrlBar::OnInitDialog() {
    CDialog::OnInitDialog();
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const ButtonSpec& s = kButtons[i];
        CPngButton& b = buttons_[i].button;
        b.Create("", WS_CHILD | WS_TABSTOP | (s.shown ? WS_VISIBLE : 0) | BS_OWNERDRAW,
                 CRect(0, 0, kButtonSide, kButtonSide), this, s.id);
        b.LoadImageFromResource(skin_, s.image);
        if (s.tip != nullptr) b.SetToolTipText(s.tip, TRUE);
        b.EnableWindow(s.enabled ? TRUE : FALSE);
    }
    volume_ = std::make_unique<CDlgVolumeCtrl>(this);
    // Without a popup the bar still works: ToggleVolume and Refresh both skip a null volume_.
    if (!volume_->CreatePopup(this)) volume_.reset();
    // Takes over the flags from a grid that already has its window; without one they stay false
    // and the look set by the table holds.
    if (g_pDlgPlaybackView != nullptr && g_pDlgPlaybackView->GetSafeHwnd() != 0) {
        g_pDlgPlaybackView->GetWindowState(1, &playing_, &recording_, &sound_on_);
        Refresh();
    }
    Layout();
    return TRUE;
}

// Gives null for an unknown id and also for a button whose window does not exist, so callers can
// run before OnInitDialog has created the buttons.
CPngButton* CDlgPlayBackCtrlBar::GetButton(UINT id) {
    for (Entry& e : buttons_) {
        if (e.id == id) return e.button.GetSafeHwnd() != 0 ? &e.button : nullptr;
    }
    return nullptr;
}

void CDlgPlayBackCtrlBar::SetState(bool playing, bool recording, bool soundOn) {
    playing_ = playing;
    recording_ = recording;
    sound_on_ = soundOn;
    Refresh();
}

// Each known event sets one flag, and an event that repeats the current value ends before Refresh.
// Unknown events are ignored.
void CDlgPlayBackCtrlBar::OnPlayEvent(int event) {
    bool* flag = nullptr;
    bool value = false;
    switch (event) {
    case kRecordOn: flag = &recording_; value = true; break;
    case kRecordOff: flag = &recording_; break;
    case kPlayOn: flag = &playing_; value = true; break;
    case kPlayOff: flag = &playing_; break;
    case kSoundOn: flag = &sound_on_; value = true; break;
    case kSoundOff: flag = &sound_on_; break;
    default: return;
    }
    if (*flag == value) return;
    *flag = value;
    Refresh();
}

void CDlgPlayBackCtrlBar::Refresh() {
    CPngButton* on = GetButton(kVolumeOn);
    CPngButton* off = GetButton(kVolumeOff);
    // Sound and recording count only during playback. A kSoundOn that comes while playing_ is
    // false is therefore cleared again here, and a later kPlayOn starts with sound off until the
    // next kSoundOn.
    if (!playing_) {
        sound_on_ = recording_ = false;
    }
    for (CPngButton* b : {on, off}) {
        if (b != nullptr) b->EnableWindow(playing_ ? TRUE : FALSE);
    }
    if (on != nullptr) on->ShowWindow(sound_on_ ? SW_SHOW : SW_HIDE);
    if (off != nullptr) off->ShowWindow(sound_on_ ? SW_HIDE : SW_SHOW);
    // A hidden popup is left alone because ToggleVolume hands it the current sound flag just
    // before showing it.
    if (volume_ != nullptr && volume_->IsPopupShown()) volume_->SetSoundOn(sound_on_);
}

void CDlgPlayBackCtrlBar::ToggleVolume() {
    if (volume_ == nullptr) return;
    if (volume_->IsPopupShown()) {
        volume_->ShowPopup(false);
        return;
    }
    CRect r;
    // Both volume buttons share one place, so the rectangle of kVolumeOn serves even while that
    // button is hidden. With its top at 700 the popup's top goes to 580.
    if (CPngButton* b = GetButton(kVolumeOn)) b->GetWindowRect(&r);
    CRect popup;
    volume_->GetWindowRect(&popup);
    volume_->MoveWindow(r.left, r.top - kPopupRaise, popup.Width(), popup.Height());
    volume_->SetSoundOn(sound_on_);
    volume_->ShowPopup(true);
}

BOOL CDlgPlayBackCtrlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    CDlgPlaybackView* grid = g_pDlgPlaybackView;
    switch (id) {
    case kLayout1:
    case kLayout2:
    case kLayout3:
    case kLayout4:
        // The layout ids are consecutive, so kLayout3 gives 2003 - 2001 + 1 = 3. Layout counts on
        // the same run of ids.
        if (grid != nullptr) grid->SetLayout(static_cast<int>(id - kLayout1) + 1);
        return TRUE;
    case kStopAll:
        if (grid != nullptr) grid->StopAll();
        return TRUE;
    case kFullScreen:
        if (grid != nullptr) grid->SetFullScreen(true);
        return TRUE;
    case kVolumeOn:
    case kVolumeOff:
        ToggleVolume();
        return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

LRESULT CDlgPlayBackCtrlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CDlgVolumeCtrl::kSoundButtonMessage) {
        // Asks the grid for the opposite of the current sound state. sound_on_ is not flipped
        // here; it changes when the new state is reported back.
        if (g_pDlgPlaybackView != nullptr) g_pDlgPlaybackView->SetSelectedAudio(!sound_on_);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgPlayBackCtrlBar::Layout() {
    CRect c;
    GetClientRect(&c);
    const rewa::CtrlBarPlaces p = rewa::CtrlBarLayout(c);
    auto place = [this](UINT id, CPoint at) {
        if (CPngButton* b = GetButton(id)) b->MoveWindow(at.x, at.y, kButtonSide, kButtonSide);
    };
    for (int i = 0; i < 4; ++i) place(kLayout1 + i, p.layouts[i]);
    place(kStopAll, p.stopAll);
    place(kFullScreen, p.fullScreen);
    place(kVolumeOn, p.volume);
    place(kVolumeOff, p.volume);
}

void CDlgPlayBackCtrlBar::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // A size message that comes before the buttons exist does no harm, since the place helper
    // skips buttons that GetButton does not find.
    Layout();
}

void CDlgPlayBackCtrlBar::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    CPngPainter(skin_).Draw(&dc, kBackgroundImage, c.left, c.top, c.right, c.bottom, TRUE);
}

// OnPaint draws the background image over the whole client area, so erasing first would only add
// flicker.
BOOL CDlgPlayBackCtrlBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgPlayBackCtrlBar::OnDestroy() {
    CDialog::OnDestroy();
    if (volume_ != nullptr) volume_->DestroyWindow();
    volume_.reset();
}
