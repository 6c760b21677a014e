/*
 * Runs the live view's control bar: a click arrives as a command and goes to the grid, the
 * selected pane, the cycle control or the device panel. Results come back as events or as a full
 * set of flags, and one refresh routine turns the flags into shown, hidden and enabled buttons.
 * The flags are thus a copy of state held elsewhere, and parts of it are read again from the grid
 * at each refresh. Pop-ups are created with the bar, may be missing, and are destroyed with it.
 */
#include "plugins/Lumet/Bars/DlgLiveVideoCtrlBar.h"

#include <mutex>
#include <string>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Image.h"
#include "UiKit/DlgVolumeCtrl.h"
#include "plugins/Lumet/Bars/DlgInfoShow.h"
#include "plugins/Lumet/Bars/DlgViewSwitch.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/CameraLiveState.h"
#include "plugins/Lumet/Panel/DlgDeviceGroup.h"

namespace {

constexpr DWORD kBarButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW | BS_MULTILINE;

void RegisterCtrlBarTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterDialogTemplate(CDlgLiveVideoCtrlBar::kTemplateId,
                               DialogTemplate{WS_CHILD, 0, 290, 43});
    });
}

// Sets a flag; true when it changed.
bool ChangeFlag(bool& flag, bool value) {
    if (flag == value) return false;
    flag = value;
    return true;
}

}  // namespace

CDlgLiveVideoCtrlBar::CDlgLiveVideoCtrlBar() : CDialog(kTemplateId) { RegisterCtrlBarTemplate(); }

// Defined here because the owned pop-ups need their complete types when they are deleted.
CDlgLiveVideoCtrlBar::~CDlgLiveVideoCtrlBar() = default;

BOOL CDlgLiveVideoCtrlBar::Create(CWnd* parent) { return CDialog::Create(kTemplateId, parent); }

BOOL CDlgLiveVideoCtrlBar::OnInitDialog() {
    CDialog::OnInitDialog();
    // Buttons and pop-ups come before the flags are read, because reading them ends in a refresh
    // that works on both.
    CreateButtons();
    CreatePopups();
    ReadFlagsFromGrid();
    LayoutControls();
    return TRUE;
}

void CDlgLiveVideoCtrlBar::CreateButtons() {
    // Button i always belongs to row i of kCtrlBarButtons. Button() and LayoutControls() rely on
    // this shared index, so the two arrays must keep the same order and length.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const lumet::CtrlBarButton& row = lumet::kCtrlBarButtons[i];
        const int size =
            row.id == lumet::kCtrlBarSettingsId ? lumet::kCtrlBarSettingsSize : lumet::kCtrlBarButtonSize;
        CPngButton& button = m_buttons[i];
        button.Create("", kBarButtonStyle, CRect(0, 0, size, size), this, row.id);
        button.LoadImageFromResource(m_hSkin, row.image);
        button.SetToolTipText(row.tip, FALSE);
        button.ShowWindow(row.shown ? SW_SHOW : SW_HIDE);
        button.EnableWindow(row.enabled);
    }
}

// A pop-up is kept only if its window was created, so a null pointer later means that it is not
// available. One that already exists is not made again.
void CDlgLiveVideoCtrlBar::CreatePopups() {
    if (m_pViewSwitch == nullptr) {
        auto picker = std::make_unique<CDlgViewSwitch>();
        picker->SetSkinModule(m_hSkin);
        picker->SetVideoView(m_pGrid);
        if (picker->Create(this)) {
            picker->ShowWindow(SW_HIDE);
            m_pViewSwitch = std::move(picker);
        }
    }
    if (m_pVolumeCtrl == nullptr) {
        auto volume = std::make_unique<CDlgVolumeCtrl>(this);
        if (volume->CreatePopup(this)) {
            volume->ShowWindow(SW_HIDE);
            m_pVolumeCtrl = std::move(volume);
        }
    }
    // The factory is optional and may itself return null; cycling then starts without settings.
    if (m_pCycleSettings == nullptr && m_cycleSettingsFactory)
        m_pCycleSettings = m_cycleSettingsFactory(this, m_hSkin);
    if (m_pInfoShow == nullptr) {
        auto gauges = std::make_unique<CDlgInfoShow>();
        gauges->SetSkinModule(m_hSkin);
        if (gauges->Create(this)) {
            gauges->ShowWindow(SW_SHOW);
            m_pInfoShow = std::move(gauges);
        }
    }
}

bool CDlgLiveVideoCtrlBar::GridHasWindow() const {
    return m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != 0;
}

// Null when there is no grid window or the grid returns no pane, so callers test the result before
// use.
CLiveVideoWnd* CDlgLiveVideoCtrlBar::SelectedPane() const {
    return GridHasWindow() ? m_pGrid->GetVideoWnd(m_pGrid->GetSelected()) : nullptr;
}

bool CDlgLiveVideoCtrlBar::IsCycleRunning() {
    return m_pCycle != nullptr && m_pCycle->IsSelectedPaneCycling();
}

void CDlgLiveVideoCtrlBar::ReadFlagsFromGrid() {
    if (!GridHasWindow()) return;
    // The first flags come from pane 1, not from the selected pane, while "any open" covers the
    // whole grid. Without pane 1 the playing, recording and sound flags stay as they were.
    if (CLiveVideoWnd* first = m_pGrid->GetVideoWnd(1)) {
        m_bPlaying = first->IsVideoRunning();
        m_bRecording = first->IsRecording();
        m_bSoundOn = first->IsSoundOn();
        m_bCycling = IsCycleRunning();
    }
    m_bAnyOpen = m_pGrid->IsAnyVideoOpen();
    UpdateButtons(kEventNone);
}

// Gives null for an unknown id and for a button without a window, so a refresh before creation
// changes nothing.
CPngButton* CDlgLiveVideoCtrlBar::Button(UINT id) {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (lumet::kCtrlBarButtons[i].id == id && m_buttons[i].GetSafeHwnd() != 0)
            return &m_buttons[i];
    return nullptr;
}

// Stores only; the caller must follow with UpdateButtons. That refresh reads cycling anew and
// clears recording and sound when nothing plays, so those values may not stay as passed.
void CDlgLiveVideoCtrlBar::SetFlags(bool anyOpen, bool playing, bool recording, bool soundOn,
                                    bool cycling) {
    m_bAnyOpen = anyOpen;
    m_bPlaying = playing;
    m_bRecording = recording;
    m_bSoundOn = soundOn;
    m_bCycling = cycling;
}

void CDlgLiveVideoCtrlBar::SetState(int event) {
    // Events that name no flag, such as kTalkOn, keep this true and still refresh. A repeated
    // event does not: a second kRecordOn finds the flag already set and leaves the buttons alone.
    bool refresh = true;
    switch (event) {
        case lumet::CameraEvent::kRecordOn: refresh = ChangeFlag(m_bRecording, true); break;
        case lumet::CameraEvent::kRecordOff: refresh = ChangeFlag(m_bRecording, false); break;
        case lumet::CameraEvent::kOpened: refresh = ChangeFlag(m_bAnyOpen, true); break;
        case lumet::CameraEvent::kRunning:
            m_bAnyOpen = true;
            refresh = ChangeFlag(m_bPlaying, true);
            break;
        case lumet::CameraEvent::kClosed:
            m_bPlaying = false;
            // One closed pane does not mean that all are closed, so the grid is asked. This event
            // refreshes in every case.
            m_bAnyOpen = GridHasWindow() && m_pGrid->IsAnyVideoOpen();
            break;
        case lumet::CameraEvent::kSoundOn: refresh = ChangeFlag(m_bSoundOn, true); break;
        case lumet::CameraEvent::kSoundOff: refresh = ChangeFlag(m_bSoundOn, false); break;
        default: break;
    }
    if (refresh) UpdateButtons(event);
}

// The hidden button's tip goes with it: it named the action before the click.
void CDlgLiveVideoCtrlBar::ShowOne(UINT shown, UINT hidden) {
    if (CPngButton* b = Button(shown)) b->ShowWindow(SW_SHOW);
    if (CPngButton* b = Button(hidden)) {
        b->ShowWindow(SW_HIDE);
        if (CustomToolTipPlain* tip = b->GetToolTip()) tip->HideTip();
    }
}

void CDlgLiveVideoCtrlBar::RepaintUnder(UINT id) {
    CPngButton* button = Button(id);
    if (button == nullptr) return;
    CRect r;
    button->GetWindowRect(&r);
    // The button's rectangle is in screen coordinates and has to be turned into the bar's before
    // it can be invalidated.
    ScreenToClient(&r);
    InvalidateRect(&r, FALSE);
}

// Brings the buttons in line with the flags and the grid. The event matters only to the talk
// button's tip; the rest depends on state alone, so the call can be repeated freely.
void CDlgLiveVideoCtrlBar::UpdateButtons(int event) {
    auto enable = [this](UINT id, bool on) {
        if (CPngButton* b = Button(id)) b->EnableWindow(on);
    };
    if (m_bPlaying) {
        enable(2004, true);
        enable(2005, true);
        // 2010 is the face for sound on and 2011 the one for sound off.
        const UINT volume = m_bSoundOn ? 2010 : 2011;
        enable(volume, true);
        ShowOne(volume, m_bSoundOn ? 2011 : 2010);
        RepaintUnder(volume);
    } else {
        // Without a playing video there can be no recording or sound. Clearing both here, before
        // they are used below, also brings back the start-record button (2005), now disabled.
        m_bRecording = false;
        m_bSoundOn = false;
        for (UINT id : {2004u, 2005u, 2010u, 2011u}) enable(id, false);
        ShowOne(2011, 2010);
        RepaintUnder(2011);
    }
    // An open volume pop-up has to follow the flag; a closed one gets it when it is opened.
    if (m_pVolumeCtrl != nullptr && m_pVolumeCtrl->IsPopupShown())
        m_pVolumeCtrl->SetSoundOn(m_bSoundOn);
    // Play and stop go by the grid's own answer, not by m_bAnyOpen.
    if (GridHasWindow() && m_pGrid->IsAnyVideoOpen())
        ShowOne(2003, 2002);
    else
        ShowOne(2002, 2003);
    // Asked anew each time, so the paging buttons and the interval box always match the selected
    // pane's real cycling state.
    m_bCycling = IsCycleRunning();
    ShowOne(m_bCycling ? 2012 : 2008, m_bCycling ? 2008 : 2012);
    enable(2006, m_bCycling);
    enable(2007, m_bCycling);
    // The interval can be changed only while no cycle runs.
    if (m_pCycleSettings != nullptr) m_pCycleSettings->EnableInterval(!m_bCycling);
    ShowOne(m_bRecording ? 2014 : 2005, m_bRecording ? 2005 : 2014);
    UpdateTalkButtons(event);
}

void CDlgLiveVideoCtrlBar::UpdateTalkButtons(int event) {
    std::string camera;
    const bool talking = GridHasWindow() && m_pGrid->GetTalkbackCameraName(camera);
    // For a camera named "Gate" the tip becomes "Gate正在语音通话中,点击可停止". It is set only on kTalkOn, so
    // other refreshes leave the stop button's tip as it was.
    const std::string text = talking ? camera + "正在语音通话中,点击可停止" : "语音对讲";
    CPngButton* start = Button(2015);
    CPngButton* stop = Button(2016);
    if (event == lumet::CameraEvent::kTalkOn && stop != nullptr) stop->SetToolTipText(text.c_str(), FALSE);
    if (start != nullptr) {
        start->ShowWindow(talking ? SW_HIDE : SW_SHOW);
        // A talk can start only while a video plays.
        start->EnableWindow(m_bPlaying || talking);
    }
    if (stop != nullptr) stop->ShowWindow(talking ? SW_SHOW : SW_HIDE);
}

// UpdateButtons leaves this pair alone, so this has to be called whenever full screen begins or
// ends.
void CDlgLiveVideoCtrlBar::UpdateFullScreenButtons() {
    const bool full = GridHasWindow() && m_pGrid->IsFullScreen();
    ShowOne(full ? 2013 : 2000, full ? 2000 : 2013);
}

void CDlgLiveVideoCtrlBar::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayoutControls();
}

void CDlgLiveVideoCtrlBar::LayoutControls() {
    CRect client;
    GetClientRect(&client);
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // A resize can arrive before the buttons exist.
        if (m_buttons[i].GetSafeHwnd() == 0) continue;
        const POINT at = lumet::CtrlBarButtonPos(lumet::kCtrlBarButtons[i].id, client);
        CRect r;
        // The size given at creation is kept and only the position changes, so the settings button
        // stays smaller than the others.
        m_buttons[i].GetClientRect(&r);
        m_buttons[i].MoveWindow(at.x, at.y, r.Width(), r.Height());
    }
    if (m_pInfoShow != nullptr && m_pInfoShow->GetSafeHwnd() != 0) {
        const RECT gauges = lumet::CtrlBarGaugesRect(client);
        m_pInfoShow->MoveWindow(&gauges);
        m_pInfoShow->Invalidate();
    }
    // The separators move with the client's width, so the whole bar is painted again.
    Invalidate(FALSE);
}

void CDlgLiveVideoCtrlBar::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    KvImage band;
    // The images are loaded at each paint. A missing band leaves the background undrawn but the
    // separators are still tried.
    if (band.LoadResource(m_hSkin, kBackgroundImage, "png")) dc.FillTiled(band, client);
    KvImage separator;
    if (!separator.LoadResource(m_hSkin, kSeparatorImage, "png")) return;
    for (int x : lumet::CtrlBarSeparators(client)) dc.DrawImage(separator, x, client.top + 3);
}

BOOL CDlgLiveVideoCtrlBar::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CDlgLiveVideoCtrlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case 2000: OnFullScreen(); return TRUE;
        case 2013: OnLeaveFullScreen(); return TRUE;
        case 2001: OnViewSwitch(); return TRUE;
        // Both faces of a pair lead to the same handler where it picks the action from the current
        // state. Cycling and talk have a separate handler for each face.
        case 2002: case 2003: OnPlayAll(); return TRUE;
        case 2004: OnSnapshot(); return TRUE;
        case 2005: case 2014: OnRecord(); return TRUE;
        case 2006: OnCyclePage(false); return TRUE;
        case 2007: OnCyclePage(true); return TRUE;
        case 2008: OnStartCycle(); return TRUE;
        case 2012: OnStopCycle(); return TRUE;
        case 2009: OnCycleSettings(); return TRUE;
        case 2010: case 2011: OnVolume(); return TRUE;
        case 2015: OnStartTalk(); return TRUE;
        case 2016: OnStopTalk(); return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

LRESULT CDlgLiveVideoCtrlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CDlgVolumeCtrl::kSoundButtonMessage) {
        OnSoundButton();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// Works in screen coordinates and keeps the pop-up's size: with a button top at 1000 and `above`
// 160 the pop-up's top is 840. Without the button the pop-up stays where it was.
void CDlgLiveVideoCtrlBar::PlaceAbove(CWnd& popup, UINT id, int dx, int above) {
    CPngButton* button = Button(id);
    if (button == nullptr) return;
    CRect r;
    button->GetWindowRect(&r);
    popup.SetWindowPos(0, r.left + dx, r.top - above, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CDlgLiveVideoCtrlBar::OnFullScreen() {
    if (GridHasWindow() && !m_pGrid->IsFullScreen()) m_pGrid->SetFullScreen(true);
}

void CDlgLiveVideoCtrlBar::OnLeaveFullScreen() {
    if (GridHasWindow() && m_pGrid->IsFullScreen()) m_pGrid->SetFullScreen(false);
}

void CDlgLiveVideoCtrlBar::OnViewSwitch() {
    if (m_pViewSwitch == nullptr || m_pViewSwitch->GetSafeHwnd() == 0) return;
    // Anchored to the full-screen button (2000), which keeps its place even while hidden. A picker
    // already on screen is not moved.
    if (!m_pViewSwitch->IsWindowVisible()) PlaceAbove(*m_pViewSwitch, 2000, 20, 160);
    // The layout buttons are updated before the window is shown, so it does not appear with an old
    // choice.
    m_pViewSwitch->UpdateLayoutButtons();
    m_pViewSwitch->ShowWindow(SW_SHOW);
    m_pViewSwitch->SetShown(true);
}

void CDlgLiveVideoCtrlBar::OnPlayAll() {
    if (!GridHasWindow()) return;
    // A single open video is enough to make this a "close all"; only with none open does the
    // device panel play its selected group.
    if (m_pGrid->IsAnyVideoOpen())
        m_pGrid->CloseAllVideo();
    else if (m_pDevicePanel != nullptr && m_pDevicePanel->GetSafeHwnd() != 0)
        m_pDevicePanel->PlaySelectedGroup();
    UpdateButtons(kEventNone);
}

void CDlgLiveVideoCtrlBar::OnSnapshot() {
    if (CLiveVideoWnd* pane = SelectedPane()) pane->Snapshot();
}

// The flags follow when the grid reports the result.
void CDlgLiveVideoCtrlBar::OnRecord() {
    CLiveVideoWnd* pane = SelectedPane();
    if (pane == nullptr) return;
    // The choice goes by the bar's flag, not by the pane, so the flag has to describe the selected
    // pane.
    if (m_bRecording)
        pane->StopRecord();
    else
        pane->StartRecord();
}

void CDlgLiveVideoCtrlBar::OnCyclePage(bool forward) {
    // Paging is passed on only while the selected pane cycles, even if the command arrives without
    // an enabled button.
    if (m_pCycle != nullptr && m_pCycle->IsSelectedPaneCycling()) m_pCycle->CyclePage(forward);
}

void CDlgLiveVideoCtrlBar::OnStartCycle() {
    // Without a settings pop-up, mode 0 and interval 0 are passed on.
    const int mode = m_pCycleSettings != nullptr ? m_pCycleSettings->Mode() : 0;
    const int interval = m_pCycleSettings != nullptr ? m_pCycleSettings->Interval() : 0;
    if (m_pCycle != nullptr) m_pCycle->StartCycle(mode, interval);
    // The refresh asks whether a cycle really runs, so after a start that did not take effect the
    // start button stays.
    UpdateButtons(kEventNone);
}

void CDlgLiveVideoCtrlBar::OnStopCycle() {
    if (m_pCycle != nullptr && m_pCycle->IsSelectedPaneCycling()) m_pCycle->StopCycle();
    UpdateButtons(kEventNone);
}

void CDlgLiveVideoCtrlBar::OnCycleSettings() {
    if (m_pCycleSettings == nullptr) return;
    CWnd* popup = m_pCycleSettings->Window();
    if (popup == nullptr || popup->GetSafeHwnd() == 0) return;
    // A second click closes the pop-up.
    if (m_pCycleSettings->IsShown()) {
        m_pCycleSettings->Show(false);
        return;
    }
    // Placed anew at each opening, because the bar may have moved in the meantime, for example
    // into the full-screen host.
    PlaceAbove(*popup, lumet::kCtrlBarSettingsId, 0, 160);
    m_pCycleSettings->Show(true);
}

void CDlgLiveVideoCtrlBar::OnVolume() {
    if (m_pVolumeCtrl == nullptr || m_pVolumeCtrl->GetSafeHwnd() == 0) return;
    if (m_pVolumeCtrl->IsPopupShown()) {
        m_pVolumeCtrl->ShowPopup(false);
        return;
    }
    // 2010 serves as anchor even when 2011 is the visible face, since both sit at the same offset.
    PlaceAbove(*m_pVolumeCtrl, 2010, 0, 120);
    // The sound state is set before showing, because UpdateButtons passes it on only while the
    // pop-up is open.
    m_pVolumeCtrl->SetSoundOn(m_bSoundOn);
    m_pVolumeCtrl->ShowPopup(true);
}

void CDlgLiveVideoCtrlBar::OnSoundButton() {
    CLiveVideoWnd* pane = SelectedPane();
    if (pane == nullptr) return;
    // The flag is not changed here; it follows when SetState or SetFlags brings the result.
    if (m_bSoundOn)
        pane->CloseSound();
    else
        pane->OpenSound();
}

void CDlgLiveVideoCtrlBar::OnStartTalk() {
    if (CLiveVideoWnd* pane = SelectedPane()) pane->StartTalk();
}

void CDlgLiveVideoCtrlBar::OnStopTalk() {
    // Goes to the grid and not to the selected pane, because the selection may have moved since
    // the talk began.
    if (GridHasWindow()) m_pGrid->StopTalkback();
}

void CDlgLiveVideoCtrlBar::OnDestroy() {
    CDialog::OnDestroy();
    // Each pop-up's window is destroyed before its object is released. The pointers end up null,
    // so CreatePopups can make new ones if the bar is created again.
    if (m_pViewSwitch != nullptr) m_pViewSwitch->DestroyWindow();
    m_pViewSwitch.reset();
    if (m_pVolumeCtrl != nullptr) m_pVolumeCtrl->DestroyWindow();
    m_pVolumeCtrl.reset();
    if (m_pCycleSettings != nullptr && m_pCycleSettings->Window() != nullptr)
        m_pCycleSettings->Window()->DestroyWindow();
    m_pCycleSettings.reset();
    if (m_pInfoShow != nullptr) m_pInfoShow->DestroyWindow();
    m_pInfoShow.reset();
}
