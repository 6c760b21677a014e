/*
 * Builds the PTZ panel from the control table and turns its buttons into camera commands. A held
 * button arrives as kHeldButtonMessage and a click through OnCommand; a movement or light command
 * passes CheckRight, goes to PTZControl and ends in Log. One movement at most is remembered, in
 * held_id_ and held_camera_, and StopHeldMovement ends it on release, camera change, disabling,
 * hiding or destruction. The four list windows below share one area, and current_tab_ says which
 * of them is refreshed when the camera or the tab changes. The business manager and the skin must
 * be set before Create, because the list windows receive both while the dialog is initialised.
 */
#include "plugins/Lumet/Ptz/DlgPtzCtrl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Business/IBusiness.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/PngPainter.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/Ptz/PTZPngButton.h"
#include "plugins/Lumet/Ptz/PresetCtrlWnd.h"
#include "plugins/Lumet/Ptz/PtzPanelTable.h"
#include "plugins/Lumet/Ptz/PtzShared.h"
#include "plugins/Lumet/Ptz/PtzTemplates.h"
#include "plugins/Lumet/Ptz/ScanCtrlWnd.h"
#include "plugins/Lumet/Ptz/TourCtrlWnd.h"
#include "plugins/Lumet/Ptz/TrackCtrlWnd.h"

namespace {

using lumet::ptz::ControlKind;
using lumet::ptz::PanelControl;
using lumet::ptz::kButtonStyle;

constexpr DWORD kSliderStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
constexpr int kCaptionOffset = 30;
constexpr int kCaptionWidth = 100;
// The speed row's band, behind the step buttons and the slider.
constexpr RECT kSpeedBandRect = {8, 140, 207, 171};


// The five automatic and 3D buttons and the two step buttons keep their state.
bool FollowsEnabling(UINT id) { return !(id >= 2001 && id <= 2005) && id != 2010 && id != 2011; }

// Gives null for an id outside the list, so its result may go to a "%s" only for the ids named
// here; the cases in OnCommand keep to them.
const char* UnsupportedText(UINT id) {
    switch (id) {
        case 2001: return "暂不支持扫描操作";
        case 2002: return "暂不支持镜头自动";
        case 2003: return "暂不支持光圈自动";
        case 2004: return "暂不支持焦距自动";
        case 2005: return "暂不支持3D定位";
        case 2007: return "暂不支持开启雨刷";
        case 2009: return "暂不支持关闭雨刷";
        default: return nullptr;
    }
}

}  // namespace

CDlgPtzCtrl::CDlgPtzCtrl(CWnd* parent) : CDlgBaseMode(lumet::kPtzPanelTemplate, parent) {
    lumet::RegisterPtzTemplates();
}

// Defined here and not in the header, where the four list window classes are only declared: their
// unique_ptr members need the complete types to delete them.
CDlgPtzCtrl::~CDlgPtzCtrl() = default;

BOOL CDlgPtzCtrl::Create(CWnd* parent) { return CDialog::Create(lumet::kPtzPanelTemplate, parent); }

BOOL CDlgPtzCtrl::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
    SetTitleOffset(kCaptionOffset);
    SetTitleWidth(kCaptionWidth);
    lumet::ptz::SetDialogCaption(*this, "PTZ");
    CreateControls();
    CreateSubWindows();
    // Index 0 selects the presets tab without loading it; the list is filled once a camera is set
    // or a tab is clicked. This and Layout work on the windows made above, so they come last.
    SwitchTab(0);
    Layout();
    return TRUE;
}

void CDlgPtzCtrl::CreateControls() {
    ButtonStyle caption;
    SkinXml::GetInstance()->GetBaseButtonStyle(caption);
    const HMODULE skin = GetSkinModule();
    // controls_ owns every window made here under its control id, and Control, Layout and
    // EnableControls find them again by the ids of the same table.
    for (const PanelControl& c : lumet::ptz::PanelControls()) {
        const CRect rect(c.x, c.y, c.x + c.cx, c.y + c.cy);
        if (c.kind == ControlKind::kSlider) {
            auto slider = std::make_unique<CBmpSliderCtrl>();
            slider->Create(kSliderStyle, rect, this, c.id);
            slider->EmptyChannel().LoadBitmap(skin, lumet::ptz::kSliderEmpty);
            slider->FilledChannel().LoadBitmap(skin, lumet::ptz::kSliderFilled);
            slider->ThumbStrip().LoadBitmap(skin, lumet::ptz::kSliderThumb);
            slider->SetRange(0, lumet::ptz::kSpeedMax);
            slider->SetPos(speed_);
            slider->ShowWindow(SW_SHOW);
            controls_[c.id] = std::move(slider);
            continue;
        }
        std::unique_ptr<CPngButton> button;
        if (c.kind == ControlKind::kHeld)
            button = std::make_unique<CPTZPngButton>();
        else
            button = std::make_unique<CPngButton>();
        button->Create("", kButtonStyle, rect, this, c.id);
        button->LoadImageFromResource(skin, c.image);
        if (c.kind == ControlKind::kTab) {
            button->SetTextFont(caption.fontFace.c_str(), caption.fontSize,
                                caption.textColor.ToColorRef());
            // The first tab has margins of 5 on both sides; the others keep their left margin and
            // get 12 on the right.
            const bool first = c.id == lumet::ptz::kFirstTabId;
            if (first) button->SetTextLeftMargin(5);
            button->SetTextRightMargin(first ? 5 : 12);
            button->SetButtonText(c.text);
        } else {
            button->SetToolTipText(c.text, TRUE);
        }
        // The cast holds because the same kind test created a CPTZPngButton above. Without the
        // target, presses and releases would not reach OnHeldButton.
        if (c.kind == ControlKind::kHeld)
            static_cast<CPTZPngButton*>(button.get())->SetTarget(GetSafeHwnd(), kHeldButtonMessage);
        button->EnableWindow(c.enabled);
        button->ShowWindow(SW_SHOW);
        controls_[c.id] = std::move(button);
    }
}

void CDlgPtzCtrl::CreateSubWindows() {
    presets_ = std::make_unique<PresetCtrlWnd>();
    tours_ = std::make_unique<TourCtrlWnd>();
    tracks_ = std::make_unique<TrackCtrlWnd>();
    scans_ = std::make_unique<ScanCtrlWnd>();
    const std::pair<CPtzListWnd*, UINT> windows[] = {
        {presets_.get(), kPresetsId}, {tours_.get(), kToursId},
        {tracks_.get(), kTracksId}, {scans_.get(), kScansId}};
    // Each window gets the skin and the business manager before its own Create, and starts empty
    // and hidden: Layout gives it its size and SwitchTab shows the current one.
    for (const auto& [window, id] : windows) {
        window->SetSkinModule(GetSkinModule());
        window->SetBusiness(business_);
        window->Create(CRect(0, 0, 0, 0), this, id);
        window->ShowWindow(SW_HIDE);
    }
    tip_ = std::make_unique<CDlgOperateTip>();
    // A tip that cannot be created is dropped, so tip_ is either usable or null, and CheckRight
    // then passes null on.
    if (!tip_->CreateTip(GetSkinModule(), this)) tip_.reset();
}

// Can run from OnSize before the controls or list windows exist, hence the handle tests;
// OnInitDialog calls it again when all are made.
void CDlgPtzCtrl::Layout() {
    for (const PanelControl& c : lumet::ptz::PanelControls()) {
        CWnd* control = Control(c.id);
        if (control == nullptr || control->GetSafeHwnd() == 0) continue;
        if (c.kind == ControlKind::kSlider) {
            // As high as its channel bitmap.
            const CSize channel =
                static_cast<CBmpSliderCtrl*>(control)->EmptyChannel().GetBitmapDimension();
            const int height = channel.cy > 0 ? static_cast<int>(channel.cy) : c.cy;
            control->MoveWindow(c.x, c.y, c.cx, height);
            continue;
        }
        // Buttons are only moved; they keep the size they were created with.
        control->SetWindowPos(0, c.x, c.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    CRect client;
    GetClientRect(&client);
    const int inset = lumet::ptz::kSubWindowInset;
    const CRect area(client.left + inset, client.top + lumet::ptz::kSubWindowTop,
                     client.right - inset, client.bottom - inset);
    // All four windows get the same rectangle, hidden ones too, so a tab change needs no new
    // layout.
    for (int tab = 1; tab <= 4; ++tab)
        if (CWnd* window = SubWindow(tab); window != nullptr && window->GetSafeHwnd() != 0)
            window->MoveWindow(&area);
}

void CDlgPtzCtrl::OnSize(UINT type, int cx, int cy) {
    CDlgBaseMode::OnSize(type, cx, cy);
    Layout();
}

void CDlgPtzCtrl::OnPaint() {
    CPaintDC dc(this);
    // OnEraseBkgnd paints nothing, so the whole background is drawn here, and the speed band after
    // it or it would be covered.
    DrawBackground(&dc);
    CPngPainter painter(GetSkinModule());
    const RECT& r = kSpeedBandRect;
    painter.Draw(&dc, lumet::ptz::kSpeedBand, r.left, r.top, r.right, r.bottom, TRUE);
}

// The stop goes out first, while the panel still knows the held button and camera; otherwise the
// camera would be left moving. The windows are destroyed before their objects are released, and
// after the resets SubWindow gives null, which the other methods test for.
void CDlgPtzCtrl::OnDestroy() {
    StopHeldMovement();
    CDlgBaseMode::OnDestroy();
    for (int tab = 1; tab <= 4; ++tab)
        if (CWnd* window = SubWindow(tab)) window->DestroyWindow();
    if (tip_ != nullptr) tip_->DestroyWindow();
    presets_.reset();
    tours_.reset();
    tracks_.reset();
    scans_.reset();
    tip_.reset();
}

CWnd* CDlgPtzCtrl::Control(UINT id) const {
    const auto it = controls_.find(id);
    return it != controls_.end() ? it->second.get() : nullptr;
}

CBmpSliderCtrl* CDlgPtzCtrl::Slider() const {
    return static_cast<CBmpSliderCtrl*>(Control(lumet::ptz::kSliderId));
}

// Tabs count from 1 here, as in current_tab_; 0, the value before the first SwitchTab, has no
// window.
CWnd* CDlgPtzCtrl::SubWindow(int tab) const {
    switch (tab) {
        case 1: return presets_.get();
        case 2: return tours_.get();
        case 3: return tracks_.get();
        case 4: return scans_.get();
        default: return nullptr;
    }
}

// ---- what the grid calls ----

void CDlgPtzCtrl::ChangeCamera(const char* cameraId) {
    // A movement of the old camera is stopped before the panel turns to another one.
    if (held_id_ != 0 && held_camera_ != cameraId) StopHeldMovement();
    // A button held on this same camera goes on moving it: choosing the camera again only reloads
    // the current list.
    lumet::ptz::CopyCameraId(camera_id_, cameraId);
    RefreshCurrentTab();
}

void CDlgPtzCtrl::SetCameraId(const char* cameraId) {
    if (cameraId == nullptr || std::strlen(cameraId) != lumet::ptz::kCameraIdChars) return;
    ChangeCamera(cameraId);
}

// Unlike SetCameraId this accepts a shorter id, even an empty one. The camera changes before the
// enabling, so a movement held on the old camera is stopped there first.
void CDlgPtzCtrl::SetCamera(const char* cameraId, bool enabled) {
    if (cameraId == nullptr || std::strlen(cameraId) > lumet::ptz::kCameraIdChars) return;
    ChangeCamera(cameraId);
    EnableControls(enabled);
}

void CDlgPtzCtrl::EnableControls(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // The stop is sent now and does not wait for a release from a button that is about to be
    // disabled.
    if (!enabled) StopHeldMovement();
    for (const PanelControl& c : lumet::ptz::PanelControls()) {
        CWnd* control = Control(c.id);
        if (control != nullptr && control->GetSafeHwnd() != 0 && FollowsEnabling(c.id))
            control->EnableWindow(enabled);
    }
    switch (current_tab_) {
        case 1: if (presets_) presets_->EnableControls(enabled); break;
        case 2: if (tours_) tours_->EnableControls(enabled); break;
        case 3: if (tracks_) tracks_->EnableControls(enabled); break;
        case 4: if (scans_) scans_->EnableControls(enabled); break;
        default: break;
    }
}

void CDlgPtzCtrl::SetShown(bool shown) {
    if (!shown) StopHeldMovement();
    shown_ = shown;
    ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

// Closing from the dialog itself does not pass through SetShown, so the stop and the flag are
// handled here as well.
void CDlgPtzCtrl::OnCancel() {
    StopHeldMovement();
    shown_ = false;
    CDlgBaseMode::OnCancel();
}

// ---- messages ----

LRESULT CDlgPtzCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kHeldButtonMessage) {
        // Only an lParam of 1 is a release; any other value counts as a press.
        OnHeldButton(static_cast<UINT>(wParam), lParam == 1);
        return 0;
    }
    return CDlgBaseMode::WindowProc(message, wParam, lParam);
}

BOOL CDlgPtzCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id >= lumet::ptz::kFirstTabId && id <= lumet::ptz::kLastTabId) {
        // The id's distance from the first tab is the index: kFirstTabId + 2 gives 2, the tracks
        // tab. Clicking the tab already shown reloads its list.
        SwitchTab(static_cast<int>(id - lumet::ptz::kFirstTabId));
        RefreshCurrentTab();
        return TRUE;
    }
    switch (id) {
        case 2001: case 2002: case 2003: case 2004: case 2005:
            // Nothing is sent to the camera for these ids: once the right is granted, only a debug
            // line is written.
            if (CheckRight()) business_->WriteDebugLog(KV_LOG_DEBUG, "%s", UnsupportedText(id));
            return TRUE;
        case 2007: case 2009:
            // These two skip the right check, so business_ is tested here.
            if (business_ != nullptr)
                business_->WriteDebugLog(KV_LOG_DEBUG, "%s", UnsupportedText(id));
            return TRUE;
        case 2006: OnLight(true); return TRUE;
        case 2008: OnLight(false); return TRUE;
        case 2010: StepSpeed(-lumet::ptz::kSpeedStep); return TRUE;
        case 2011: StepSpeed(lumet::ptz::kSpeedStep); return TRUE;
        default: return CDlgBaseMode::OnCommand(wParam, lParam);
    }
}

// The context is filled anew on each call, so the check always concerns the camera shown now.
bool CDlgPtzCtrl::CheckRight() {
    lumet::ptz::CheckContext context;
    context.business = business_;
    context.cameraId = camera_id_;
    context.tip = tip_.get();
    context.skin = GetSkinModule();
    context.parent = this;
    return lumet::ptz::CheckPtzRight(context);
}

void CDlgPtzCtrl::Log(const char* cameraId, const char* text, long result, const char* failure) {
    // A negative result is a failure and adds the debug line; the operator log below is written
    // either way, with the outcome. The filled text is passed as an argument to "%s", so a percent
    // sign in it is not read as a format.
    if (result < 0)
        business_->WriteDebugLog(KV_LOG_DEBUG, "%s", lumet::ptz::Fill(failure, cameraId, result).c_str());
    lumet::ptz::WritePtzLog(business_, cameraId, text, result >= 0);
}

void CDlgPtzCtrl::OnHeldButton(UINT id, bool released) {
    const lumet::ptz::HeldCommand* command = lumet::ptz::FindHeldCommand(id);
    if (command == nullptr) return;
    if (released) {
        // Mended: a started movement is stopped on release without a second check, so that a
        // right withdrawn or an emergency changed meanwhile cannot leave the camera moving.
        StopHeldMovement();
        return;
    }
    // A press that arrives while another movement is still recorded ends that one first, since
    // only one can be remembered.
    StopHeldMovement();
    if (!CheckRight()) return;
    // The speed is read once, at the press: moving the slider while the button is held changes the
    // next movement, not this one.
    speed_ = Slider() != nullptr ? Slider()->GetPos() : speed_;
    // Recorded before the command is sent and whatever its result, so even a start reported as
    // failed gets its stop on release.
    held_id_ = id;
    held_camera_ = camera_id_;
    const long result = business_->PTZControl(camera_id_, command->start, speed_);
    Log(camera_id_, command->startText, result, command->startFailure);
}

void CDlgPtzCtrl::StopHeldMovement() {
    // With nothing held this does nothing, so callers need not ask first: hiding the panel and
    // then destroying it sends one stop, not two.
    if (held_id_ == 0 || business_ == nullptr) {
        held_id_ = 0;
        return;
    }
    // Never null here: held_id_ is set only after FindHeldCommand has found the same id.
    const lumet::ptz::HeldCommand* command = lumet::ptz::FindHeldCommand(held_id_);
    // Goes to the camera on which the movement began, which need not be the one in camera_id_.
    const long result = business_->PTZControl(held_camera_.c_str(), lumet::ptz::kCmdStop, 0);
    Log(held_camera_.c_str(), command->stopText, result, command->stopFailure);
    held_id_ = 0;
    held_camera_.clear();
}

void CDlgPtzCtrl::OnLight(bool on) {
    if (!CheckRight()) return;
    const std::string camera = camera_id_;
    // light_on_ knows only what this panel has switched. A camera not in it counts as off, so
    // switching it off sends nothing, and neither does switching on a light already recorded as
    // on.
    if (IsLightOn(camera) == on) return;
    const long result = business_->PTZControl(camera_id_, lumet::ptz::kCmdLight, on ? 1 : 0);
    // The set changes only on success; after a failure the same button sends the command again.
    if (result >= 0) {
        if (on)
            light_on_.insert(camera);
        else
            light_on_.erase(camera);
    }
    Log(camera_id_, "<%s>摄像机灯光操作", result,
        on ? "<%s>摄像机的灯光打开失败:<%d>" : "<%s>摄像机的灯光关闭失败:<%d>");
}

void CDlgPtzCtrl::StepSpeed(int delta) {
    CBmpSliderCtrl* slider = Slider();
    if (slider == nullptr) return;
    // Only the slider moves, and a step past either end stops at 0 or kSpeedMax. speed_ takes the
    // new position at the next held press.
    slider->SetPos(std::clamp(slider->GetPos() + delta, 0, lumet::ptz::kSpeedMax));
    slider->Invalidate(FALSE);
}

// index counts from 0 and tabs from 1: index 1 shows the tours window, marks the button
// kFirstTabId + 1 and leaves current_tab_ at 2. The other three windows are hidden in the same
// pass.
void CDlgPtzCtrl::SwitchTab(int index) {
    for (int tab = 1; tab <= 4; ++tab) {
        CWnd* window = SubWindow(tab);
        if (window != nullptr && window->GetSafeHwnd() != 0)
            window->ShowWindow(tab == index + 1 ? SW_SHOW : SW_HIDE);
        if (auto* button = static_cast<CPngButton*>(Control(lumet::ptz::kFirstTabId + tab - 1))) {
            button->SetSelected(tab == index + 1);
            button->Invalidate(FALSE);
        }
    }
    current_tab_ = index + 1;
}

// Only the visible tab is loaded; the others catch up when clicked, as OnCommand refreshes after
// each switch. The camera id is handed over before the load, so that the list belongs to the new
// camera.
void CDlgPtzCtrl::RefreshCurrentTab() {
    switch (current_tab_) {
        case 1:
            if (presets_ && presets_->GetSafeHwnd() != 0) {
                presets_->SetCameraId(camera_id_);
                presets_->LoadPresets();
            }
            break;
        case 2:
            if (tours_ && tours_->GetSafeHwnd() != 0) {
                tours_->SetCameraId(camera_id_);
                tours_->LoadTourPoints();
            }
            break;
        case 3:
            if (tracks_ && tracks_->GetSafeHwnd() != 0) {
                tracks_->SetCameraId(camera_id_);
                tracks_->LoadTracks();
            }
            break;
        case 4:
            if (scans_ && scans_->GetSafeHwnd() != 0) {
                scans_->SetCameraId(camera_id_);
                scans_->LoadScans();
            }
            break;
        default: break;
    }
}
