/*
 * Keeps the segments of one playback window, paints them against the shared time axis and turns
 * mouse input into panning, selection and play requests. AddMark and ClearMarks change the
 * segments and raise marksVersion_, which is how Runs, called from OnPaint, learns that its kept
 * rectangles are out of date. A click goes through MarkAtX to StartPlay, and PlayRecord reaches
 * StartPlay directly; both are refused while playHeld_ is set, until OnTimer clears it. The skin
 * has to be set before Create, because OnCreate already uses it.
 */
#include "plugins/Rewa/Records/RecordInfoSlider.h"

#include <algorithm>
#include <cstdio>

#include <QPainter>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Menu.h"
#include "Platform/Ui/Pen.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/MenuCH.h"
#include "UiKit/MouseLeave.h"
#include "plugins/Common/SkinCursor.h"
#include "plugins/Rewa/Axis/TimeAxisManager.h"
#include "plugins/Rewa/Grid/DlgPlaybackView.h"
#include "plugins/Rewa/Records/AxisGeometry.h"
#include "plugins/Rewa/Records/DlgMarkAdd.h"
#include "plugins/Rewa/RewaGlobals.h"

namespace {

constexpr UINT_PTR kPlayHoldTimer = 1;
constexpr int kHandCursor = 1023;
constexpr COLORREF kTypeColours[] = {RGB(103, 121, 254), RGB(59, 151, 255), RGB(206, 7, 7)};
constexpr COLORREF kLabelText = RGB(114, 114, 114);
constexpr const char* kBusyText = "正在请求回放操作，请稍候再操作";

bool CtrlHeld(UINT flags) { return (flags & MK_CONTROL) != 0; }

}  // namespace

CRecordInfoSlider::CRecordInfoSlider() : background_(RGB(255, 0, 0)) {}

CRecordInfoSlider::~CRecordInfoSlider() {
    // The tip's window has to go while its object still exists; the unique_ptr deletes the object
    // after this body. There is no tip if Create never ran.
    if (tip_ != nullptr) tip_->DestroyWindow();
}

COLORREF CRecordInfoSlider::ColourOfType(int type) {
    // A type outside 0 to 2 gets the colour of type 0 instead of reading past the table.
    return type >= 0 && type < 3 ? kTypeColours[type] : kTypeColours[0];
}

// Bit 2 is tested first and wins: flags 6 give type 2, flags 4 give type 1, and flags with neither
// bit give type 0.
int CRecordInfoSlider::TypeOfFlags(int flags) {
    if (flags & 2) return 2;
    if (flags & 4) return 1;
    return 0;
}

BOOL CRecordInfoSlider::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // The tip belongs to the row's parent and is made once, so a repeated Create keeps the first
    // one.
    if (tip_ == nullptr) {
        tip_ = std::make_unique<CDlgCommonInfoTip>(nullptr);
        tip_->CreateTip(parent);
    }
    return CreateEx(0, "CRecordInfoSlider", "", style, rect, parent, id);
}

int CRecordInfoSlider::OnCreate(LPCREATESTRUCT cs) {
    CWnd::OnCreate(cs);
    labelFont_.CreateFont(15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 1, 0, 0, 0, 0,
                          "Arial");
    // Qt shows a window's own cursor whenever the pointer is over it.
    plugin::SetSkinCursor(*this, skin_, kHandCursor);
    return 0;
}

void CRecordInfoSlider::OnDestroy() {
    KillTimer(kPlayHoldTimer);
    // With the timer gone OnTimer can no longer end the hold, and a window created again on this
    // object would refuse every play.
    playHeld_ = false;
    CWnd::OnDestroy();
}

void CRecordInfoSlider::SetMargin(int left, int right) {
    leftMargin_ = left;
    rightMargin_ = right;
}

// Marks are kept in the order they are added, overlaps and duplicates included: a later one is
// painted over an earlier one, while a click finds the earlier one first. The start must not lie
// after the end, as MarkAtX clamps between them. Nothing is repainted from here.
bool CRecordInfoSlider::AddMark(uint32_t start, uint32_t end, int flags) {
    marks_.push_back(CMark{TypeOfFlags(flags), start, end});
    ++marksVersion_;
    return true;
}

// Uses the client rectangle stored by the last OnSize, so clicks can be matched outside a paint.
CRect CRecordInfoSlider::TimeArea() const {
    return rewa::SliderTimeArea(client_, leftMargin_, rightMargin_);
}

void CRecordInfoSlider::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    GetClientRect(&client_);
}

BOOL CRecordInfoSlider::OnEraseBkgnd(CDC*) { return TRUE; }

// Straight into the paint DC: the window system already paints into a back buffer, and a
// second one cost half again as much as the drawing itself.
void CRecordInfoSlider::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, background_);
    const CRect area = rewa::SliderTimeArea(c, leftMargin_, rightMargin_);
    // The type colours are made once: making one per fill was a good part of the fill's cost.
    const auto fill = [](int type) {
        const COLORREF colour = ColourOfType(type);
        return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    };
    // Indexed by run.type, which stays within 0 to 2 because AddMark takes its types from
    // TypeOfFlags.
    static const QColor kFills[] = {fill(0), fill(1), fill(2)};
    QPainter* painter = dc.GetPainter();
    if (painter != nullptr)
        for (const Run& run : Runs(area)) painter->fillRect(run.rect, kFills[run.type]);
    // Drawn after the segments so that the white lines lie on top of them.
    if (g_nPlaybackTabMode == kGeneralQueryMode) DrawSelection(dc, area);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kLabelText);
    CFont* old = dc.SelectObject(&labelFont_);
    char label[16];
    std::snprintf(label, sizeof label, "窗口%02d", window_);
    dc.TextOut(c.left + 5, c.top + 3, label, -1);
    dc.SelectObject(old);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&black);
    dc.MoveTo(c.left + kLabelLineX, c.bottom);
    // LineTo leaves out its end point, so going to one above the top is what colours the top row.
    dc.LineTo(c.left + kLabelLineX, c.top - 1);
    dc.SelectObject(oldPen);
}

// A day of one-minute recordings is a run of pixel-wide rectangles: touching neighbours of
// one colour are filled as one, and the rectangles are kept for the paints that follow.
const std::vector<CRecordInfoSlider::Run>& CRecordInfoSlider::Runs(const CRect& area) {
    const TimeAxisManager& axis = rewa::PageAxis();
    // Holds everything the rectangles depend on. The version number stands for the whole mark
    // list, which spares comparing it; margins and size come in through the area.
    const RunsKey key{axis.GetStartTime(), axis.GetSecondsPerTick(), axis.GetTickWidth(), area,
                      marksVersion_};
    if (runsKnown_ && key == runsKey_) return runs_;
    runs_.clear();
    const rewa::AxisPixels pixels(axis);
    for (const CMark& mark : marks_) {
        CRect r;
        if (!pixels.SegmentRect(mark.start, mark.end, area, &r)) continue;
        const int type = mark.type;
        if (!runs_.empty()) {
            // Only the last run is a candidate for merging, so a mark of another type in between
            // starts a new run and the painting order is kept.
            Run& last = runs_.back();
            // QRect::right() is the last column inside, while CRect's right is one past it. If the
            // last run covers columns 10 to 19, a rectangle starting at 20 touches it and is
            // merged; one starting at 21 leaves a gap and gets its own run.
            if (type == last.type && r.left <= last.rect.right() + 1 &&
                r.right >= last.rect.left()) {
                last.rect.setLeft(std::min<int>(last.rect.left(), r.left));
                // The -1 turns the exclusive right into an inclusive one: 30 becomes column 29.
                // Taking the maximum keeps the run from shrinking when the new mark lies inside
                // it.
                last.rect.setRight(std::max<int>(last.rect.right(), r.right - 1));
                continue;
            }
        }
        runs_.push_back(Run{QRect(r.left, r.top, r.Width(), r.Height()), type});
    }
    runsKey_ = key;
    runsKnown_ = true;
    return runs_;
}

// White lines along the top and bottom of the selection, closed at the ends it has in view.
void CRecordInfoSlider::DrawSelection(CDC& dc, const CRect& area) const {
    // A start of 0 means no selection, and a span that is empty or reversed is not drawn either.
    if (selStart_ == 0 || selStart_ >= selEnd_) return;
    CRect r;
    if (!rewa::SegmentRect(rewa::PageAxis(), selStart_, selEnd_, area, &r)) return;
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = dc.SelectObject(&white);
    dc.MoveTo(r.left, r.top);
    dc.LineTo(r.right, r.top);
    dc.MoveTo(r.left, r.bottom - 1);
    dc.LineTo(r.right, r.bottom - 1);
    if (rewa::PageAxis().XOfTime(selStart_, area.left) >= area.left) {
        dc.MoveTo(r.left, r.top);
        dc.LineTo(r.left, r.bottom);
    }
    if (rewa::PageAxis().XOfTime(selEnd_, area.left) <= area.right) {
        dc.MoveTo(r.right - 1, r.top);
        dc.LineTo(r.right - 1, r.bottom);
    }
    dc.SelectObject(old);
}

void CRecordInfoSlider::OnLButtonDown(UINT flags, CPoint point) {
    CWnd::OnLButtonDown(flags, point);
    SetCapture();
    // Set before the hold is checked, so a press whose play is refused can still pan the axis.
    pressed_ = true;
    last_ = point;
    rewa::PageAxis().NotifyHover(0);
    if (playHeld_) {
        RefuseWhileHeld();
        return;
    }
    uint32_t t = 0;
    const CMark* mark = MarkAtX(point.x, &t);
    if (mark == nullptr) return;
    // The mark points into marks_ and is good only until that list changes, so its end is copied
    // before the play request goes out.
    playStart_ = t;
    playEnd_ = mark->end;
    StartPlay();
}

const CMark* CRecordInfoSlider::MarkAtX(int x, uint32_t* t) const {
    // The first pass takes the exact time, with both ends counted as inside; where two marks share
    // a second, the one added first wins.
    const uint32_t at = rewa::PageAxis().TimeAtX(x, leftMargin_);
    for (const CMark& mark : marks_) {
        if (mark.start <= at && at <= mark.end) {
            *t = at;
            return &mark;
        }
    }
    // The second pass is for marks narrower than a pixel's worth of time. At 60 seconds per pixel,
    // a click on the column starting at 1020 misses a mark from 1030 to 1045 by time but hits its
    // painted rectangle, and the clamp then gives 1030.
    const rewa::AxisPixels pixels(rewa::PageAxis());
    const CRect area = TimeArea();
    for (const CMark& mark : marks_) {
        CRect r;
        if (pixels.SegmentRect(mark.start, mark.end, area, &r) && r.left <= x && x < r.right) {
            *t = std::clamp(at, mark.start, mark.end);
            return &mark;
        }
    }
    return nullptr;
}

void CRecordInfoSlider::OnMouseMove(UINT flags, CPoint point) {
    if (!tracking_) tracking_ = TrackMouseLeave(*this);
    TimeAxisManager& axis = rewa::PageAxis();
    // While the button is down, moves only pan: neither the hover time nor the selection is
    // touched.
    if (pressed_) {
        if (point.x != last_.x && axis.GetStartTime() != 0) {
            axis.MoveByPixels(last_.x - point.x);
            axis.NotifyChanged();
        }
        last_ = point;
        return;
    }
    if (axis.GetStartTime() == 0) return;
    // Counted from the left edge of the time area, as the scale does with its own margin, so that
    // both report the same offset for the same time.
    axis.NotifyHover(point.x - leftMargin_);
    if (CtrlHeld(flags)) ExtendSelection(axis.TimeAtX(point.x, leftMargin_));
}

// The selection starts at the segment under the pointer and follows the pointer right while
// it stays inside a segment.
void CRecordInfoSlider::ExtendSelection(uint32_t t) {
    // With marks 100 to 200 and 300 to 400, a first move at 150 selects 100 to 150. Going on to
    // 320 makes it 100 to 320, gap included; a move at 250 is in no mark and changes nothing. A
    // time before the selection's start begins a new selection at that mark's start.
    for (const CMark& mark : marks_) {
        if (mark.start > t || t > mark.end) continue;
        if (selStart_ == 0 || t < selStart_) {
            selStart_ = mark.start;
            selEnd_ = t;
        } else {
            selEnd_ = t;
        }
        Invalidate(FALSE);
        return;
    }
}

void CRecordInfoSlider::ClearSelection() {
    selStart_ = selEnd_ = 0;
    Invalidate(FALSE);
}

void CRecordInfoSlider::OnLButtonUp(UINT flags, CPoint point) {
    CWnd::OnLButtonUp(flags, point);
    ReleaseCapture();
    pressed_ = false;
}

void CRecordInfoSlider::OnMouseLeave() {
    tracking_ = false;
    rewa::PageAxis().NotifyHover(0);
}

void CRecordInfoSlider::OnRButtonUp(UINT flags, CPoint point) {
    CWnd::OnRButtonUp(flags, point);
    // The same conditions under which the selection is drawn, so the menu cannot open for a span
    // that is not on the screen.
    if (g_nPlaybackTabMode != kGeneralQueryMode || selStart_ == 0 || selStart_ >= selEnd_) return;
    const uint32_t t = rewa::PageAxis().TimeAtX(point.x, leftMargin_);
    if (t < selStart_ || t > selEnd_) return;
    CMenuCH menu;
    menu.CreatePopupMenu();
    menu.SetBitmapModule(skin_);
    menu.SetItemHeight(24);
    menu.SetItemWidth(120);
    menu.AppendMenu(MF_ENABLED, kCancelSelection, "取消选择");
    menu.AppendMenu(MF_ENABLED, kAddLabel, "添加标签");
    CPoint screen = point;
    ClientToScreen(&screen);
    // TPM_RETURNCMD makes the call return the chosen id; closing the menu without a choice returns
    // 0, which matches neither command.
    const UINT chosen = static_cast<UINT>(
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, screen.x, screen.y, this));
    if (chosen == kCancelSelection) ClearSelection();
    if (chosen == kAddLabel) AddLabelForSelection();
}

void CRecordInfoSlider::AddLabelForSelection() {
    CDlgMarkAdd dialog(this);
    dialog.SetSkinModule(skin_);
    dialog.HideCloseButton();
    if (dialog.DoModal() != IDOK) return;
    // Starts as a failure, so a missing view is reported like a refused label. Only a result of 0
    // clears the selection; otherwise it stays for another try.
    long result = -1;
    if (g_pDlgPlaybackView != nullptr)
        result = g_pDlgPlaybackView->AddRecordMark(window_, dialog.GetMarkName(), selStart_,
                                                   selEnd_);
    ShowNotice(skin_, this, result != 0 ? "添加失败~" : "添加成功！");
    if (result == 0) ClearSelection();
}

// Plays the given span as it stands, without looking for it among the marks.
void CRecordInfoSlider::PlayRecord(uint32_t start, uint32_t end) {
    if (playHeld_) {
        RefuseWhileHeld();
        return;
    }
    playStart_ = start;
    playEnd_ = end;
    StartPlay();
}

void CRecordInfoSlider::RefuseWhileHeld() {
    if (tip_ != nullptr && tip_->GetSafeHwnd() != 0) tip_->ShowTip(kBusyText);
}

// The grid is window code: the play runs here on the GUI thread, and the row stays held for
// a moment so that a second click cannot pile another request onto the first. The moment
// starts when the request has been answered: the platform may take longer than it to answer,
// and the second press of a double-click, waiting meanwhile, would then start a second call.
void CRecordInfoSlider::StartPlay() {
    CDlgPlaybackView* grid = g_pDlgPlaybackView;
    // Without a grid window the request is dropped before the hold is set, so the row stays
    // usable.
    if (grid == nullptr || grid->GetSafeHwnd() == 0) return;
    // Raised before the grid is called, so a press delivered during the call finds the row held.
    // An older timer is stopped as well, or it could end this hold early.
    playHeld_ = true;
    KillTimer(kPlayHoldTimer);
    // The layout changes only when the window does not fit: window 4 stays in a layout of four,
    // window 5 asks for a larger one. This comes before SelectWindow so that the window is there
    // to be selected.
    if (window_ > CDlgPlaybackView::WindowCountOf(grid->GetLayout()))
        grid->SetLayoutForCount(window_);
    grid->SelectWindow(window_);
    grid->PlayWindow(window_, static_cast<long>(playStart_), static_cast<long>(playEnd_));
    // The row's window may be gone once the play call returns; OnDestroy has then already ended
    // the hold.
    if (GetSafeHwnd() != 0) SetTimer(kPlayHoldTimer, kPlayHoldMs);
}

void CRecordInfoSlider::OnTimer(UINT_PTR id) {
    if (id != kPlayHoldTimer) return CWnd::OnTimer(id);
    // A window timer repeats until it is killed, and the hold needs a single tick.
    KillTimer(kPlayHoldTimer);
    playHeld_ = false;
}
