/*
 * Hosts one monitor wall at a time: it loads the wall's record, fits a child canvas to the wall's
 * proportions and paints the background and frame around it. Notices that carry a wall id are
 * dropped unless that wall is on show, while ShowMonitorWall and ShowStrategyOutput load the wall
 * first. In the other direction, canvas messages arrive in WindowProc and go on to the tree window
 * with the wall's id filled in. SetBusiness has to come before the dialog is initialised, because
 * the canvas receives that pointer while it is being built.
 */
#include "plugins/Panox/Wall/DlgVideoWallMgr.h"

#include "Business/IBusiness.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/PngPainter.h"
#include "UiKit/SkinXml.h"
#include "plugins/Panox/PanoxModule.h"
#include "plugins/Panox/PanoxTemplates.h"
#include "plugins/Panox/Wall/DlgDecScreenS.h"
#include "plugins/Panox/Wall/WallCellRecord.h"
#include "plugins/Panox/Wall/WallGeometry.h"

CDlgVideoWallMgr* g_pVideoWallMgr = nullptr;

CDlgVideoWallMgr::CDlgVideoWallMgr() : CDialog(panox::kVideoWallMgrTemplate) {
    panox::RegisterPanoxTemplates();
}

CDlgVideoWallMgr::~CDlgVideoWallMgr() {
    // The comparison protects another view that may have taken over the global; this also covers
    // an object whose window was not destroyed through OnDestroy.
    if (g_pVideoWallMgr == this) g_pVideoWallMgr = nullptr;
}

BOOL CDlgVideoWallMgr::Create(CWnd* parent) {
    return CDialog::Create(panox::kVideoWallMgrTemplate, parent);
}

void CDlgVideoWallMgr::SetStrategyStore(StrategyStore* store) {
    m_pStore = store;
    // The store may come before or after the canvas: CreateCanvas hands over the kept pointer, and
    // a canvas that already exists gets it here.
    if (m_pCanvas != nullptr) m_pCanvas->SetStrategyStore(store);
}

BOOL CDlgVideoWallMgr::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle style;
    if (SkinXml::GetInstance()->GetWindowStyle("Function", "DecodeWall", "DlgMgr", style))
        m_bkColor = style.bkColor;
    CreateCanvas();
    return TRUE;
}

void CDlgVideoWallMgr::CreateCanvas() {
    // A second call must keep the existing canvas, since its address has been given out through
    // g_pDecScreenS.
    if (m_pCanvas != nullptr) return;
    m_pCanvas = std::make_unique<CDlgDecScreenS>();
    m_pCanvas->SetBusiness(m_pBusiness);
    m_pCanvas->SetStrategyStore(m_pStore);
    // Set before Create, so code that runs during window creation can already reach the canvas. If
    // Create fails the object stays without a window, which is why the methods here test
    // CanvasHasWindow rather than the pointer alone.
    g_pDecScreenS = m_pCanvas.get();
    if (!m_pCanvas->Create(this)) return;
    // The canvas starts empty and hidden. LayoutCanvas gives it a size once a wall is known, and
    // DrawFrame paints nothing while it is empty.
    m_pCanvas->MoveWindow(0, 0, 0, 0);
    m_pCanvas->ShowWindow(SW_HIDE);
}

bool CDlgVideoWallMgr::CanvasHasWindow() const {
    return m_pCanvas != nullptr && m_pCanvas->GetSafeHwnd() != 0;
}

bool CDlgVideoWallMgr::OnShow(const std::string& wallId) const {
    // True implies that the canvas exists and has a window, so the callers below use m_pCanvas
    // without a test of their own.
    return CanvasHasWindow() && wallId == m_wall.MonitorWallID;
}

void CDlgVideoWallMgr::LayoutCanvas() {
    if (!CanvasHasWindow()) return;
    CRect client;
    GetClientRect(&client);
    RECT canvas;
    // When no rectangle can be worked out, the canvas keeps its previous place and size.
    if (!panox::CanvasRect(client, m_wall.MonitorWallWidth, m_wall.MonitorWallLength, &canvas))
        return;
    m_pCanvas->MoveWindow(&canvas);
}

void CDlgVideoWallMgr::LoadWall(const std::string& wallId) {
    // Asking again for the wall on show costs nothing: no fetch, no layout, no repaint.
    if (wallId == m_wall.MonitorWallID) return;
    if (m_pBusiness != nullptr) m_pBusiness->GetMonitorWall(wallId.c_str(), m_wall);
    // The canvas gets its new size before it is told to lay out its cells. The dialog is repainted
    // too, as the frame images follow the canvas; no erase is needed because OnPaint fills the
    // whole client area.
    LayoutCanvas();
    Invalidate(FALSE);
    if (CanvasHasWindow()) m_pCanvas->LayoutWallCells();
}

void CDlgVideoWallMgr::ShowMonitorWall(const std::string& wallId) {
    LoadWall(wallId);
    if (!CanvasHasWindow()) return;
    // This also runs when LoadWall returned early, so a repeated call for the same wall still
    // clears the strategy.
    m_pCanvas->ClearStrategy();
    m_pCanvas->ShowWindow(SW_HIDE);
    m_pCanvas->ShowWindow(SW_SHOW);
}

void CDlgVideoWallMgr::ShowStrategyOutput(KvDOMAIN::DecStrategy& strategy, std::string outputId,
                                          std::string tourId, std::string disId) {
    // The strategy names its own wall, so the view switches to that one before the canvas is given
    // the output.
    LoadWall(strategy.MonitorWallID);
    if (CanvasHasWindow()) m_pCanvas->ShowStrategyOutput(strategy, outputId, tourId, disId);
}

void CDlgVideoWallMgr::ShowOutputTour(std::string wallId, std::string strategyId,
                                      std::string outputId, const KvDOMAIN::DecOutTour* tour) {
    if (OnShow(wallId)) m_pCanvas->ShowOutputTour(strategyId, outputId, tour);
}

void CDlgVideoWallMgr::SetTourCellsActive(std::string wallId, std::string strategyId,
                                          std::string outputId, std::string tourId) {
    if (OnShow(wallId)) m_pCanvas->SetTourCellsActive(strategyId, outputId, tourId);
}

void CDlgVideoWallMgr::SetTourCellsIdle(std::string wallId, std::string strategyId,
                                        std::string outputId, std::string tourId) {
    if (OnShow(wallId)) m_pCanvas->SetTourCellsIdle(strategyId, outputId, tourId);
}

void CDlgVideoWallMgr::ShowDisplayCamera(std::string wallId, std::string strategyId,
                                         std::string outputId, std::string tourId,
                                         std::string disId, std::string disTourId,
                                         std::string cameraId) {
    if (OnShow(wallId))
        m_pCanvas->ShowDisplayCamera(strategyId, outputId, tourId, disId, disTourId, cameraId);
}

void CDlgVideoWallMgr::ResetAllScreens(std::string wallId) {
    if (OnShow(wallId)) m_pCanvas->ResetAllScreens();
}

void CDlgVideoWallMgr::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    // A size with a zero side, as when minimised, leaves the last layout in place.
    if (cx != 0 && cy != 0) LayoutCanvas();
}

void CDlgVideoWallMgr::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_bkColor.ToColorRef());
    DrawFrame(dc);
}

// Eight pieces around the canvas; the sides stretch along it.
void CDlgVideoWallMgr::DrawFrame(CDC& dc) {
    if (!CanvasHasWindow()) return;
    CRect r;
    // The canvas rectangle goes through screen coordinates into this dialog's, which is where the
    // frame is painted.
    m_pCanvas->GetClientRect(&r);
    if (r.IsRectEmpty()) return;
    m_pCanvas->ClientToScreen(&r);
    ScreenToClient(&r);
    CPngPainter painter(panox::ImageModule());
    constexpr long f = panox::kWallFrame;
    // Image ids with their rectangles, built outward from the canvas. With a frame of 14 and a
    // canvas at (14, 14, 814, 614), the top left corner is (0, 0, 14, 14) and the top side (14, 0,
    // 814, 14).
    const struct {
        UINT id;
        long l, t, rr, b;
    } pieces[] = {
        {168, r.left - f, r.top - f, r.left, r.top},
        {169, r.left, r.top - f, r.right, r.top},
        {170, r.right, r.top - f, r.right + f, r.top},
        {166, r.left - f, r.top, r.left, r.bottom},
        {167, r.right, r.top, r.right + f, r.bottom},
        {163, r.left - f, r.bottom, r.left, r.bottom + f},
        {164, r.left, r.bottom, r.right, r.bottom + f},
        {165, r.right, r.bottom, r.right + f, r.bottom + f},
    };
    for (const auto& p : pieces) painter.Draw(&dc, p.id, static_cast<int>(p.l), static_cast<int>(p.t),
                                          static_cast<int>(p.rr), static_cast<int>(p.b), TRUE);
}

// Reports the erase as done, since OnPaint covers the background itself and a separate erase could
// flicker.
BOOL CDlgVideoWallMgr::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

// The record is the tree's once sent; without a tree it ends here.
LRESULT CDlgVideoWallMgr::Relay(UINT message, LPARAM lParam) {
    if (WallCellRecord* record = panox::RecordOf(lParam))
        record->MonitorWallID = m_wall.MonitorWallID;
    // A target of 0 and a handle that resolves to no window end the same way: the record is
    // deleted here.
    CWnd* tree = m_hTree != 0 ? CWnd::FromHandle(m_hTree) : nullptr;
    if (tree == nullptr) {
        delete panox::RecordOf(lParam);
        return 0;
    }
    tree->SendMessage(message, 0, lParam);
    return 0;
}

LRESULT CDlgVideoWallMgr::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case panox::WM_WALL_CAMERA_DROP:
            return Relay(panox::WM_WALL_CAMERA_DROP, lParam);
        case panox::WM_WALL_CELL_DOWN:
        case panox::WM_WALL_CELL_DBLCLK:
            // A press and a double click both go on as one selection message, so the tree cannot
            // tell them apart by the message number.
            return Relay(panox::WM_WALL_SELECTION, lParam);
        default:
            return CDialog::WindowProc(message, wParam, lParam);
    }
}

// Nothing may reach the view or its canvas through the globals once their windows went.
void CDlgVideoWallMgr::OnDestroy() {
    if (g_pVideoWallMgr == this) g_pVideoWallMgr = nullptr;
    // The canvas window goes before its object, and both before the base class handles the
    // destruction. After the reset CanvasHasWindow is false, so a late notice to this view does
    // nothing.
    if (m_pCanvas != nullptr) {
        if (m_pCanvas->GetSafeHwnd() != 0) m_pCanvas->DestroyWindow();
        m_pCanvas.reset();
    }
    CDialog::OnDestroy();
}
