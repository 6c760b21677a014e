/*
 * Shows a popup whose slider reads and sets the speakers' volume through a mixer device. Creation
 * opens the mixer and looks up the volume control; from then on the slider's moved message writes
 * a volume, and SetSoundOn reads the current one back. The sound buttons change nothing here but
 * send a message to the owner, which answers through SetSoundOn. With no mixer or no control
 * found, the popup still works as a window and the volume calls return false.
 */
#include "UiKit/DlgVolumeCtrl.h"

#include <QEvent>
#include <algorithm>
#include <mutex>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "UiKit/KitSkinModule.h"
#include "UiKit/SkinXml.h"

namespace kvdlgvolumectrl {

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW;
constexpr DWORD kSliderStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;

void RegisterTemplate() {
    static std::once_flag once;
    // Dialogs of this class share one template id, so the registration runs once per process,
    // however many are constructed.
    std::call_once(once, [] {
        DialogTemplate t;
        t.style = WS_POPUP | WS_SYSMENU;
        t.cx = 18;
        t.cy = 72;
        RegisterDialogTemplate(CDlgVolumeCtrl::kTemplateId, t);
    });
}

}  // namespace kvdlgvolumectrl

CDlgVolumeCtrl::CDlgVolumeCtrl(CWnd* owner) : CDialog(kTemplateId, owner), owner_(owner) {
    kvdlgvolumectrl::RegisterTemplate();
}

CDlgVolumeCtrl::~CDlgVolumeCtrl() {
    // Covers a mixer still open at destruction; OnDestroy sets the pointer to null after closing,
    // so it is not closed twice.
    if (mixer_ != nullptr) mixer_->Close();
}

BOOL CDlgVolumeCtrl::CreatePopup(CWnd* owner) {
    // skin_ must be set before Create, because OnInitDialog runs inside it and loads the images
    // from that module.
    skin_ = GetKitSkinModule();
    owner_ = owner;
    return Create(kTemplateId, owner);
}

void CDlgVolumeCtrl::ShowPopup(bool show) {
    if (show == shown_) return;
    ShowWindow(show ? SW_SHOWNORMAL : SW_HIDE);
    shown_ = show;
}

// Switches the display only: one of the two buttons is visible, and the slider is disabled while
// sound is off. A drag in progress is cancelled so that it does not outlive the disabling.
void CDlgVolumeCtrl::SetSoundOn(bool on) {
    sound_on_.ShowWindow(on ? SW_SHOW : SW_HIDE);
    sound_off_.ShowWindow(on ? SW_HIDE : SW_SHOW);
    slider_.Enable(on);
    if (!on) slider_.CancelDrag();
    slider_.Invalidate(TRUE);
    ReadVolumeIntoSlider();
}

BOOL CDlgVolumeCtrl::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle style;
    if (SkinXml::GetInstance()->GetWindowStyle("Function", "FuncBaseLib", "VolumeCtrl", style)) {
        bk_colour_ = style.bkColor.ToColorRef();
    }
    using kvdlgvolumectrl::kButtonStyle;
    const CRect button(0, 0, kButtonWidth, kButtonHeight);
    sound_on_.Create("", kButtonStyle, button, this, kSoundOnButtonId);
    sound_on_.LoadImageFromResource(skin_, kSoundOnImage);
    sound_on_.ShowWindow(SW_HIDE);
    sound_off_.Create("", kButtonStyle, button, this, kSoundOffButtonId);
    sound_off_.LoadImageFromResource(skin_, kSoundOffImage);
    // The popup starts in the "off" look with the slider at 0; the first SetSoundOn brings the
    // real state and volume.
    sound_off_.ShowWindow(SW_SHOW);
    slider_.SetResourceModule(skin_);
    slider_.Create("", kvdlgvolumectrl::kSliderStyle, CRect(0, 0, kSliderWidth, kSliderHeight),
                   this, kSliderId);
    slider_.LoadChannelBitmap();
    slider_.LoadThumbBitmaps();
    slider_.SetVertical(true);
    slider_.DrawFocusRect(false);
    slider_.ShowWindow(SW_SHOW);
    LayoutControls();
    if (OpenMixer()) FindVolumeControl();
    slider_.SetRange(0, 100);
    slider_.SetPos(0);
    return TRUE;
}

void CDlgVolumeCtrl::LayoutControls() {
    // The slider is created after both buttons, so its handle also tells that they exist. Sizes
    // that arrive earlier are ignored, and OnInitDialog does the layout itself.
    if (slider_.GetSafeHwnd() == 0) return;
    CRect c;
    GetClientRect(&c);
    CRect s;
    slider_.GetClientRect(&s);
    slider_.MoveWindow((c.Width() - kSliderWidth) / 2, 5, s.Width(), s.Height());
    // Both buttons get the same rectangle, as SetSoundOn shows one and hides the other.
    sound_on_.MoveWindow((c.Width() - kButtonWidth) / 2, c.bottom - 25, kButtonWidth,
                         kButtonHeight);
    sound_off_.MoveWindow((c.Width() - kButtonWidth) / 2, c.bottom - 25, kButtonWidth,
                          kButtonHeight);
}

void CDlgVolumeCtrl::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayoutControls();
}

void CDlgVolumeCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, bk_colour_);
}

// OnPaint fills the whole client area, so erasing first would just add flicker.
BOOL CDlgVolumeCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgVolumeCtrl::OnDestroy() {
    if (mixer_ != nullptr) mixer_->Close();
    mixer_ = nullptr;
    CDialog::OnDestroy();
}

BOOL CDlgVolumeCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == kSoundOnButtonId || id == kSoundOffButtonId) {
        if (owner_ != nullptr) owner_->SendMessage(kSoundButtonMessage, 0, 0);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CDlgVolumeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CBitmapSlider::kMovedMessage) {
        OnSliderMoved();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

bool CDlgVolumeCtrl::event(QEvent* e) {
    const bool handled = CDialog::event(e);
    if (e->type() == QEvent::WindowDeactivate) OnDeactivate();
    return handled;
}

void CDlgVolumeCtrl::OnDeactivate() {
    POINT cursor{};
    if (!GetCursorPos(&cursor)) return;
    ScreenToClient(&cursor);
    CRect c;
    GetClientRect(&c);
    if (c.PtInRect(cursor) || !shown_) return;
    ShowWindow(SW_HIDE);
    // Kept in step with the window; otherwise the next ShowPopup(true) would see no change and
    // return early.
    shown_ = false;
}

bool CDlgVolumeCtrl::OpenMixer() {
    IVolumeMixer* mixer = GetVolumeMixer();
    control_ = IVolumeMixer::VolumeControl();
    mixer_ = nullptr;
    // Without a device nothing is opened and the later mixer calls fail.
    if (mixer->GetDeviceCount() <= 0) return true;
    if (!mixer->Open(0)) return false;
    // Stored after a successful Open, so a non-null mixer_ means there is something to close.
    mixer_ = mixer;
    return true;
}

bool CDlgVolumeCtrl::FindVolumeControl() {
    control_ = IVolumeMixer::VolumeControl();
    if (mixer_ == nullptr) return false;
    // Searched into a local, so a failed search leaves control_ empty, which GetVolume and
    // SetVolume take as "no control".
    IVolumeMixer::VolumeControl found;
    if (!mixer_->FindSpeakersVolume(&found)) return false;
    control_ = found;
    return true;
}

bool CDlgVolumeCtrl::GetVolume(unsigned long* value) {
    if (mixer_ == nullptr || control_.lineName.empty() || control_.controlName.empty()) {
        return false;
    }
    return mixer_->GetValue(control_.controlId, value);
}

bool CDlgVolumeCtrl::SetVolume(unsigned long value) {
    if (mixer_ == nullptr || control_.lineName.empty() || control_.controlName.empty()) {
        return false;
    }
    return mixer_->SetValue(control_.controlId, value);
}

void CDlgVolumeCtrl::ReadVolumeIntoSlider() {
    unsigned long volume = 0;
    if (!GetVolume(&volume)) return;
    int position = 0;
    // Maps the control's range to 0 to 100: with minimum 100, maximum 300 and volume 150 the
    // position is 50 / 200 * 100 = 25. An empty range gives 0 and avoids dividing by zero. A
    // volume below the minimum counts as 0, since the unsigned subtraction would wrap.
    if (control_.maximum > control_.minimum) {
        // Measured from the control's minimum, so that a range not starting at 0 maps right.
        const double above = volume > control_.minimum ? double(volume - control_.minimum) : 0.0;
        position = static_cast<int>(above / double(control_.maximum - control_.minimum) * 100);
    }
    slider_.SetPos(std::max(0, std::min(position, 100)));
}

void CDlgVolumeCtrl::OnSliderMoved() {
    slider_.SetPos(slider_.GetPos());
    // The reverse mapping: position 25 in a range of 100 to 300 gives 100 + 200 * 25 / 100 = 150.
    // Working in double keeps the product from overflowing on a wide range.
    const double span = double(control_.maximum) - double(control_.minimum);
    const double value = double(control_.minimum) + span * slider_.GetPos() / 100;
    SetVolume(static_cast<unsigned long>(value));
}
