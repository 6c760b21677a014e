/*
 * Shows one decoding strategy as windows on a canvas, with each output's rectangle kept in
 * strategy units and scaled to the client size when its screen is placed. LoadStrategy makes all
 * screens in one call and refits the outputs to the wall, while ShowStrategyOutput starts a fill
 * that makes them one message at a time. Both set the strategy id first, because the other methods
 * look the record up by it. Screens are keyed by output id but selected by wall position, so a
 * selection can be set before its screen exists. Messages from the screens come in through
 * WindowProc and go on to the parent view.
 */
#include "plugins/Panox/Wall/DlgDecScreenS.h"

#include <QWidget>

#include "Business/IBusiness.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Pen.h"
#include "plugins/Panox/PanoxTemplates.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/Wall/DecScreenWnd.h"
#include "plugins/Panox/Wall/DlgVideoWallMgr.h"
#include "plugins/Panox/Wall/ScreenWndTitle.h"
#include "plugins/Panox/Wall/WallCellRecord.h"
#include "plugins/Panox/Wall/WallGeometry.h"

// The destructor and OnDestroy clear this pointer if it still names their own canvas, so a canvas
// that goes late does not wipe out the pointer to its successor.
CDlgDecScreenS* g_pDecScreenS = nullptr;

namespace {

// Window ids run on from here by the output's index in the strategy: the output at index 3 gets
// 21003.
constexpr UINT kFirstScreenId = 21000;
// The canvas posts this to itself to make the next screen. m_bFillPosted keeps at most one of them
// in the queue.
constexpr UINT kFillNextScreen = WM_USER + 2100;
constexpr COLORREF kGround = RGB(91, 89, 89);
constexpr COLORREF kGridLine = RGB(0, 0, 0);
// Past this many marks waiting for one screen it is made at once: what waits stays bounded.
constexpr size_t kMaxWaitingMarks = 64;

// Outputs store a width and a height, a RECT stores far edges: left 100 and width 400 become left
// 100 and right 500. SetOutputRect is the exact inverse.
RECT OutputRect(const KvDOMAIN::DecOutStrategy& o) {
    return RECT{o.MonitorLeft, o.MonitorTop, o.MonitorLeft + o.MonitorWidth,
                o.MonitorTop + o.MonitorHight};
}

void SetOutputRect(KvDOMAIN::DecOutStrategy& o, const RECT& r) {
    o.MonitorLeft = r.left;
    o.MonitorTop = r.top;
    o.MonitorWidth = r.right - r.left;
    o.MonitorHight = r.bottom - r.top;
}

}  // namespace

CDlgDecScreenS::CDlgDecScreenS() : CDialogEx(panox::kDecScreenSTemplate) {
    panox::RegisterPanoxTemplates();
}

CDlgDecScreenS::~CDlgDecScreenS() {
    if (g_pDecScreenS == this) g_pDecScreenS = nullptr;
}

BOOL CDlgDecScreenS::Create(CWnd* parent) {
    return CDialogEx::Create(panox::kDecScreenSTemplate, parent);
}

BOOL CDlgDecScreenS::OnInitDialog() {
    CDialogEx::OnInitDialog();
    // The canvas fills all of itself: what moves on it leaves the view beneath unpainted.
    GetQWidget()->setAttribute(Qt::WA_OpaquePaintEvent);
    return TRUE;
}

// The record is looked up at each call and not cached, so a strategy that has left the store gives
// null here. Callers have to test for that even while m_strStrategyId is set.
KvDOMAIN::DecStrategy* CDlgDecScreenS::Strategy() const {
    if (m_pStore == nullptr || m_strStrategyId.empty()) return nullptr;
    return m_pStore->Find(m_strStrategyId);
}

CDecScreenWnd* CDlgDecScreenS::MadeScreen(const std::string& outputId) const {
    const auto it = m_screens.find(outputId);
    return it == m_screens.end() ? nullptr : it->second.get();
}

// Unlike MadeScreen this can create windows: it first runs the fill as far as the output asked
// for. Use MadeScreen where a lookup must not advance the layout.
CDecScreenWnd* CDlgDecScreenS::Screen(const std::string& outputId) {
    FillUpTo(outputId);
    return MadeScreen(outputId);
}

// Position 0 means no selection and matches no screen. If two screens share a position, the one
// whose output id sorts first is returned, since the map is walked in key order.
CDecScreenWnd* CDlgDecScreenS::ScreenAt(int position) const {
    if (position == 0) return nullptr;
    for (const auto& entry : m_screens) {
        if (entry.second->WallPosition() == position) return entry.second.get();
    }
    return nullptr;
}

// The cells are keyed from 0, row by row, whereas wall positions count from 1. The old cells are
// dropped before the manager is tested, so without a manager the canvas has no cells and
// m_nGridCols is 0.
void CDlgDecScreenS::LayoutWallCells() {
    m_cells.clear();
    m_nGridCols = 0;
    if (g_pVideoWallMgr == nullptr) return;
    const KvDOMAIN::MonitorWall& wall = g_pVideoWallMgr->WallOnShow();
    CRect client;
    GetClientRect(&client);
    const std::vector<RECT> cells = panox::WallCells(
        client.Width(), client.Height(), wall.MonitorWallXScreenNum, wall.MonitorWallYScreenNum);
    for (size_t i = 0; i < cells.size(); ++i) m_cells[static_cast<int>(i)] = cells[i];
    m_nGridCols = cells.empty() ? 0 : wall.MonitorWallXScreenNum;
}

// Hiding and showing the window has the canvas drawn afresh. It is used where a newly chosen
// strategy brings no screens of its own.
void CDlgDecScreenS::Repaint() {
    ShowWindow(SW_HIDE);
    ShowWindow(SW_SHOW);
}

void CDlgDecScreenS::ClearStrategy() {
    m_strStrategyId.clear();
    DestroyScreens();
    m_nSelectedPosition = 0;
}

// The fill is stopped before the windows go, so a fill message still in the queue finds nothing to
// make. The windows are destroyed explicitly before the map releases the objects that own them.
void CDlgDecScreenS::DestroyScreens() {
    StopFill();
    for (auto& entry : m_screens) {
        if (entry.second->GetSafeHwnd() != 0) entry.second->DestroyWindow();
    }
    m_screens.clear();
}

// Null when the output's id is on show already.
CDecScreenWnd* CDlgDecScreenS::CreateScreen(size_t index, const KvDOMAIN::DecOutStrategy& output,
                                            const RECT& rect, bool visible) {
    KvDOMAIN::DecOutChann channel;
    if (m_pBusiness != nullptr) m_pBusiness->GetDecOutChann(output.DecOutChannID, channel);
    auto screen = std::make_unique<CDecScreenWnd>();
    screen->CreateScreen(this, kFirstScreenId + static_cast<UINT>(index), rect, visible);
    screen->SetWallPosition(channel.WallInnerIndex);
    if (screen->Title() != nullptr && screen->Title()->GetSafeHwnd() != 0)
        screen->Title()->SetTitleText(channel.Name);
    screen->SetBusiness(m_pBusiness);
    // For an id already in the map emplace inserts nothing: the first screen stays and the new one
    // is destroyed with its unique_ptr, at the latest on return. The caller then gets null and has
    // to look up the existing screen itself.
    const auto made = m_screens.emplace(output.DecOutStrategyID, std::move(screen));
    return made.second ? made.first->second.get() : nullptr;
}

void CDlgDecScreenS::CreateScreens() {
    KvDOMAIN::DecStrategy* strategy = Strategy();
    if (strategy == nullptr) return;
    // The loop runs over a copy, so a change to the store's list while windows are being made
    // cannot invalidate it. The screens start with an empty rectangle and get their place from
    // PlaceScreens.
    const std::vector<KvDOMAIN::DecOutStrategy> outputs = strategy->DecOutStrategyList;
    for (size_t i = 0; i < outputs.size(); ++i)
        CreateScreen(i, outputs[i], CRect(0, 0, 0, 0), true);
}

// Rewrites the stored strategy in memory: its extent becomes the client size, so one unit is one
// pixel until the canvas is resized. The screens must exist already, because each output's wall
// position is read from its screen.
void CDlgDecScreenS::FitOutputsToCells() {
    KvDOMAIN::DecStrategy* strategy = Strategy();
    if (strategy == nullptr) return;
    CRect client;
    GetClientRect(&client);
    strategy->MonitorWidth = client.Width();
    strategy->MonitorHight = client.Height();
    const int m = static_cast<int>(strategy->DecOutStrategyList.size());
    const int n = static_cast<int>(m_cells.size());
    std::vector<RECT> grid;
    // If the wall has a cell for every output, its own cells are used. Otherwise the canvas is
    // split into k by k parts: 5 outputs on a wall of 4 cells take this second way.
    if (m <= n) {
        for (const auto& cell : m_cells) grid.push_back(cell.second);
    } else {
        const int k = panox::GridSide(m);
        if (k == 0) return;
        grid = panox::SplitGrid(RECT{0, 0, client.Width(), client.Height()}, k, k);
    }
    for (KvDOMAIN::DecOutStrategy& output : strategy->DecOutStrategyList) {
        const CDecScreenWnd* screen = MadeScreen(output.DecOutStrategyID);
        if (screen == nullptr) continue;
        const int p = screen->WallPosition();
        // Positions count from 1 and the grid from 0, so position 3 takes grid[2]. An output whose
        // position is outside the grid keeps its stored rectangle.
        if (p >= 1 && p <= static_cast<int>(grid.size())) SetOutputRect(output, grid[p - 1]);
    }
}

// False when the strategy or the canvas has no extent to scale by.
bool CDlgDecScreenS::PlaceScreen(CDecScreenWnd& screen, const KvDOMAIN::DecOutStrategy& output,
                                 const KvDOMAIN::DecStrategy& strategy, const CRect& client) {
    // A screen without a window counts as placed, so that PlaceScreens goes on to the next one.
    // False is kept for a missing extent, which would stop every other output as well.
    if (screen.GetSafeHwnd() == 0) return true;
    RECT pixels;
    if (!OutputPixels(output, strategy, client, &pixels)) return false;
    screen.MoveWindow(&pixels);
    return true;
}

bool CDlgDecScreenS::OutputPixels(const KvDOMAIN::DecOutStrategy& output,
                                  const KvDOMAIN::DecStrategy& strategy, const CRect& client,
                                  RECT* pixels) {
    return panox::OutputToPixels(OutputRect(output), strategy.MonitorWidth, strategy.MonitorHight,
                                 client.Width(), client.Height(), pixels);
}

// Outputs whose screens are still to be made are skipped here. FillNext places them later by the
// client size of that moment, so a resize in the middle of a fill needs nothing more.
void CDlgDecScreenS::PlaceScreens() {
    KvDOMAIN::DecStrategy* strategy = Strategy();
    if (strategy == nullptr) return;
    CRect client;
    GetClientRect(&client);
    for (const KvDOMAIN::DecOutStrategy& output : strategy->DecOutStrategyList) {
        CDecScreenWnd* screen = MadeScreen(output.DecOutStrategyID);
        if (screen != nullptr && !PlaceScreen(*screen, output, *strategy, client)) return;
    }
}

// The fill state has to be complete before PostFill, which tests m_bFilling and, if the message
// cannot be posted, makes all the screens before it returns.
void CDlgDecScreenS::StartFill(const std::string& tourId, const std::string& disId) {
    m_strFillTour = tourId;
    m_strFillDis = disId;
    m_nMade = 0;
    m_bFilling = true;
    PostFill();
}

void CDlgDecScreenS::PostFill() {
    // A message left over from an earlier fill is still on its way when m_bFillPosted is set. It
    // will serve the new fill, so no second one is posted.
    if (!m_bFilling || m_bFillPosted) return;
    m_bFillPosted = PostMessage(kFillNextScreen) != FALSE;
    if (!m_bFillPosted) FillAll();
}

// True means that an output was handled, even if it was the last one; the fill is then already
// stopped and the PostFill that follows does nothing.
bool CDlgDecScreenS::FillNext() {
    const KvDOMAIN::DecStrategy* strategy = m_bFilling ? Strategy() : nullptr;
    if (strategy == nullptr || m_nMade >= strategy->DecOutStrategyList.size()) {
        StopFill();
        return false;
    }
    // The index is claimed before the window is made, so a call that arrives while this one is
    // running takes the next output and not the same one again.
    const size_t i = m_nMade++;
    const KvDOMAIN::DecOutStrategy& output = strategy->DecOutStrategyList[i];
    CRect client;
    GetClientRect(&client);
    // A new screen is made in its place and hidden, and shown once its cells are in theirs:
    // each of its windows is then shown, moved and painted once.
    RECT pixels{};
    // Without an extent to scale by, the screen is made empty. OnSize places it once the canvas
    // and the strategy both have one.
    if (!OutputPixels(output, *strategy, client, &pixels)) pixels = RECT{};
    CDecScreenWnd* made = CreateScreen(i, output, pixels, false);
    // When the strategy lists an output id twice, no second screen is made: the existing one is
    // moved to the later output's place and shows that output.
    CDecScreenWnd* screen = made != nullptr ? made : MadeScreen(output.DecOutStrategyID);
    if (screen != nullptr) {
        if (made == nullptr) PlaceScreen(*screen, output, *strategy, client);
        const bool selected = screen->WallPosition() == m_nSelectedPosition;
        screen->ShowOutput(output, m_strFillTour, m_strFillDis, selected);
        if (selected) Highlight(screen, true);
        const auto waiting = m_waitingMarks.find(output.DecOutStrategyID);
        if (waiting != m_waitingMarks.end()) {
            // The marks leave the map before they are applied, after ShowOutput has filled the
            // cells, and in the order they came, so the latest state is the one that stays. From
            // here on new marks find the made screen and no longer wait.
            const std::vector<Mark> marks = std::move(waiting->second);
            m_waitingMarks.erase(waiting);
            for (const Mark& mark : marks) ApplyMark(*screen, output.DecOutStrategyID, mark);
        }
        if (made != nullptr && made->GetSafeHwnd() != 0) made->ShowWindow(SW_SHOW);
    }
    if (m_nMade >= strategy->DecOutStrategyList.size()) StopFill();
    return true;
}

void CDlgDecScreenS::FillUpTo(const std::string& outputId) {
    const KvDOMAIN::DecStrategy* strategy = m_bFilling ? Strategy() : nullptr;
    if (strategy == nullptr || MadeScreen(outputId) != nullptr) return;
    const std::vector<KvDOMAIN::DecOutStrategy>& outputs = strategy->DecOutStrategyList;
    for (size_t i = m_nMade; i < outputs.size(); ++i) {
        if (outputId != outputs[i].DecOutStrategyID) continue;
        // Making the last output stops the fill and sets m_nMade back to 0, so the count alone
        // would not end this loop. With 3 outputs and i = 2, the condition holds again as 0 <= 2,
        // and it is FillNext returning false that ends it.
        while (m_nMade <= i && FillNext()) {
        }
        return;
    }
}

void CDlgDecScreenS::FillAll() {
    while (FillNext()) {
    }
}

// Marks still waiting are dropped with the fill. m_bFillPosted is left as it is, because its
// message may still be in the queue; WindowProc clears it on arrival.
void CDlgDecScreenS::StopFill() {
    m_bFilling = false;
    m_waitingMarks.clear();
    m_nMade = 0;
    m_strFillTour.clear();
    m_strFillDis.clear();
}

// Asks the business for the position because the screens do not exist yet when ShowStrategyOutput
// needs it, so ScreenAt could not find it.
int CDlgDecScreenS::OutputPosition(const KvDOMAIN::DecStrategy& strategy,
                                   const std::string& outputId) const {
    for (const KvDOMAIN::DecOutStrategy& output : strategy.DecOutStrategyList) {
        if (outputId != output.DecOutStrategyID) continue;
        KvDOMAIN::DecOutChann channel;
        if (m_pBusiness != nullptr) m_pBusiness->GetDecOutChann(output.DecOutChannID, channel);
        return channel.WallInnerIndex;
    }
    return m_nSelectedPosition;
}

void CDlgDecScreenS::LoadStrategy(KvDOMAIN::DecStrategy& strategy) {
    m_strStrategyId = strategy.DecStrategyID;
    m_nSelectedPosition = 0;
    DestroyScreens();
    if (Strategy() == nullptr || strategy.DecOutStrategyList.empty()) {
        Repaint();
        return;
    }
    // The order matters: fitting reads the wall positions from the made screens, and placing
    // scales the rectangles that fitting has just written.
    CreateScreens();
    FitOutputsToCells();
    PlaceScreens();
    for (const KvDOMAIN::DecOutStrategy& output : Strategy()->DecOutStrategyList) {
        if (CDecScreenWnd* screen = MadeScreen(output.DecOutStrategyID))
            screen->SetBoundOutput(output.DecOutStrategyID);
    }
}

// Null is accepted, so Select can pass on what ScreenAt finds. Switching a screen off also takes
// the selection from its cell.
void CDlgDecScreenS::Highlight(CDecScreenWnd* screen, bool on) {
    if (screen == nullptr) return;
    screen->SetSelected(on);
    screen->SetActive(on);
    if (!on) screen->SetSelectedCell(0);
    screen->Invalidate(FALSE);
}

// The position is stored even if no screen lies there yet; FillNext compares each new screen with
// it and highlights the match. The old screen is switched off before the position changes, since
// it is found by that position.
void CDlgDecScreenS::Select(int position) {
    if (position == m_nSelectedPosition) return;
    Highlight(ScreenAt(m_nSelectedPosition), false);
    m_nSelectedPosition = position;
    Highlight(ScreenAt(position), true);
}

void CDlgDecScreenS::ShowStrategyOutput(KvDOMAIN::DecStrategy& strategy, std::string outputId,
                                        std::string tourId, std::string disId) {
    // For another strategy everything is rebuilt through the fill. DestroyScreens has to come
    // before StartFill, as it clears the tour and display ids that StartFill sets.
    if (Strategy() == nullptr || !OnShow(strategy.DecStrategyID)) {
        m_strStrategyId = strategy.DecStrategyID;
        DestroyScreens();
        KvDOMAIN::DecStrategy* shown = Strategy();
        if (shown == nullptr || shown->DecOutStrategyList.empty()) {
            m_nSelectedPosition = 0;
            Repaint();
            return;
        }
        // Set before the fill starts, because FillNext decides by it which screen is shown as
        // selected. Without an output id the screen at position 1 is chosen.
        m_nSelectedPosition = outputId.empty() ? 1 : OutputPosition(*shown, outputId);
        StartFill(tourId, disId);
        return;
    }
    // The strategy is already on show, so its screens are kept: without an output id nothing
    // changes, and otherwise the one output is shown again and selected.
    if (outputId.empty()) return;
    CDecScreenWnd* screen = Screen(outputId);
    if (screen == nullptr) return;
    for (const KvDOMAIN::DecOutStrategy& output : Strategy()->DecOutStrategyList) {
        if (outputId != output.DecOutStrategyID) continue;
        screen->ShowOutput(output, tourId, disId, true);
        break;
    }
    Select(screen->WallPosition());
}

void CDlgDecScreenS::ShowOutputTour(std::string strategyId, std::string outputId,
                                    const KvDOMAIN::DecOutTour* tour) {
    if (!OnShow(strategyId)) return;
    CDecScreenWnd* screen = Screen(outputId);
    if (screen == nullptr) return;
    Select(screen->WallPosition());
    screen->ShowTour(outputId, tour);
}

bool CDlgDecScreenS::Waiting(const std::string& outputId) const {
    const KvDOMAIN::DecStrategy* strategy = m_bFilling ? Strategy() : nullptr;
    if (strategy == nullptr) return false;
    const std::vector<KvDOMAIN::DecOutStrategy>& outputs = strategy->DecOutStrategyList;
    for (size_t i = m_nMade; i < outputs.size(); ++i) {
        // An output further down the list with an id that already has a screen is not waiting: its
        // marks can go to that screen at once.
        if (outputId == outputs[i].DecOutStrategyID) return MadeScreen(outputId) == nullptr;
    }
    return false;
}

void CDlgDecScreenS::ApplyMark(CDecScreenWnd& screen, const std::string& outputId,
                               const Mark& mark) {
    switch (mark.kind) {
        case Mark::kActive:
            screen.SetCellsActive(outputId, mark.tourId);
            break;
        case Mark::kIdle:
            screen.SetCellsIdle(outputId, mark.tourId);
            break;
        case Mark::kCamera:
            screen.ShowCellCamera(outputId, mark.tourId, mark.disId, mark.disTourId, mark.cameraId);
            break;
    }
}

// A mark is applied if the screen is made, kept if the fill will still make it, and dropped if the
// output is not in the strategy on show.
void CDlgDecScreenS::ApplyMark(const std::string& outputId, Mark mark) {
    if (CDecScreenWnd* screen = MadeScreen(outputId)) {
        ApplyMark(*screen, outputId, mark);
        return;
    }
    if (!Waiting(outputId)) return;
    std::vector<Mark>& waiting = m_waitingMarks[outputId];
    waiting.push_back(std::move(mark));
    // The 65th mark makes the screen, and all 65 are then applied in order. This must stay the
    // last statement: FillNext erases the map entry, which leaves the reference to the waiting
    // marks dangling.
    if (waiting.size() > kMaxWaitingMarks) FillUpTo(outputId);
}

// Marks that name a strategy other than the one on show are ignored, here and in the two methods
// below.
void CDlgDecScreenS::SetTourCellsActive(std::string strategyId, std::string outputId,
                                        std::string tourId) {
    if (OnShow(strategyId)) ApplyMark(outputId, Mark{Mark::kActive, tourId, "", "", ""});
}

void CDlgDecScreenS::SetTourCellsIdle(std::string strategyId, std::string outputId,
                                      std::string tourId) {
    if (OnShow(strategyId)) ApplyMark(outputId, Mark{Mark::kIdle, tourId, "", "", ""});
}

void CDlgDecScreenS::ShowDisplayCamera(std::string strategyId, std::string outputId,
                                       std::string tourId, std::string disId, std::string disTourId,
                                       std::string cameraId) {
    if (OnShow(strategyId))
        ApplyMark(outputId, Mark{Mark::kCamera, tourId, disId, disTourId, cameraId});
}

// The screens still to be made start idle: what waits for them is moot.
void CDlgDecScreenS::ResetAllScreens() {
    m_waitingMarks.clear();
    for (auto& entry : m_screens) entry.second->ResetCells();
}

// A canvas without width or height has no scale to store by.
void CDlgDecScreenS::UpdateScreenPosition(int position, int left, int top, int right, int bottom) {
    FillAll();
    KvDOMAIN::DecStrategy* strategy = Strategy();
    if (strategy == nullptr) return;
    for (const auto& entry : m_screens) {
        if (entry.second->WallPosition() != position) continue;
        CRect client;
        GetClientRect(&client);
        int units[4];
        // The reverse of OutputPixels: the pixel edges come back as left, top, width and height in
        // strategy units. Both the stored record and the business get these four values; the
        // window itself is not moved here.
        if (!panox::PixelsToOutput(RECT{left, top, right, bottom}, strategy->MonitorWidth,
                                   strategy->MonitorHight, client.Width(), client.Height(), units))
            return;
        for (KvDOMAIN::DecOutStrategy& output : strategy->DecOutStrategyList) {
            if (entry.first != output.DecOutStrategyID) continue;
            output.MonitorLeft = units[0];
            output.MonitorTop = units[1];
            output.MonitorWidth = units[2];
            output.MonitorHight = units[3];
            if (m_pBusiness != nullptr) {
                HLV_DATA_TYPE::HLV_RECT rect{units[0], units[1], units[2], units[3]};
                m_pBusiness->UpdateDecOutStrategyPos(m_strStrategyId, entry.first, rect);
            }
            return;
        }
        return;
    }
}

// The pointers are borrowed from m_screens and dangle once DestroyScreens runs, so they must not
// be kept past a change of strategy.
void CDlgDecScreenS::GetOtherScreens(int position, std::vector<CDecScreenWnd*>& screens) {
    FillAll();
    screens.clear();
    for (const auto& entry : m_screens) {
        if (entry.second->WallPosition() != position) screens.push_back(entry.second.get());
    }
}

void CDlgDecScreenS::GetCellRects(std::vector<RECT>& rects) const {
    rects.clear();
    for (const auto& cell : m_cells) rects.push_back(cell.second);
}

// The cells are laid out anew for the new size, but the outputs keep their strategy units and are
// just scaled again, so a resize does not alter the stored layout.
void CDlgDecScreenS::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    LayoutWallCells();
    PlaceScreens();
}

// The paint fills all of the canvas: the dialog's own erase beneath it would never be seen.
BOOL CDlgDecScreenS::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

void CDlgDecScreenS::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kGround);
    // The stroke-by-stroke outline below is for grids that DrawGridLines declines; it skips the
    // empty cells and draws the others.
    if (DrawGridLines(dc)) return;
    CPen pen(PS_SOLID, 1, kGridLine);
    CPen* old = dc.SelectObject(&pen);
    for (const auto& entry : m_cells) {
        const RECT& r = entry.second;
        if (r.right <= r.left || r.bottom <= r.top) continue;
        dc.MoveTo(r.left, r.bottom - 1);
        dc.LineTo(r.left, r.top);
        dc.LineTo(r.right - 1, r.top);
        dc.LineTo(r.right - 1, r.bottom - 1);
        dc.LineTo(r.left, r.bottom - 1);
    }
    // The local pen is destroyed before dc, so the old pen has to be selected back first.
    dc.SelectObject(old);
}

// The cells' outlines, a pixel inside each cell, are the same pixels as a line along both
// sides of every column and row: a few long strokes instead of four short ones a cell, which
// a screen dragged over the canvas repaints at every step. Only for a grid without empty cells.
bool CDlgDecScreenS::DrawGridLines(CDC& dc) const {
    const int cols = m_nGridCols;
    // The cells must form full rows: 8 cells in 3 columns leave a remainder of 2 and go to the
    // per-cell outline.
    if (cols < 1 || m_cells.empty() || m_cells.size() % static_cast<size_t>(cols) != 0)
        return false;
    for (const auto& entry : m_cells) {
        const RECT& r = entry.second;
        if (r.right <= r.left || r.bottom <= r.top) return false;
    }
    // With 12 cells in 4 columns there are 3 rows, which takes 8 upright and 6 level strokes
    // instead of 48 short ones. The columns are read from the first row and the rows from the
    // first column, so row 2 starts at cell 8.
    const int rows = static_cast<int>(m_cells.size()) / cols;
    const RECT& first = m_cells.at(0);
    const RECT& last = m_cells.at(static_cast<int>(m_cells.size()) - 1);
    const int height = last.bottom - first.top, width = last.right - first.left;
    for (int c = 0; c < cols; ++c) {
        const RECT& r = m_cells.at(c);
        dc.FillSolidRect(r.left, first.top, 1, height, kGridLine);
        dc.FillSolidRect(r.right - 1, first.top, 1, height, kGridLine);
    }
    for (int row = 0; row < rows; ++row) {
        const RECT& r = m_cells.at(row * cols);
        dc.FillSolidRect(first.left, r.top, width, 1, kGridLine);
        dc.FillSolidRect(first.left, r.bottom - 1, width, 1, kGridLine);
    }
    return true;
}

LRESULT CDlgDecScreenS::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kFillNextScreen:
            // Cleared before FillNext and PostFill: if it were still set, PostFill would return at
            // once and the layout would stop after one screen.
            m_bFillPosted = false;
            if (FillNext()) PostFill();
            return 0;
        case panox::WM_WALL_CELL_DOWN:
        case panox::WM_WALL_CELL_DBLCLK:
        case panox::WM_WALL_CAMERA_DROP: {
            // For clicks wParam is the wall position to select; a camera drop leaves the selection
            // alone.
            if (message != panox::WM_WALL_CAMERA_DROP) Select(static_cast<int>(wParam));
            if (WallCellRecord* record = panox::RecordOf(lParam))
                record->DecStrategyID = m_strStrategyId;
            // The record's ownership passes to the view with the message, so it must not be
            // touched after SendMessage. Without a parent there is nobody to take it and it is
            // deleted here.
            if (CWnd* view = GetParent()) {
                view->SendMessage(message, 0, lParam);
            } else {
                delete panox::RecordOf(lParam);
            }
            return 0;
        }
        default:
            return CDialogEx::WindowProc(message, wParam, lParam);
    }
}

// The global pointer goes first, so that nothing reaches the canvas through it during the
// teardown. The screens are destroyed before the base class handles the message.
void CDlgDecScreenS::OnDestroy() {
    if (g_pDecScreenS == this) g_pDecScreenS = nullptr;
    DestroyScreens();
    m_cells.clear();
    m_nGridCols = 0;
    CDialogEx::OnDestroy();
}
