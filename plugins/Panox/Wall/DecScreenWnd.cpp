/*
 * Shows one tour of an output as a split of child cells under a title band, and paints the frames
 * around them. ShowOutput and ShowTour pick the tour, SetSplitCount makes and places the cells,
 * and BindTourCells records in m_displays which display has which cell, for ShowCellCamera to look
 * up. ShowTour and the cell updates drop calls that name an output other than the bound one. Mouse
 * input runs upwards: WindowProc feeds the drag base class, and SendUp adds the bound ids to a
 * heap record for the parent. CreateScreen must come first, since the layout reads the client
 * area.
 */
#include "plugins/Panox/Wall/DecScreenWnd.h"

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "UiKit/SkinXml.h"
#include "plugins/Panox/PanoxModule.h"
#include "plugins/Panox/Wall/DecSubScreenWnd.h"
#include "plugins/Panox/Wall/ScreenWndTitle.h"
#include "plugins/Panox/Wall/WallCellRecord.h"

namespace {

constexpr UINT kTitleId = 10000;
constexpr UINT kFirstCellId = 22000;
constexpr UINT kTitleDown = WM_USER + 3000;
constexpr UINT kTitleDblClk = WM_USER + 3001;
constexpr UINT kTitleUp = WM_USER + 3002;
constexpr UINT kTitleMove = WM_USER + 3005;
const char* const kNoMonitor = "NO MONITOR";

// The result points into the output's own list, so it is good only while that output lives
// unchanged.
const KvDOMAIN::DecOutTour* FindTour(const KvDOMAIN::DecOutStrategy& output,
                                     const std::string& tourId) {
    for (const KvDOMAIN::DecOutTour& tour : output.DecOutTourList) {
        if (tourId == tour.DecOutTourId) return &tour;
    }
    return nullptr;
}

// The one-pixel frame whose corners are (l, t) and (r, b), both inside it.
void Outline(CDC& dc, COLORREF colour, int l, int t, int r, int b) {
    // Both ends are drawn, hence the + 1: from l = 9 to r = 20 the horizontal lines are 12 pixels
    // wide. Equal corners still give one pixel.
    if (r < l || b < t) return;
    dc.FillSolidRect(l, t, r - l + 1, 1, colour);
    dc.FillSolidRect(l, b, r - l + 1, 1, colour);
    dc.FillSolidRect(l, t, 1, b - t + 1, colour);
    dc.FillSolidRect(r, t, 1, b - t + 1, colour);
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the cell
// and title classes, and unique_ptr needs the full types to destroy them.
CDecScreenWnd::CDecScreenWnd() = default;

CDecScreenWnd::~CDecScreenWnd() { DestroyCells(); }

bool CDecScreenWnd::CreateScreen(CWnd* parent, UINT id, const RECT& rect, bool visible) {
    if (!Create(rect, parent, id, visible)) return false;
    SkinXml::GetInstance()->GetDialogStyle("Function", "DecodeWall", "DlgScreenWnd", m_style);
    LOGFONT lf{};
    lf.lfHeight = m_style.captionFontSize;
    lf.lfWeight = 700;
    // A face name too long for the buffer is cut short and still ends with a zero.
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", m_style.captionFontFace.c_str());
    m_captionFont.CreateFontIndirect(&lf);
    if (m_pTitle == nullptr) {
        m_pTitle = std::make_unique<CScreenWndTitle>();
        CRect client;
        GetClientRect(&client);
        m_pTitle->Create(panox::ScreenTitleRect(client.Width()), this, panox::ImageModule(),
                         kTitleId);
        m_pTitle->ShowWindow(SW_SHOWNORMAL);
        for (Slot& slot : m_slots) slot = Slot{};
    }
    return true;
}

CDecSubScreenWnd* CDecScreenWnd::Cell(int n) const {
    // Slot 0 exists only to keep the numbering 1-based and is not handed out; callers must expect
    // null for any number out of range.
    return n >= 1 && n <= panox::kMaxScreenCells ? m_slots[n].cell.get() : nullptr;
}

bool CDecScreenWnd::HasCellWindow(int n) const {
    const CDecSubScreenWnd* cell = Cell(n);
    return cell != nullptr && cell->GetSafeHwnd() != 0;
}

// Adds missing cells but removes none, which is why ShowTour calls DestroyCells before changing
// the count. The same n returns at once, so destroying the cells and then asking for the same
// count would leave the slots without cells.
void CDecScreenWnd::SetSplitCount(int n) {
    if (n == m_nCellCount) return;
    m_nCellCount = n;
    m_nSplitMode = panox::SplitMode(n);
    // Each cell is made where it goes, not moved there after.
    CRect client;
    GetClientRect(&client);
    const std::vector<RECT> rects =
        panox::SplitCellArea(client.Width(), client.Height(), m_nSplitMode);
    // A cell the layout has no place for still gets a window, made with an empty rectangle.
    for (int i = 1; i <= n; ++i)
        EnsureCell(
            i, i <= static_cast<int>(rects.size()) ? panox::CellWindowRect(rects[i - 1]) : RECT{});
    LayoutCells();
    PlaceChildren();
}

// Cells are made on the window's thread only, so no lock is needed around their creation.
void CDecScreenWnd::EnsureCell(int i, const RECT& rect) {
    if (i < 1 || i > panox::kMaxScreenCells || m_slots[i].cell != nullptr) return;
    auto cell = std::make_unique<CDecSubScreenWnd>();
    cell->Create(rect, this, kFirstCellId + i);
    cell->SetNumber(i);
    // The pointer is handed over only at creation, so SetBusiness has to run before the cells are
    // made; a later call does not reach them.
    cell->SetBusiness(m_pBusiness);
    m_slots[i] = Slot{RECT{}, std::move(cell)};
}

void CDecScreenWnd::LayoutCells() {
    // Cleared for all slots, so one past the current count keeps no old rectangle and Framed
    // rejects it.
    for (Slot& slot : m_slots) slot.rect = RECT{};
    if (m_nSplitMode < 1) return;
    CRect client;
    GetClientRect(&client);
    const std::vector<RECT> rects =
        panox::SplitCellArea(client.Width(), client.Height(), m_nSplitMode);
    for (int n = 1; n <= m_nCellCount && n <= static_cast<int>(rects.size()); ++n) {
        m_slots[n].rect = HasCellWindow(n) ? panox::CellWindowRect(rects[n - 1]) : rects[n - 1];
    }
}

void CDecScreenWnd::PlaceChildren() {
    CRect client;
    GetClientRect(&client);
    if (m_pTitle != nullptr && m_pTitle->GetSafeHwnd() != 0) {
        const RECT title = panox::ScreenTitleRect(client.Width());
        m_pTitle->MoveWindow(&title);
    }
    // Runs over all slots rather than the current count, so a cell outside the layout shrinks to
    // its empty rectangle instead of staying where it was.
    for (int n = 1; n <= panox::kMaxScreenCells; ++n) {
        if (HasCellWindow(n)) m_slots[n].cell->MoveWindow(&m_slots[n].rect);
    }
}

// Can run twice, from OnDestroy and again from the destructor, as empty slots are skipped. The
// cell count and the rectangles are left for SetSplitCount to update.
void CDecScreenWnd::DestroyCells() {
    for (Slot& slot : m_slots) {
        if (slot.cell == nullptr) continue;
        if (slot.cell->GetSafeHwnd() != 0) slot.cell->DestroyWindow();
        slot.cell.reset();
    }
}

// A cell's number is the display's place in the tour: the third display goes to cell 3. Displays
// past the last cell are still entered in m_displays, so a number found there need not have a
// cell. When an id repeats, emplace keeps the first number, which is also the one returned.
int CDecScreenWnd::BindTourCells(const KvDOMAIN::DecOutTour& tour, const std::string& disId) {
    m_displays.clear();
    int found = 0;
    int p = 0;
    for (const KvDOMAIN::DecDisStrategy& display : tour.DecDisStrategyList) {
        ++p;
        m_displays.emplace(display.DecDisStrategyID, p);
        if (CDecSubScreenWnd* cell = Cell(p)) cell->SetDisStrategy(display.DecDisStrategyID);
        if (found == 0 && !disId.empty() && disId == display.DecDisStrategyID) found = p;
    }
    return found;
}

// Clears the cell selection. When the new tour has as many displays as the old one, the cell
// windows are kept and only bound anew.
void CDecScreenWnd::ShowTour(std::string outputId, const KvDOMAIN::DecOutTour* tour) {
    if (outputId != m_strOutputId || tour == nullptr) return;
    m_strTourId = tour->DecOutTourId;
    m_nSelectedCell = 0;
    const int n = static_cast<int>(tour->DecDisStrategyList.size());
    if (n != m_nCellCount) {
        DestroyCells();
        SetSplitCount(n);
    }
    Invalidate(FALSE);
    BindTourCells(*tour, "");
}

// For the output already bound, an empty tourId clears the screen only if the output has no tours;
// the tour on show just has its selection moved, and another tour gets its cells rebuilt or
// rebound. For a newly bound output, an empty or unknown tourId falls back to the first tour.
void CDecScreenWnd::ShowOutput(const KvDOMAIN::DecOutStrategy& output, std::string tourId,
                               std::string disId, bool selected) {
    const KvDOMAIN::DecOutTour empty;
    if (m_strOutputId == output.DecOutStrategyID) {
        if (tourId.empty()) {
            if (!output.DecOutTourList.empty()) return;
            m_nSelectedCell = 0;
            DestroyCells();
            SetSplitCount(0);
            Invalidate(FALSE);
            return;
        }
        if (tourId == m_strTourId) {
            const auto it = m_displays.find(disId);
            // Without a known display id the selection stays as it is, even when selected is
            // false.
            if (disId.empty() || it == m_displays.end()) return;
            m_nSelectedCell = selected ? it->second : 0;
            Invalidate(FALSE);
            return;
        }
        m_strTourId = tourId;
        const KvDOMAIN::DecOutTour* found = FindTour(output, tourId);
        // An id missing from the list gives the empty tour, so n is 0 and the screen is cleared,
        // while m_strTourId keeps the id asked for.
        const KvDOMAIN::DecOutTour& tour = found != nullptr ? *found : empty;
        const int n = static_cast<int>(tour.DecDisStrategyList.size());
        if (n == 0) {
            m_nSelectedCell = 0;
            DestroyCells();
            SetSplitCount(0);
            Invalidate(FALSE);
            return;
        }
        if (n != m_nCellCount) {
            DestroyCells();
            SetSplitCount(n);
        }
        const int p = BindTourCells(tour, disId);
        // The display asked for wins: if it is the third, cell 3 is marked whatever selected says.
        // Otherwise a selected screen marks cell 1 and an unselected one none.
        m_nSelectedCell = p != 0 ? p : selected ? 1 : 0;
        Invalidate(FALSE);
        return;
    }
    // Bound before the test for an empty list, so ShowTour accepts later calls for this output
    // even if it has no tours yet.
    m_strOutputId = output.DecOutStrategyID;
    if (output.DecOutTourList.empty()) return;
    const KvDOMAIN::DecOutTour* tour = tourId.empty() ? nullptr : FindTour(output, tourId);
    if (tour != nullptr) {
        m_strTourId = tourId;
        if (tour->DecDisStrategyList.empty()) return;
        SetSplitCount(static_cast<int>(tour->DecDisStrategyList.size()));
        const int p = BindTourCells(*tour, disId);
        m_nSelectedCell = p != 0 ? p : selected ? 1 : 0;
        Invalidate(FALSE);
        return;
    }
    // The cells are bound with no display to look for, so selected plays no part in this fallback.
    const KvDOMAIN::DecOutTour& first = output.DecOutTourList.front();
    m_strTourId = first.DecOutTourId;
    if (first.DecDisStrategyList.empty()) return;
    SetSplitCount(static_cast<int>(first.DecDisStrategyList.size()));
    BindTourCells(first, "");
}

void CDecScreenWnd::SetCellsActive(std::string outputId, std::string tourId) {
    if (outputId != m_strOutputId || tourId != m_strTourId) return;
    for (int n = 1; n <= m_nCellCount && n <= panox::kMaxScreenCells; ++n) {
        if (HasCellWindow(n)) m_slots[n].cell->SetActive();
    }
}

void CDecScreenWnd::SetCellsIdle(std::string outputId, std::string tourId) {
    if (outputId != m_strOutputId || tourId != m_strTourId) return;
    ResetCells();
}

// Unlike SetCellsIdle this compares no ids and acts on whatever tour is on show.
void CDecScreenWnd::ResetCells() {
    for (int n = 1; n <= m_nCellCount && n <= panox::kMaxScreenCells; ++n) {
        if (HasCellWindow(n)) m_slots[n].cell->SetIdle();
    }
}

void CDecScreenWnd::ShowCellCamera(std::string outputId, std::string tourId, std::string disId,
                                   std::string disTourId, std::string cameraId) {
    if (outputId != m_strOutputId || tourId != m_strTourId) return;
    const auto it = m_displays.find(disId);
    // A display can have a number without a cell, such as the 17th of a tour; its camera is
    // ignored.
    if (it == m_displays.end() || !HasCellWindow(it->second)) return;
    m_slots[it->second].cell->ShowCamera(disTourId, cameraId);
}

// The rectangles must be worked out before PlaceChildren, which moves each cell to whatever its
// slot holds.
void CDecScreenWnd::OnSize(UINT type, int cx, int cy) {
    CDragWnd::OnSize(type, cx, cy);
    LayoutCells();
    PlaceChildren();
}

// Reports the background as erased, because OnPaint lays down its own; erasing first would only
// add flicker.
BOOL CDecScreenWnd::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

void CDecScreenWnd::OnPaint() {
    CPaintDC dc(this);
    if (PaintFullSplit(dc)) return;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    dc.FillSolidRect(&client, m_style.bodyColor.ToColorRef());
    // The cells cover the text; its layout is the dearest part of a paint while a screen is
    // dragged over the others.
    if (m_nCellCount == 0) {
        CRect text(1, 21, w - 1, h - 1);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(m_style.captionTextColor.ToColorRef());
        CFont* old = m_captionFont.IsCreated() ? dc.SelectObject(&m_captionFont) : nullptr;
        const UINT format = DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL;
        // DT_CALCRECT changes the rectangle it is given, so the text is measured on a copy. In a
        // client 120 high the text area is 98 high; a text of 14 gives an inset of 42 and is drawn
        // from 63 to 77.
        CRect measure = text;
        const int th = dc.DrawText(kNoMonitor, -1, &measure, format | DT_CALCRECT);
        const int inset = (text.Height() - th) / 2;
        text.top += inset;
        text.bottom -= inset;
        dc.DrawText(kNoMonitor, -1, &text, format);
        if (old != nullptr) dc.SelectObject(old);
    }
    Outline(dc, m_bSelected ? SelectedBorderColour() : BorderColour(), 0, 0, w - 1, h - 1);
    for (int n = 1; n <= panox::kMaxScreenCells; ++n) {
        if (!Framed(n)) continue;
        const RECT& r = m_slots[n].rect;
        // Right and bottom lie one past the cell's last pixel, so the frame runs just outside it:
        // a cell with left 10 and right 20 gets lines at columns 9 and 20.
        Outline(dc, n == m_nSelectedCell ? SelectedBorderColour() : BorderColour(), r.left - 1,
                r.top - 1, r.right, r.bottom);
    }
}

bool CDecScreenWnd::Framed(int n) const {
    const RECT& r = m_slots[n].rect;
    return HasCellWindow(n) && r.right > r.left && r.bottom > r.top;
}

// The frames of a full split lie side by side, each on its own pixels, and with the cells
// they tile the whole area of the split: what of it is not under a cell is frame. When the
// split reaches the screen's border on three sides, as the cell layout lays it, the screen is
// one fill of the frame colour, the band above the split the body, and only a selected
// screen's border or cell is drawn over them. The frames are all the screen paints around its
// opaque cells, so every fill is clipped to a region of thin lines: two fills instead of six
// is what makes a new screen's first paint cheap, and a screen dragged over the others.
bool CDecScreenWnd::PaintFullSplit(CDC& dc) const {
    const int k = m_nSplitMode, cells = k * k;
    if (k < 1 || cells > panox::kMaxScreenCells) return false;
    // The shortcut needs exactly cells 1 to k * k framed: for k = 2, cells 1 to 4 and none of 5 to
    // 16. If only three of those four exist, OnPaint draws the frames one by one instead.
    for (int n = 1; n <= panox::kMaxScreenCells; ++n) {
        if (Framed(n) != (n <= cells)) return false;
    }
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    const RECT& first = m_slots[1].rect;
    const RECT& last = m_slots[cells].rect;
    const int left = first.left - 1, top = first.top - 1;
    const int width = last.right - left + 1, height = last.bottom - top + 1;
    // In a 200 by 120 client, cell 1 at (2, 22) gives left 1 and top 21, and a last cell with
    // right 198 and bottom 118 gives width 198 and height 98. Then 1 + 198 = 199 and 21 + 98 = 119
    // meet the border lines at 199 and 119, so the test passes.
    const bool spansToBorder = left == 1 && left + width == w - 1 && top + height == h - 1 &&
                               top >= 1 && top < h - 1;
    if (spansToBorder) {
        dc.FillSolidRect(0, 0, w, h, BorderColour());
        dc.FillSolidRect(1, 1, w - 2, top - 1, m_style.bodyColor.ToColorRef());
        if (m_bSelected) Outline(dc, SelectedBorderColour(), 0, 0, w - 1, h - 1);
    } else {
        dc.FillSolidRect(0, 0, w, top, m_style.bodyColor.ToColorRef());
        Outline(dc, m_bSelected ? SelectedBorderColour() : BorderColour(), 0, 0, w - 1, h - 1);
        dc.FillSolidRect(left, top, width, height, BorderColour());
    }
    // Drawn last, as the fills above would cover it.
    if (m_nSelectedCell >= 1 && m_nSelectedCell <= cells) {
        const RECT& r = m_slots[m_nSelectedCell].rect;
        Outline(dc, SelectedBorderColour(), r.left - 1, r.top - 1, r.right, r.bottom);
    }
    return true;
}

void CDecScreenWnd::FillRecord(LPARAM lParam) const {
    WallCellRecord* record = panox::RecordOf(lParam);
    if (record == nullptr) return;
    record->DecOutStrategyID = m_strOutputId;
    record->DecOutTourId = m_strTourId;
}

// With a parent, the record must not be touched after the send, since this class no longer frees
// it. Without one it is deleted here, or it would leak.
void CDecScreenWnd::SendUp(UINT message, WPARAM wParam, LPARAM lParam) {
    FillRecord(lParam);
    if (CWnd* canvas = GetParent()) {
        canvas->SendMessage(message, wParam, lParam);
    } else {
        delete panox::RecordOf(lParam);
    }
}

CPoint CDecScreenWnd::ClientPoint(const POINT* screen) const {
    POINT p{};
    if (screen != nullptr)
        p = *screen;
    else
        GetCursorPos(&p);
    ScreenToClient(&p);
    return CPoint(p.x, p.y);
}

void CDecScreenWnd::OnLButtonDown(UINT flags, CPoint point) {
    CDragWnd::OnLButtonDown(flags, point);
    SendUp(panox::WM_WALL_CELL_DOWN, static_cast<WPARAM>(WallPosition()),
           reinterpret_cast<LPARAM>(new WallCellRecord));
}

// A cell press or double-click arrives with the cell's number in wParam; that number becomes the
// selected cell, and the screen's own wall position goes up in its place. Title messages bring no
// record, so a new one is made for them.
LRESULT CDecScreenWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const WPARAM position = static_cast<WPARAM>(WallPosition());
    switch (message) {
        case kTitleDown:
            CDragWnd::OnLButtonDown(0, ClientPoint(reinterpret_cast<const POINT*>(lParam)));
            SendUp(panox::WM_WALL_CELL_DOWN, position,
                   reinterpret_cast<LPARAM>(new WallCellRecord));
            return 0;
        case kTitleDblClk:
            SendUp(panox::WM_WALL_CELL_DBLCLK, position,
                   reinterpret_cast<LPARAM>(new WallCellRecord));
            return 0;
        // Releases and moves end here: they only drive the drag and are not sent to the parent by
        // this class.
        case kTitleUp:
        case panox::WM_WALL_CELL_UP:
            CDragWnd::OnLButtonUp(0, ClientPoint(reinterpret_cast<const POINT*>(lParam)));
            return 0;
        case kTitleMove:
        case panox::WM_WALL_CELL_MOVE:
            CDragWnd::OnMouseMove(0, ClientPoint(reinterpret_cast<const POINT*>(lParam)));
            return 0;
        case panox::WM_WALL_CELL_DOWN: {
            const CDecSubScreenWnd* cell = Cell(static_cast<int>(wParam));
            // Here lParam holds the record, not a point, so the cell is asked where it was
            // pressed. For a number without a cell, null makes ClientPoint use the cursor's
            // position.
            const POINT press = cell != nullptr ? cell->PressPoint() : POINT{};
            CDragWnd::OnLButtonDown(MK_LBUTTON, ClientPoint(cell != nullptr ? &press : nullptr));
            m_nSelectedCell = static_cast<int>(wParam);
            Invalidate(FALSE);
            SendUp(message, position, lParam);
            return 0;
        }
        case panox::WM_WALL_CELL_DBLCLK:
            m_nSelectedCell = static_cast<int>(wParam);
            SendUp(message, position, lParam);
            return 0;
        case panox::WM_WALL_CAMERA_DROP:
            // Position 0 goes up for a drop, so only the ids in the record tell the parent which
            // screen it came from.
            SendUp(message, 0, lParam);
            return 0;
        default:
            return CDragWnd::WindowProc(message, wParam, lParam);
    }
}

void CDecScreenWnd::OnDestroy() {
    // The cells go before the base class does its part; the destructor then finds the slots empty.
    DestroyCells();
    CDragWnd::OnDestroy();
}
