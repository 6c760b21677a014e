/*
 * Runs the record manager's page: it creates the tab buttons and three panels, lays them out, and
 * switches panels when a tab is pressed. Opening fills the device tree and loads the download
 * list, and closing saves that list. A redock message sets a flag on the download panel that makes
 * the following close and open skip the save and the load. Panels may be missing if their creation
 * failed, so each use checks for a window first.
 */
#include "plugins/Kelda/Panel/DlgRecordManager.h"

#include "Client/Host/PlugInInterface.h"
#include "UiKit/SkinXml.h"
#include "plugins/Kelda/Download/DlgDownloadInfoView.h"
#include "plugins/Kelda/Group/DlgRecordManagerGroup.h"
#include "plugins/Kelda/KeldaTemplates.h"
#include "plugins/Kelda/Panel/DlgRecordDownload.h"
#include "plugins/Kelda/Panel/HasWindow.h"
#include "plugins/Kelda/Panel/PlainPanels.h"

namespace {

constexpr DWORD kTabStyle = WS_CHILD | BS_OWNERDRAW;
constexpr int kTabWidth = 120;
constexpr int kTabHeight = 24;
constexpr int kTabStep = 125;
constexpr int kPanelTop = 34;
// The position in this array ties together id, caption and button: entry i goes with kTabTexts[i]
// and m_tabs[i], so all three have to be changed together.
constexpr UINT kTabIds[] = {CDlgRecordManager::kDownloadTab, CDlgRecordManager::kConfigTab,
                            CDlgRecordManager::kPolicyTab, CDlgRecordManager::kPlanTab};
const char* const kTabTexts[] = {"录像下载", "录像参数", "远程录像策略", "前端录像计划"};

}  // namespace

CDlgRecordManager::CDlgRecordManager() : CPlugInPage(kelda::kRecordManagerTemplate) {
    kelda::RegisterKeldaTemplates();
}

// Defined here because the header only forward-declares the panel classes, and unique_ptr needs
// the complete types to delete them.
CDlgRecordManager::~CDlgRecordManager() = default;

BOOL CDlgRecordManager::Create(CWnd* parent) {
    return CDialog::Create(kelda::kRecordManagerTemplate, parent);
}

// Finds a button by its id: 3003 is entry 1 and gives m_tabs[1]. An id without a button, such as
// 3002, gives the first tab, so the result is always a valid reference.
CPngButton& CDlgRecordManager::Tab(UINT id) {
    for (int i = 0; i < 4; ++i) {
        if (kTabIds[i] == id) return m_tabs[i];
    }
    return m_tabs[0];
}

BOOL CDlgRecordManager::OnInitDialog() {
    CPlugInPage::OnInitDialog();
    ButtonStyle caption;
    SkinXml::GetInstance()->GetButtonStyle("Function", "RecordManager", "LableButton", caption);
    for (int i = 0; i < 4; ++i) {
        CPngButton& tab = m_tabs[i];
        tab.Create("", kTabStyle, CRect(0, 0, kTabWidth, kTabHeight), this, kTabIds[i]);
        tab.LoadImageFromResource(m_hSkin, kTabImage);
        tab.SetTextFont(caption.fontFace.c_str(), caption.fontSize,
                        caption.textColor.ToColorRef());
        tab.SetButtonText(kTabTexts[i]);
        tab.ShowWindow(i == 0 ? SW_SHOW : SW_HIDE);
    }
    m_tabs[0].SetSelected(true);
    if (m_pDownload == nullptr) {
        auto panel = std::make_unique<CDlgRecordDownload>();
        // Both setters come before Create, because the panel passes these values to its own
        // children while its window is being initialised.
        panel->SetBusiness(m_pBusiness, m_pHost);
        panel->SetSkinModule(m_hSkin);
        if (panel->Create(this)) {
            panel->MoveWindow(0, 0, 0, 0);
            panel->ShowPanel(true);
            m_pDownload = std::move(panel);
        }
    }
    // This panel and the next are created without being shown; SelectTab shows them when their tab
    // is chosen.
    if (m_pConfig == nullptr) {
        auto panel = std::make_unique<CDlgRecordConfig>();
        if (panel->Create(this)) {
            panel->MoveWindow(0, 0, 0, 0);
            m_pConfig = std::move(panel);
        }
    }
    if (m_pPlan == nullptr) {
        auto panel = std::make_unique<CDlgClientRecordPlan>();
        if (panel->Create(this)) {
            panel->MoveWindow(0, 0, 0, 0);
            m_pPlan = std::move(panel);
        }
    }
    return TRUE;
}

void CDlgRecordManager::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    Layout();
}

void CDlgRecordManager::Layout() {
    CRect c;
    GetClientRect(&c);
    // 3001 first, then 3004, 3003 and 3005 at steps of 125 pixels.
    const UINT order[] = {kDownloadTab, kPolicyTab, kConfigTab, kPlanTab};
    // The screen order differs from the array order, hence the lookup by id. The policy tab is
    // second here, so its left edge is at 5 + 1 * 125 = 130.
    for (int i = 0; i < 4; ++i) {
        CPngButton& tab = Tab(order[i]);
        if (tab.GetSafeHwnd() != 0)
            tab.MoveWindow(c.left + 5 + i * kTabStep, c.top + 5, kTabWidth, kTabHeight);
    }
    // The tabs end at 5 + 24 = 29, which leaves 5 pixels above the panels. All three panels get
    // the same rectangle, so SelectTab has to hide the others when it shows one.
    const CRect panel(c.left, c.top + kPanelTop, c.right, c.bottom - 3);
    for (CWnd* child : std::initializer_list<CWnd*>{m_pDownload.get(), m_pConfig.get(),
                                                   m_pPlan.get()}) {
        if (kelda::HasWindow(child)) child->MoveWindow(&panel);
    }
}

BOOL CDlgRecordManager::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The low word holds the control id. Ids 3001 to 3005 are handled here, and the rest go to the
    // base class.
    const UINT id = LOWORD(wParam);
    if (id < kDownloadTab || id > kPlanTab) return CDialog::OnCommand(wParam, lParam);
    SelectTab(id);
    return TRUE;
}

void CDlgRecordManager::SelectTab(UINT id) {
    // The policy tab has no panel, so the current selection stays as it is.
    if (id == kPolicyTab) return;
    // 3002 has no button and counts as 3001. For 3003 the second button is selected, the config
    // panel is shown, and the download and plan panels are hidden.
    const UINT shown = id == kHiddenDownloadTab ? kDownloadTab : id;
    for (UINT tab : kTabIds) Tab(tab).SetSelected(tab == shown);
    if (DownloadPanelHasWindow()) m_pDownload->ShowPanel(shown == kDownloadTab);
    if (kelda::HasWindow(m_pConfig.get()))
        m_pConfig->ShowWindow(shown == kConfigTab ? SW_SHOW : SW_HIDE);
    if (kelda::HasWindow(m_pPlan.get())) m_pPlan->ShowWindow(shown == kPlanTab ? SW_SHOW : SW_HIDE);
}

bool CDlgRecordManager::DownloadPanelHasWindow() const {
    return kelda::HasWindow(m_pDownload.get());
}

void CDlgRecordManager::OpenPanel() {
    ShowWindow(SW_SHOW);
    if (!DownloadPanelHasWindow()) return;
    m_pDownload->ShowPanel(true);
    if (kelda::HasWindow(m_pDownload->Group())) m_pDownload->Group()->InitDeviceTree();
    if (kelda::HasWindow(m_pDownload->DownloadView())) {
        // After a redock the list was not saved on closing, so it is not loaded again either. The
        // flag is then cleared, so it covers one close and open, and the next close saves as
        // usual.
        if (!m_pDownload->IsRedocked()) m_pDownload->DownloadView()->LoadDownloadList();
        m_pDownload->SetRedocked(false);
    }
}

void CDlgRecordManager::ClosePanel() {
    ShowWindow(SW_HIDE);
    if (!DownloadPanelHasWindow()) return;
    m_pDownload->ShowPanel(false);
    // The flag is only read here; OpenPanel still needs it to skip the load.
    if (kelda::HasWindow(m_pDownload->DownloadView()) && !m_pDownload->IsRedocked())
        m_pDownload->DownloadView()->SaveDownloadList();
}

void CDlgRecordManager::ShowPage(bool show) {
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (DownloadPanelHasWindow()) m_pDownload->ShowPanel(show);
}

void CDlgRecordManager::NotifyClose() {
    // Only passes the news on to the device panel and the download list; the page itself is
    // neither hidden nor saved here.
    if (!DownloadPanelHasWindow()) return;
    if (kelda::HasWindow(m_pDownload->Group())) m_pDownload->Group()->NotifyClose();
    if (kelda::HasWindow(m_pDownload->DownloadView())) m_pDownload->DownloadView()->SetClosing();
}

LRESULT CDlgRecordManager::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PLUGIN_REDOCKED) {
        // Has to arrive before the close and open it is meant to affect. Without a download panel
        // the message is still consumed.
        if (DownloadPanelHasWindow()) m_pDownload->SetRedocked(true);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgRecordManager::OnDestroy() {
    CDialog::OnDestroy();
    for (CWnd* child : std::initializer_list<CWnd*>{m_pDownload.get(), m_pConfig.get(),
                                                   m_pPlan.get()}) {
        // Each window is destroyed while its object is still alive, so the panel's own OnDestroy
        // can run before the resets below free it.
        if (kelda::HasWindow(child)) child->DestroyWindow();
    }
    m_pDownload.reset();
    m_pConfig.reset();
    m_pPlan.reset();
}
