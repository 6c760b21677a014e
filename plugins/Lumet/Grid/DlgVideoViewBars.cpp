// The grid's part in the control bars: the floating host of full screen, the events and the
// selected pane's flags handed to the bar in use, and what the bar and the picker ask of it.
#include <cstdlib>

#include "Business/IBusiness.h"
#include "Business/Settings.h"
#include "plugins/Lumet/Bars/DlgLiveVideoCtrBarFloat.h"
#include "plugins/Lumet/Bars/DlgLiveVideoCtrlBar.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"

namespace {

// Keeps the control bar in use matched to the selected pane. m_bFullScreen picks the target on
// both routes: TellCtrlBar passes a single event on, while SyncBarsWithSelection works out the
// whole set of flags afresh. The floating host is created hidden, then shown or hidden by the
// mouse position until it is destroyed. The methods that use it accept its absence, so calls
// before creation or after destruction do nothing.
constexpr int kGridMaxPreviewUnread = 16;
// The band at the grid's bottom that calls the floating bar in full screen.
constexpr int kFloatBarBand = 5;
constexpr int kTalkingIdBuffer = 21;

}  // namespace

void CDlgVideoView::CreateFloatCtrlBar() {
    auto host = std::make_unique<CDlgLiveVideoCtrBarFloat>();
    // The host stays local until its window exists, so a failed creation leaves the member as it
    // was.
    if (!host->Create(this)) return;
    host->ShowWindow(SW_HIDE);
    m_pFloatCtrlBar = std::move(host);
}

void CDlgVideoView::DestroyFloatCtrlBar() {
    if (m_pFloatCtrlBar == nullptr) return;
    m_pFloatCtrlBar->DestroyWindow();
    m_pFloatCtrlBar.reset();
}

void CDlgVideoView::HideFloatControlBar() {
    // The shown flag makes repeated calls cheap: mouse moves outside the band hide the host once
    // and then return here.
    if (m_pFloatCtrlBar == nullptr || !m_pFloatCtrlBar->IsShown()) return;
    m_pFloatCtrlBar->ShowWindow(SW_HIDE);
    m_pFloatCtrlBar->SetShown(false);
    if (CDlgLiveVideoCtrlBar* bar = m_pFloatCtrlBar->Bar(); bar != nullptr && bar->GetSafeHwnd() != 0)
        bar->ShowWindow(SW_HIDE);
}

void CDlgVideoView::UpdateFloatControlBar(POINT screen) {
    if (!m_bFullScreen || m_pFloatCtrlBar == nullptr || m_pFloatCtrlBar->GetSafeHwnd() == 0) return;
    CRect band;
    GetClientRect(&band);
    // With a client height of 1080 the band covers rows 1075 to 1079, since PtInRect leaves out
    // the bottom edge.
    band.top = band.bottom - kFloatBarBand;
    POINT at = screen;
    ScreenToClient(&at);
    if (!band.PtInRect(at)) {
        HideFloatControlBar();
        return;
    }
    if (!m_pFloatCtrlBar->IsShown()) {
        // Shown without activation, so the focus stays where it was. The flag must follow the
        // window by hand because HideFloatControlBar relies on it.
        m_pFloatCtrlBar->ShowWindow(SW_SHOWNOACTIVATE);
        m_pFloatCtrlBar->SetShown(true);
    }
    CDlgLiveVideoCtrlBar* bar = m_pFloatCtrlBar->Bar();
    if (bar == nullptr || bar->GetSafeHwnd() == 0) return;
    bar->ShowWindow(SW_SHOW);
    bar->UpdateFullScreenButtons();
}

void CDlgVideoView::TellCtrlBar(int event) {
    CDlgLiveVideoCtrlBar* bar = m_pCtrlBar;
    // In full screen without a host the event is dropped, not passed to the docked bar.
    if (m_bFullScreen) bar = m_pFloatCtrlBar != nullptr ? m_pFloatCtrlBar->Bar() : nullptr;
    if (bar != nullptr && bar->GetSafeHwnd() != 0) bar->SetState(event);
}

void CDlgVideoView::SyncBarsWithSelection() {
    // Without a selected pane, playing, recording and sound are false, while anyOpen still looks
    // at the whole grid.
    CLiveVideoWnd* pane = GetVideoWnd(GetSelected());
    const bool playing = pane != nullptr && pane->IsVideoRunning();
    const bool recording = pane != nullptr && pane->IsRecording();
    const bool soundOn = pane != nullptr && pane->IsSoundOn();
    // The bar asks cycling itself on every refresh.
    const bool cycling = false;
    const bool anyOpen = IsAnyVideoOpen();
    if (m_bFullScreen) {
        if (m_pFloatCtrlBar != nullptr && m_pFloatCtrlBar->GetSafeHwnd() != 0)
            m_pFloatCtrlBar->SetStates(anyOpen, playing, recording, soundOn, cycling);
        return;
    }
    if (m_pCtrlBar == nullptr || m_pCtrlBar->GetSafeHwnd() == 0) return;
    m_pCtrlBar->SetFlags(anyOpen, playing, recording, soundOn, cycling);
    m_pCtrlBar->UpdateButtons(CDlgLiveVideoCtrlBar::kEventNone);
}

bool CDlgVideoView::GetTalkbackCameraName(std::string& name) const {
    if (m_pBusiness == nullptr) return false;
    char talking[kTalkingIdBuffer] = {};
    if (!m_pBusiness->IsStartTalkBack(talking, sizeof talking)) return false;
    KvDOMAIN::Camera camera;
    m_pBusiness->GetCamera(talking, camera);
    name = camera.Name;
    return true;
}

int CDlgVideoView::MaxPreviewCount() const {
    KvDOMAIN::Cavel setting;
    // A missing manager or a non-zero result gives the default of 16. A value that was read goes
    // through atoi, so "9" gives 9 and text without a leading number gives 0.
    if (m_pBusiness == nullptr || m_pBusiness->GetCavel(Setting::kMaxPreview, setting) != 0)
        return kGridMaxPreviewUnread;
    return std::atoi(setting.PrimaryValue);
}
