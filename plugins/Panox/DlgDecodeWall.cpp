/*
 * Builds the page's two panes and the splitter between them, and keeps their creation, layout,
 * display and removal in step. Both panes get the same business interface and strategy store, and
 * the wall view is told the tree's window so that its selections can reach it. A pane object may
 * exist without a window, so the later steps test for the window before using it. SetBusiness has
 * to come before Create, because the panes are given the pointer while the page's window is being
 * initialised.
 */
#include "plugins/Panox/DlgDecodeWall.h"

#include "plugins/Panox/MainDialogLayout.h"
#include "plugins/Panox/PanoxTemplates.h"
#include "plugins/Panox/Panel/DlgDeviceGroup.h"
#include "plugins/Panox/Strategy/DlgDecStrategyMgr.h"
#include "plugins/Panox/Strategy/DlgStrategyGroup.h"
#include "plugins/Panox/Wall/DlgDecScreenS.h"
#include "plugins/Panox/Wall/DlgVideoWallMgr.h"

CDlgDecodeWall::CDlgDecodeWall() : CPlugInPage(panox::kDecodeWallTemplate) {
    panox::RegisterPanoxTemplates();
}

// Defined here because the unique_ptr members need the complete pane types. After OnDestroy the
// panes are already null and this does nothing.
CDlgDecodeWall::~CDlgDecodeWall() { DestroyPanes(); }

BOOL CDlgDecodeWall::Create(CWnd* parent) {
    return CDialog::Create(panox::kDecodeWallTemplate, parent);
}

BOOL CDlgDecodeWall::OnInitDialog() {
    CPlugInPage::OnInitDialog();
    CreatePanes();
    return TRUE;
}

// Each part is made only if it is absent, so a page whose window is created again gets new panes
// after OnDestroy cleared the old ones.
void CDlgDecodeWall::CreatePanes() {
    if (m_pStrategyMgr == nullptr) {
        auto pane = std::make_unique<CDlgDecStrategyMgr>();
        pane->SetBusiness(m_pBusiness);
        pane->SetStrategyStore(&m_strategies);
        if (pane->Create(this)) pane->ShowWindow(SW_SHOW);
        m_pStrategyMgr = std::move(pane);
    }
    if (m_pVideoWallMgr == nullptr) {
        auto view = std::make_unique<CDlgVideoWallMgr>();
        view->SetBusiness(m_pBusiness);
        view->SetStrategyStore(&m_strategies);
        // Set before Create, so code that runs while the view's window is being made already finds
        // this view.
        g_pVideoWallMgr = view.get();
        view->Create(this);
        m_pVideoWallMgr = std::move(view);
    }
    if (m_splitter.GetSafeHwnd() == 0 && m_splitter.Create(this, CRect(0, 0, 0, 1)))
        m_splitter.ShowWindow(SW_SHOW);
    // The wall's selections and drops go to the tree.
    if (WallViewHasWindow() && StrategyPaneHasWindow() && m_pStrategyMgr->StrategyGroupHasWindow())
        m_pVideoWallMgr->SetSelectionTarget(m_pStrategyMgr->StrategyGroup()->GetSafeHwnd());
}

bool CDlgDecodeWall::StrategyPaneHasWindow() const {
    return m_pStrategyMgr != nullptr && m_pStrategyMgr->GetSafeHwnd() != 0;
}

bool CDlgDecodeWall::WallViewHasWindow() const {
    return m_pVideoWallMgr != nullptr && m_pVideoWallMgr->GetSafeHwnd() != 0;
}

int CDlgDecodeWall::ShowPanes() {
    ShowWindow(SW_SHOW);
    if (StrategyPaneHasWindow()) {
        m_pStrategyMgr->ShowWindow(SW_SHOW);
        if (m_pStrategyMgr->StrategyGroupHasWindow()) m_pStrategyMgr->StrategyGroup()->ShowPanel();
        if (m_pStrategyMgr->DevicePanelHasWindow()) m_pStrategyMgr->DevicePanel()->ShowPanel();
    }
    if (WallViewHasWindow()) {
        m_pVideoWallMgr->ShowWindow(SW_SHOW);
        if (m_pVideoWallMgr->CanvasHasWindow()) m_pVideoWallMgr->Canvas()->ShowWindow(SW_SHOW);
    }
    return 0;
}

void CDlgDecodeWall::HidePanes() {
    ShowWindow(SW_HIDE);
    if (StrategyPaneHasWindow()) m_pStrategyMgr->HidePanels();
    if (WallViewHasWindow()) {
        m_pVideoWallMgr->ShowWindow(SW_HIDE);
        if (m_pVideoWallMgr->CanvasHasWindow()) m_pVideoWallMgr->Canvas()->ShowWindow(SW_HIDE);
    }
}

void CDlgDecodeWall::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayoutPanes();
}

// Runs on every resize, including one that comes before the panes exist, hence the test on each
// part.
void CDlgDecodeWall::LayoutPanes() {
    CRect client;
    GetClientRect(&client);
    const panox::MainDialogLayout layout = panox::CalcMainDialogLayout(client);
    if (StrategyPaneHasWindow()) m_pStrategyMgr->MoveWindow(&layout.strategyPane);
    if (m_splitter.GetSafeHwnd() != 0) {
        m_splitter.MoveWindow(&layout.splitter);
        m_splitter.SetRange(layout.splitterLower, layout.splitterUpper);
    }
    if (WallViewHasWindow()) m_pVideoWallMgr->MoveWindow(&layout.wallView);
    Invalidate();
}

// The pane keeps its left edge and the view its right edge; the next resize undoes both.
void CDlgDecodeWall::OnSplitterMoved(int delta) {
    if (StrategyPaneHasWindow())
        CSplitterControl::ResizeWindowWidth(m_pStrategyMgr.get(), delta,
                                            CSplitterControl::kAlignLeft);
    if (WallViewHasWindow()) {
        CRect r;
        m_pVideoWallMgr->GetWindowRect(&r);
        // GetWindowRect gives screen coordinates, but MoveWindow on a child takes the parent's
        // client coordinates. With delta 20, a view from 305 to 1000 becomes 325 to 1000.
        ScreenToClient(&r);
        r.left += delta;
        m_pVideoWallMgr->MoveWindow(&r);
    }
    Invalidate();
}

void CDlgDecodeWall::OnDestroy() {
    CDialog::OnDestroy();
    DestroyPanes();
}

// The strategy pane first (it takes the tree and the device panel), then the view.
void CDlgDecodeWall::DestroyPanes() {
    if (m_pStrategyMgr != nullptr) {
        // The window goes before its object, and reset leaves null, so a second call from the
        // destructor finds nothing to do.
        if (m_pStrategyMgr->GetSafeHwnd() != 0) m_pStrategyMgr->DestroyWindow();
        m_pStrategyMgr.reset();
    }
    if (m_pVideoWallMgr != nullptr) {
        if (m_pVideoWallMgr->GetSafeHwnd() != 0) m_pVideoWallMgr->DestroyWindow();
        m_pVideoWallMgr.reset();
    }
}
