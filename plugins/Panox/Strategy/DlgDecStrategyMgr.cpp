/*
 * Builds and lays out a pane of two collapsible sections, cameras and strategies. Button commands
 * and header presses end in the same four expand and collapse methods, which change the open flags
 * and the count m_nOpen, swap the buttons, show or hide the section's panel and then lay out the
 * pane again. OnInitDialog creates the sections, and OnDestroy takes both panels down before the
 * base class has its turn. Calls from the host pass through the pane to its panels.
 */
#include "plugins/Panox/Strategy/DlgDecStrategyMgr.h"

#include "Client/Host/PlugInInterface.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/WinStyles.h"
#include "UiKit/SkinXml.h"
#include "plugins/Panox/PanoxModule.h"
#include "plugins/Panox/PanoxTemplates.h"
#include "plugins/Panox/Panel/DlgDeviceGroup.h"
#include "plugins/Panox/Strategy/DlgStrategyGroup.h"
#include "plugins/Panox/Strategy/StrategyPaneLayout.h"
#include "plugins/Panox/Wall/DlgVideoWallMgr.h"

namespace {
constexpr UINT kCollapseImage = 171;
constexpr UINT kExpandImage = 172;
}  // namespace

CDlgDecStrategyMgr::CDlgDecStrategyMgr() : CDialog(panox::kDecStrategyMgrTemplate) {
    // The templates have to be registered before Create asks for one of them by id.
    panox::RegisterPanoxTemplates();
}

// Defined in this file because both panel classes are complete types here, which the owning
// pointers need to delete them.
CDlgDecStrategyMgr::~CDlgDecStrategyMgr() = default;

BOOL CDlgDecStrategyMgr::Create(CWnd* parent) {
    return CDialog::Create(panox::kDecStrategyMgrTemplate, parent);
}

BOOL CDlgDecStrategyMgr::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle style;
    // When the skin has no such entry, m_bkColor keeps the value it had.
    if (SkinXml::GetInstance()->GetWindowStyle("Function", "DecodeWall", "DlgMgr", style))
        m_bkColor = style.bkColor;
    CreateSections();
    return TRUE;
}

void CDlgDecStrategyMgr::CreateSections() {
    TextStyle text;
    SkinXml::GetInstance()->GetChildTextStyle("Function", "DecodeWall", "DecStrategyMgr",
                                              "Static", text);
    CreateHeader(m_cameraHeader, kCameraHeaderId, "摄像机", text);
    // The camera section starts with its expand button showing and the strategy section with its
    // collapse button; these choices must agree with the starting values of the open flags and of
    // m_nOpen.
    CreateButton(m_cameraExpand, kCameraExpandId, kExpandImage, "展开", true, m_cameraHeader);
    CreateButton(m_cameraCollapse, kCameraCollapseId, kCollapseImage, "折叠", false,
                 m_cameraHeader);
    CreateHeader(m_strategyHeader, kStrategyHeaderId, "方案", text);
    CreateButton(m_strategyExpand, kStrategyExpandId, kExpandImage, "展开", false,
                 m_strategyHeader);
    CreateButton(m_strategyCollapse, kStrategyCollapseId, kCollapseImage, "折叠", true,
                 m_strategyHeader);
    if (m_pStrategyGroup == nullptr) {
        m_pStrategyGroup = std::make_unique<CDlgStrategyGroup>();
        // The business and the store go in before Create, so the group has them while its window
        // is being made.
        m_pStrategyGroup->SetBusiness(m_pBusiness);
        m_pStrategyGroup->SetStrategyStore(m_pStore);
        // Set before Create too, so that code run during the creation can already find the group.
        g_pStrategyGroup = m_pStrategyGroup.get();
        if (m_pStrategyGroup->Create(this)) m_pStrategyGroup->ShowWindow(SW_SHOW);
    }
    if (m_pDevicePanel == nullptr) {
        m_pDevicePanel = std::make_unique<CDlgDeviceGroup>();
        m_pDevicePanel->SetBusiness(m_pBusiness);
        // The panel's template lacks WS_VISIBLE, so it stays hidden until SetPanelVisible shows
        // it.
        m_pDevicePanel->Create(this);
    }
}

void CDlgDecStrategyMgr::CreateHeader(CFontStatic& header, UINT id, const char* text,
                                      const TextStyle& style) {
    header.Create(text, WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(0, 0, 0, 0), this, id);
    header.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef(), 0);
    header.SetAlignment(0);
    header.SetBkColor(style.bkColor.ToColorRef());
    header.SetTextLeftMargin(6);
    // With this on, a press on the header reaches the pane as kLeftDownMessage, which WindowProc
    // handles.
    header.SetNotifyParent(true);
    header.SetText(text);
    header.ShowWindow(SW_SHOW);
}

void CDlgDecStrategyMgr::CreateButton(CPngButton& button, UINT id, UINT image, const char* tip,
                                      bool shown, CFontStatic& header) {
    button.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_MULTILINE | BS_OWNERDRAW,
                  CRect(0, 0, 16, 16), this, id);
    button.LoadImageFromResource(panox::ImageModule(), image);
    button.SetToolTipText(tip, FALSE);
    button.ShowWindow(shown ? SW_SHOW : SW_HIDE);
    // Under both of its buttons, whichever shows.
    header.SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// An id that is none of the first three gets the strategy collapse button; an unknown id is not
// reported.
CPngButton& CDlgDecStrategyMgr::SectionButton(UINT id) {
    switch (id) {
        case kCameraExpandId:
            return m_cameraExpand;
        case kCameraCollapseId:
            return m_cameraCollapse;
        case kStrategyExpandId:
            return m_strategyExpand;
        default:
            return m_strategyCollapse;
    }
}

// Both tests are needed: the object remains even when its Create failed.
bool CDlgDecStrategyMgr::StrategyGroupHasWindow() const {
    return m_pStrategyGroup != nullptr && m_pStrategyGroup->GetSafeHwnd() != 0;
}

bool CDlgDecStrategyMgr::DevicePanelHasWindow() const {
    return m_pDevicePanel != nullptr && m_pDevicePanel->GetSafeHwnd() != 0;
}

void CDlgDecStrategyMgr::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayoutSections();
}

void CDlgDecStrategyMgr::LayoutSections() {
    // A size message can come before CreateSections has run. The camera header is the first
    // control made there, so its window tells whether there is something to place.
    if (m_cameraHeader.GetSafeHwnd() == 0) return;
    CRect client;
    GetClientRect(&client);
    // Only the button that shows is moved. The hidden one gets its place when a toggle shows it,
    // since each toggle ends in a new layout.
    const panox::StrategyPaneLayout l =
        panox::CalcStrategyPaneLayout(client, m_bCameraOpen, m_bStrategyOpen);
    m_cameraHeader.MoveWindow(&l.cameraHeader);
    (m_bCameraOpen ? m_cameraCollapse : m_cameraExpand).MoveWindow(&l.cameraButton);
    m_strategyHeader.MoveWindow(&l.strategyHeader);
    (m_bStrategyOpen ? m_strategyCollapse : m_strategyExpand).MoveWindow(&l.strategyButton);
    if (StrategyGroupHasWindow()) m_pStrategyGroup->MoveWindow(&l.strategyTree);
    if (DevicePanelHasWindow()) m_pDevicePanel->MoveWindow(&l.devicePanel);
    // Moved children uncover background, which OnPaint has to fill again.
    Invalidate();
}

void CDlgDecStrategyMgr::ExpandCameraSection() {
    // Expanding an open section must not count it twice: m_nOpen is the number of open flags that
    // are set.
    if (m_bCameraOpen) return;
    ++m_nOpen;
    m_bCameraOpen = true;
    m_cameraExpand.ShowWindow(SW_HIDE);
    m_cameraCollapse.ShowWindow(SW_SHOW);
    // SetPanelVisible rather than ShowWindow, so that the panel's own visible state stays in step.
    if (DevicePanelHasWindow()) m_pDevicePanel->SetPanelVisible(true);
    LayoutSections();
}

void CDlgDecStrategyMgr::CollapseCameraSection() {
    // The last open section cannot be closed. With both open m_nOpen is 2 and this makes it 1;
    // collapsing the strategies next finds 1 and returns.
    if (!m_bCameraOpen || m_nOpen <= 1) return;
    --m_nOpen;
    m_bCameraOpen = false;
    m_cameraCollapse.ShowWindow(SW_HIDE);
    m_cameraExpand.ShowWindow(SW_SHOW);
    if (DevicePanelHasWindow()) m_pDevicePanel->HidePanel();
    LayoutSections();
}

void CDlgDecStrategyMgr::ExpandStrategySection() {
    if (m_bStrategyOpen) return;
    ++m_nOpen;
    // The flag has to change before LayoutSections, which shares out the space by it.
    m_bStrategyOpen = true;
    m_strategyExpand.ShowWindow(SW_HIDE);
    m_strategyCollapse.ShowWindow(SW_SHOW);
    if (StrategyGroupHasWindow()) m_pStrategyGroup->ShowWindow(SW_SHOW);
    LayoutSections();
}

void CDlgDecStrategyMgr::CollapseStrategySection() {
    // The same floor as for the cameras: strategies that are open alone stay open until the camera
    // section is expanded.
    if (!m_bStrategyOpen || m_nOpen <= 1) return;
    --m_nOpen;
    m_bStrategyOpen = false;
    m_strategyCollapse.ShowWindow(SW_HIDE);
    m_strategyExpand.ShowWindow(SW_SHOW);
    if (StrategyGroupHasWindow()) m_pStrategyGroup->ShowWindow(SW_HIDE);
    LayoutSections();
}

BOOL CDlgDecStrategyMgr::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kCameraExpandId:
            ExpandCameraSection();
            return TRUE;
        case kCameraCollapseId:
            CollapseCameraSection();
            return TRUE;
        case kStrategyExpandId:
            ExpandStrategySection();
            return TRUE;
        case kStrategyCollapseId:
            CollapseStrategySection();
            return TRUE;
        default:
            return CDialog::OnCommand(wParam, lParam);
    }
}

// The headers tell of a press with its screen point; the header under it toggles.
void CDlgDecStrategyMgr::OnHeaderClick(POINT screen) {
    // Window rectangles are in screen coordinates, like the point, so nothing needs converting.
    CRect camera, strategy;
    m_cameraHeader.GetWindowRect(&camera);
    m_strategyHeader.GetWindowRect(&strategy);
    if (camera.PtInRect(screen)) {
        if (m_bCameraOpen)
            CollapseCameraSection();
        else
            ExpandCameraSection();
    } else if (strategy.PtInRect(screen)) {
        // A press on the header of the only open section changes nothing, because the collapse
        // method refuses.
        if (m_bStrategyOpen)
            CollapseStrategySection();
        else
            ExpandStrategySection();
    }
}

LRESULT CDlgDecStrategyMgr::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam holds the address of a POINT, read while the message is being handled; a null one
    // goes on to the base class.
    if (message == CFontStatic::kLeftDownMessage && lParam != 0) {
        OnHeaderClick(*reinterpret_cast<const POINT*>(lParam));
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// The tree goes with the pane, and the view's selections with it.
void CDlgDecStrategyMgr::OnDestroy() {
    if (m_pStrategyGroup != nullptr) {
        // Cleared before the tree's window is destroyed, so the view does not keep a target that
        // is gone.
        if (g_pVideoWallMgr != nullptr) g_pVideoWallMgr->SetSelectionTarget(0);
        if (m_pStrategyGroup->GetSafeHwnd() != 0) m_pStrategyGroup->DestroyWindow();
        m_pStrategyGroup.reset();
    }
    if (m_pDevicePanel != nullptr) {
        // The window is destroyed while its object still exists to handle the closing messages;
        // only then is the object freed.
        if (m_pDevicePanel->GetSafeHwnd() != 0) m_pDevicePanel->DestroyWindow();
        m_pDevicePanel.reset();
    }
    CDialog::OnDestroy();
}

// Touches the panel alone: the section's flag, the count and the buttons stay as they are.
void CDlgDecStrategyMgr::ShowDevicePanel(bool show) {
    if (DevicePanelHasWindow()) m_pDevicePanel->SetPanelVisible(show);
}

int CDlgDecStrategyMgr::HidePanels() {
    ShowWindow(SW_HIDE);
    // The panels are hidden one by one as well, so that the device panel records that it is not
    // visible.
    if (StrategyGroupHasWindow()) m_pStrategyGroup->HidePanel();
    if (DevicePanelHasWindow()) m_pDevicePanel->HidePanel();
    return 0;
}

// The restored link (2035) changes nothing: the service's own notice restarts the strategies.
int CDlgDecStrategyMgr::PreTranslateHostMessage(const MSG* msg) {
    if (msg == nullptr) return -1;
    // Only a lost link is acted on. The answer is 0 for every message that is not null, acted on
    // or not.
    if (msg->message == WM_HOST_LINK_LOST && StrategyGroupHasWindow())
        m_pStrategyGroup->OnHostLinkLost();
    return 0;
}

void CDlgDecStrategyMgr::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_bkColor.ToColorRef());
}

// TRUE says the background is dealt with: OnPaint fills the whole client area, and erasing it
// first would only add flicker.
BOOL CDlgDecStrategyMgr::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }
