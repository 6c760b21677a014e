/*
 * Builds the page's four parts, keeps them placed and passes events between them. The grid comes
 * first, then the device panel and the control bar, because each later part is handed raw pointers
 * to the earlier ones; teardown cuts those pointers before any window goes. Sizes flow from the
 * host through OnSize into Layout, while a splitter drag moves the parts directly and leaves a
 * ratio for the next Layout. Full screen starts in the grid, which calls the page, which tells the
 * host. A part whose window could not be made stays null, and most steps check for that.
 */
#include "plugins/Lumet/DlgLiveVideo.h"

#include "Business/IBusiness.h"
#include "Client/Alarm/AlarmPopupInfo.h"
#include "Client/Host/PlugInInterface.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/Bars/DlgLiveVideoCtrBarFloat.h"
#include "plugins/Lumet/Bars/DlgLiveVideoCtrlBar.h"
#include "plugins/Lumet/Cycle/DlgCycleConfig.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/LumetTemplates.h"
#include "plugins/Lumet/MainDialogLayout.h"
#include "plugins/Lumet/Panel/DlgDeviceGroup.h"

namespace {

// Moves the left edge of a child by dx, its other edges kept.
void MoveLeftEdge(CWnd* child, int dx) {
    CRect r;
    // GetWindowRect answers in screen coordinates, but MoveWindow on a child takes the parent's
    // client coordinates, so the rectangle is converted first.
    child->GetWindowRect(&r);
    child->GetParent()->ScreenToClient(&r);
    // The width gives up what the left edge gains, which keeps the right edge still: left 200 and
    // width 600 with dx 50 become 250 and 550, and the right edge stays at 800.
    child->MoveWindow(r.left + dx, r.top, r.Width() - dx, r.Height());
}

// The tip's text, the source first; built whole, so no name is cut.
std::string AlarmTipText(const AlarmPopupInfo& alarm) {
    const char* opening =
        alarm.isAutoPopup ? "报警自动弹图像  \n\t   报警源:" : "报警预览       \n\t    报警源:";
    return opening + alarm.alarmSource + " \n\t   报警类型:" + alarm.alarmTypeName + "！";
}

}  // namespace

CDlgLiveVideo::CDlgLiveVideo() : CPlugInPage(lumet::kLiveVideoTemplate) {
    lumet::RegisterLumetTemplates();
}

// Defined here because the header only forward-declares the owned types, and unique_ptr needs them
// complete to delete them. Members go in reverse order, so the bar and the panel are deleted
// before the grid they point to.
CDlgLiveVideo::~CDlgLiveVideo() = default;

BOOL CDlgLiveVideo::Create(CWnd* parent) {
    return CDialog::Create(lumet::kLiveVideoTemplate, parent);
}

BOOL CDlgLiveVideo::OnInitDialog() {
    CPlugInPage::OnInitDialog();
    if (m_pVideoView == nullptr) {
        auto grid = std::make_unique<CDlgVideoView>();
        grid->SetBusiness(m_pBusiness);
        grid->SetPage(this);
        // The member is set only when the window was made. On failure the local pointer deletes
        // the object, and the null member tells the later steps that there is no grid.
        if (grid->Create(this)) {
            grid->MoveWindow(0, 0, 0, 0);
            grid->ShowWindow(SW_SHOW);
            m_pVideoView = std::move(grid);
        }
    }
    if (m_pDeviceGroup == nullptr) {
        auto panel = std::make_unique<CDlgDeviceGroup>();
        panel->SetBusiness(m_pBusiness);
        panel->SetSkinModule(m_hSkin);
        // This is null when the grid failed; the panel is still made.
        panel->SetVideoView(m_pVideoView.get());
        if (panel->Create(this)) {
            panel->MoveWindow(0, 0, 0, 0);
            // The grid learns of the panel only once the panel has a window, so a failed panel
            // leaves no dangling pointer in the grid.
            if (m_pVideoView != nullptr) {
                m_pVideoView->SetCameraTree(panel.get());
                m_pVideoView->SetCycleGroups(panel.get());
            }
            m_pDeviceGroup = std::move(panel);
        }
    }
    if (m_pCtrlBar == nullptr) CreateCtrlBar();
    if (m_splitter.GetSafeHwnd() == 0 && m_splitter.Create(this, CRect(0, 0, 0, 1)))
        m_splitter.ShowWindow(SW_SHOW);
    // The real places come with the first size.
    return TRUE;
}

void CDlgLiveVideo::CreateCtrlBar() {
    auto bar = std::make_unique<CDlgLiveVideoCtrlBar>();
    // The page's own skin module wins; without one the bar takes the module that SkinXml holds.
    bar->SetSkinModule(m_hSkin != 0 ? m_hSkin : SkinXml::GetInstance()->GetSkinModule());
    bar->SetVideoView(m_pVideoView.get());
    bar->SetDevicePanel(m_pDeviceGroup.get());
    // The factory is read once, here, so one set after the page's window exists no longer reaches
    // the bar. Both branches need the same type, hence the explicit wrapping of MakeCycleConfig.
    bar->SetCycleSettingsFactory(m_cycleSettingsFactory ? m_cycleSettingsFactory
                                                        : lumet::CycleSettingsFactory(
                                                              lumet::MakeCycleConfig));
    bar->SetCycleControl(m_pVideoView.get());
    if (!bar->Create(this)) return;
    bar->MoveWindow(0, 0, 0, 0);
    bar->ShowWindow(SW_SHOW);
    // Linked before the move, while the local pointer still owns the bar; the object's address
    // does not change when the member takes it over.
    if (m_pVideoView != nullptr) m_pVideoView->SetCtrlBar(bar.get());
    m_pCtrlBar = std::move(bar);
}

bool CDlgLiveVideo::CtrlBarHasWindow() const {
    return m_pCtrlBar != nullptr && m_pCtrlBar->GetSafeHwnd() != 0;
}

void CDlgLiveVideo::MoveCtrlBar(bool full) {
    // Without a grid window there is no floating host, and entering full screen then merely hides
    // the bar.
    CDlgLiveVideoCtrBarFloat* host = GridHasWindow() ? m_pVideoView->FloatCtrlBar() : nullptr;
    if (full && host != nullptr) host->AttachBar(m_pCtrlBar.get());
    // On the way back the floating host is hidden first, then the bar returns to the page and is
    // shown, and its full-screen buttons are updated last.
    if (!full && GridHasWindow()) m_pVideoView->HideFloatControlBar();
    if (!CtrlBarHasWindow()) return;
    if (!full) m_pCtrlBar->SetParent(this);
    m_pCtrlBar->ShowWindow(full ? SW_HIDE : SW_SHOW);
    if (!full) m_pCtrlBar->UpdateFullScreenButtons();
}

bool CDlgLiveVideo::GridHasWindow() const {
    return m_pVideoView != nullptr && m_pVideoView->GetSafeHwnd() != 0;
}

void CDlgLiveVideo::OpenPage(int mode) {
    ShowWindow(SW_SHOW);
    if (m_pDeviceGroup != nullptr && m_pDeviceGroup->GetSafeHwnd() != 0)
        m_pDeviceGroup->InitDeviceTree();
    if (GridHasWindow()) m_pVideoView->OnPageOpened(mode);
}

void CDlgLiveVideo::ShowPage(bool show) {
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (show && m_pDeviceGroup != nullptr) m_pDeviceGroup->InitDeviceTree();
    if (!GridHasWindow()) return;
    m_pVideoView->ShowWindow(show ? SW_SHOW : SW_HIDE);
    // The layout is cut to the permitted number of panes before the grid handles the showing or
    // hiding.
    m_pVideoView->ApplyMaxPreview();
    m_pVideoView->OnPluginShown(show);
}

void CDlgLiveVideo::SetFullScreen(bool full) {
    // A repeated request ends here, so the bar is not moved twice and the host is not told again.
    if (full == m_bFullScreen) return;
    MoveCtrlBar(full);
    if (m_splitter.GetSafeHwnd() != 0) m_splitter.ShowWindow(full ? SW_HIDE : SW_SHOW);
    // Set before the message goes out: SendMessage returns only after the host has handled it, and
    // a resize in between runs Layout, which reads this flag.
    m_bFullScreen = full;
    // The host's answer resizes the page, and the size lays it out.
    if (CWnd* host = GetParent()) host->SendMessage(WM_PLUGIN_FULLSCREEN, full ? 1 : 0, 0);
}

void CDlgLiveVideo::HandleHostMessage(const MSG& msg) {
    if (!GridHasWindow()) return;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE && m_bFullScreen) {
        // Goes through the grid, not this page's SetFullScreen, because the grid keeps a flag of
        // its own and calls the page back; a direct call would leave the two flags apart.
        m_pVideoView->SetFullScreen(false);
    } else if (msg.message == WM_HOST_LINK_LOST) {
        m_pVideoView->OnLinkLost();
        RefreshCtrlBar();
        if (m_pBusiness != nullptr) m_pBusiness->ResetAllCameraEmergencyStatus();
    } else if (msg.message == WM_HOST_LINK_RESTORED) {
        m_pVideoView->OnLinkRestored();
        RefreshCtrlBar();
    } else if (msg.message == WM_MOVE) {
        m_pVideoView->RelayoutPaneBars();
    }
}

// A paused or resumed cycle shows on the bar's cycle buttons.
void CDlgLiveVideo::RefreshCtrlBar() {
    if (CtrlBarHasWindow()) m_pCtrlBar->UpdateButtons(CDlgLiveVideoCtrlBar::kEventNone);
}

void CDlgLiveVideo::ShowAlarm(const AlarmPopupInfo& alarm) {
    if (!GridHasWindow()) return;
    // Everything playing is closed first, then the alarm's cameras fill the panes from pane 1 on.
    m_pVideoView->CloseAllVideo();
    m_pVideoView->PlayAlarmCameras(alarm.cameraIds);
    if (CDlgCommonInfoTip* tip = CDlgCommonInfoTip::GetInstance(m_hSkin))
        tip->ShowTip(AlarmTipText(alarm));
}

void CDlgLiveVideo::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    Layout();
}

void CDlgLiveVideo::Layout() {
    CRect client;
    GetClientRect(&client);
    // The ratio is 0 until the splitter is first dragged.
    const lumet::MainDialogLayout layout =
        lumet::CalcMainDialogLayout(client, m_fPanelRatio, m_bFullScreen);
    if (GridHasWindow()) m_pVideoView->MoveWindow(&layout.grid);
    // A grid-only layout leaves the bar, the panel and the splitter where they were; the next full
    // layout places them again.
    if (!layout.gridOnly && CtrlBarHasWindow()) m_pCtrlBar->MoveWindow(&layout.ctrlBar);
    if (m_pDeviceGroup != nullptr)
        m_pDeviceGroup->ShowWindow(layout.gridOnly ? SW_HIDE : SW_SHOW);
    if (!layout.gridOnly && m_pDeviceGroup != nullptr) m_pDeviceGroup->MoveWindow(&layout.panel);
    if (!layout.gridOnly && m_splitter.GetSafeHwnd() != 0) {
        m_splitter.MoveWindow(&layout.splitter);
        // The drag limits depend on the page's size, so they are renewed with each layout.
        m_splitter.SetRange(layout.splitterLower, layout.splitterUpper);
    }
    Invalidate();
}

// The cursor over the panes is only relayed; the host decides what it means. A page docked
// back from its own window keeps its panes through the hide and show that the move makes.
LRESULT CDlgLiveVideo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PLUGIN_REDOCKED) {
        if (m_pVideoView != nullptr && m_pVideoView->GetSafeHwnd() != 0) m_pVideoView->SetRedocked();
        return 0;
    }
    if (message == WM_PANE_CURSOR) {
        if (CWnd* host = GetParent()) host->SendMessage(WM_PANE_CURSOR, wParam, 0);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgLiveVideo::OnSplitterMoved(int delta) {
    CRect bar;
    m_splitter.GetWindowRect(&bar);
    ScreenToClient(&bar);
    CRect client;
    GetClientRect(&client);
    // The splitter has already moved, so its present left edge gives the new share. Layout uses it
    // at the next resize to keep the operator's choice.
    m_fPanelRatio = lumet::PanelRatioAfterDrag(bar.left, client.Width());
    // The panel gains what the grid and the bar lose: with delta 30 a panel of 200 becomes 230,
    // and both neighbours start 30 further right and are 30 narrower.
    if (GridHasWindow()) MoveLeftEdge(m_pVideoView.get(), delta);
    if (CtrlBarHasWindow()) MoveLeftEdge(m_pCtrlBar.get(), delta);
    if (m_pDeviceGroup != nullptr && m_pDeviceGroup->GetSafeHwnd() != 0) {
        CRect panel;
        m_pDeviceGroup->GetWindowRect(&panel);
        ScreenToClient(&panel);
        m_pDeviceGroup->MoveWindow(panel.left, panel.top, panel.Width() + delta, panel.Height());
    }
    Invalidate();
    // Paints at once instead of waiting for the message queue, so the page keeps up with the drag.
    UpdateWindow();
}

void CDlgLiveVideo::NotifyClose() {
    // Only a notice: the windows stay until OnDestroy.
    if (m_pDeviceGroup != nullptr && m_pDeviceGroup->GetSafeHwnd() != 0) m_pDeviceGroup->SetClosing();
    if (GridHasWindow()) m_pVideoView->OnPluginClosing();
}

void CDlgLiveVideo::OnDestroy() {
    CDialog::OnDestroy();
    // The panel first: it plays into the grid and the grid reports to it.
    if (m_pVideoView != nullptr) {
        // The grid does not own these two pointers, so they are cleared before the panel's window
        // goes; closing videos later then finds no panel to report to.
        m_pVideoView->SetCameraTree(nullptr);
        m_pVideoView->SetCycleGroups(nullptr);
    }
    // The bar comes home from the floating host before the grid takes the host away.
    if (CtrlBarHasWindow()) m_pCtrlBar->SetParent(this);
    // Cleared before the bar's window is destroyed, so the grid no longer addresses it while it
    // closes its videos.
    if (m_pVideoView != nullptr) m_pVideoView->SetCtrlBar(nullptr);
    if (m_pCtrlBar != nullptr) m_pCtrlBar->DestroyWindow();
    if (m_pDeviceGroup != nullptr) m_pDeviceGroup->DestroyWindow();
    // The grid goes last, and its own OnDestroy saves the view and closes the videos. Only windows
    // end here; the objects live until the page is deleted.
    if (m_pVideoView != nullptr) m_pVideoView->DestroyWindow();
}
