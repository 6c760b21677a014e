/*
 * Draws the visible stretch of the shared time axis as ticks and times, and lets the mouse pan
 * that axis. The axis object from rewa::PageAxis() holds the start time and the tick width: OnSize
 * writes the width, OnPaint reads both, and the mouse handlers move the axis or report a hover
 * offset to it. The window itself keeps just the drag state, the hover seconds, the fonts and the
 * colours. Create has to run before anything is shown, as it makes the window and then loads the
 * colours.
 */
#include "plugins/Rewa/Records/RecordInfoScale.h"

#include <cstdio>

#include "Common/Technic/TimeText.h"
#include "Platform/Ui/Brush.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Pen.h"
#include "UiKit/MemDC.h"
#include "UiKit/MouseLeave.h"
#include "UiKit/SkinXml.h"
#include "plugins/Common/SkinCursor.h"
#include "plugins/Rewa/Axis/TimeAxisManager.h"
#include "plugins/Rewa/Records/AxisGeometry.h"

namespace {

constexpr int kDragCursor = 1023;
constexpr int kTickHeight = 6;
// Texts stand on fixed baselines, whatever font the system puts in for Arial: the date's
// below the top, the labels' a row clear of the ticks.
constexpr int kDateBaseline = 14;
// With a tick height of 6 the label baseline stands 8 pixels above the bottom edge.
constexpr int kLabelBaselineRise = kTickHeight + 2;

// The top TextOut takes for the selected font to stand on a baseline.
int TopForBaseline(const CDC& dc, int baseline) {
    TEXTMETRIC metrics;
    dc.GetTextMetrics(&metrics);
    return baseline - metrics.tmAscent;
}

HLV_DATA_TYPE::HLV_TIME ScaleFields(uint32_t t) { return UtcToHlvTime(static_cast<long>(t)); }

}  // namespace

BOOL CRecordInfoScale::Create(const RECT& rect, CWnd* parent, UINT id, HMODULE skin) {
    skin_ = skin;
    if (!CreateEx(WS_EX_TRANSPARENT, "CRecordInfoScale", "", WS_CHILD | WS_VISIBLE, rect, parent,
                  id))
        return FALSE;
    // The style is filled in before the skin is asked, so a field the lookup leaves alone keeps
    // its colour from here.
    RecordInfoScaleStyle style;
    style.bkColor = SkinColor{36, 38, 42};
    style.minuteLabelColor = SkinColor{214, 216, 220};
    style.secondLabelColor = SkinColor{150, 154, 160};
    style.timeLabelColor = SkinColor{255, 255, 255};
    SkinXml::GetInstance()->GetRecordInfoScaleStyle("Function", "PlayBack", "RecordInfoScale",
                                                    style);
    background_ = style.bkColor.ToColorRef();
    // The style's names do not match their use here: the minute colour is for tick labels, the
    // second colour for the hover time and the time colour for the centre date.
    tickText_ = style.minuteLabelColor.ToColorRef();
    hoverText_ = style.secondLabelColor.ToColorRef();
    centreText_ = style.timeLabelColor.ToColorRef();
    ShowWindow(SW_SHOW);
    return TRUE;
}

int CRecordInfoScale::OnCreate(LPCREATESTRUCT cs) {
    CWnd::OnCreate(cs);
    tickFont_.CreateFont(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 1, 0, 0, 0, 0,
                         "Arial");
    dateFont_.CreateFont(15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, 1, 0, 0, 0, 0,
                         "Arial");
    return 0;
}

void CRecordInfoScale::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // The margins at both ends carry no time: a width of 1000 leaves 980 pixels to share among the
    // visible ticks. The width goes into the shared axis, so it also sets where the sliders draw
    // their segments.
    rewa::PageAxis().SetTickWidth(static_cast<float>(cx - 2 * kMargin) /
                                  TimeAxisManager::kVisibleTicks);
}

// Seconds count from the axis start, not from the epoch; 0 takes the hover time off the scale.
void CRecordInfoScale::SetHoverSeconds(uint32_t seconds) {
    hover_ = seconds;
    Invalidate(FALSE);
}

// OnPaint fills the whole client area, so a separate erase would only add flicker.
BOOL CRecordInfoScale::OnEraseBkgnd(CDC*) { return TRUE; }

void CRecordInfoScale::OnPaint() {
    CPaintDC paint(this);
    CMemDC dc(&paint);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, background_);
    CPen pen(PS_SOLID, 2, GetSysColor(COLOR_BTNSHADOW));
    CPen* oldPen = dc.SelectObject(&pen);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(tickText_);
    CFont* oldFont = dc.SelectObject(&tickFont_);
    const TimeAxisManager& axis = rewa::PageAxis();
    char text[32];
    const uint32_t s = axis.GetStartTime();
    // Measured while the tick font is selected; the hover time and the tick labels share this top.
    const int labelTop = TopForBaseline(dc, c.bottom - kLabelBaselineRise);
    // The centre's date first: the tick labels under it are left out rather than drawn over.
    CRect date;
    // A start time of 0 means the axis has no time yet: no date is drawn and its box stays empty.
    if (s != 0) {
        const HLV_DATA_TYPE::HLV_TIME f = ScaleFields(axis.GetCentreTime());
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day,
                      f.hour, f.minute, f.second);
        dc.SelectObject(&dateFont_);
        dc.SetTextColor(centreText_);
        // The date font must already be selected here, since both the extent and the baseline are
        // taken from the selected font.
        date = rewa::ScaleTextBox(c.Width() / 2, dc.GetTextExtent(text, -1),
                                  TopForBaseline(dc, c.top + kDateBaseline), c);
        dc.TextOut(date.left, date.top, text, -1);
        dc.SelectObject(&tickFont_);
        dc.SetTextColor(tickText_);
    }
    // Then the hover time, beside the date; the tick labels it would touch are left out.
    CRect hover;
    // If the start reads 08:00:00, a hover_ of 5400 is shown as 09:30:00. The box gets the date's
    // rectangle so that it can be placed with regard to it.
    if (hover_ > 0) {
        const HLV_DATA_TYPE::HLV_TIME f = ScaleFields(s + hover_);
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", f.hour, f.minute, f.second);
        hover = rewa::ScaleHoverBox(static_cast<int>(kMargin + axis.SecondsToPixels(hover_)),
                                    dc.GetTextExtent(text, -1), labelTop, c, date);
        dc.SetTextColor(hoverText_);
        dc.TextOut(hover.left, hover.top, text, -1);
        dc.SetTextColor(tickText_);
    }
    const std::vector<rewa::ScaleTick> ticks = rewa::ScaleTicks(axis, c, kMargin);
    // One box per tick, in the same order, so the loop can use one index for both. A single extent
    // does for all labels because each has the form of "00:00".
    const std::vector<CRect> labels = rewa::ScaleLabelBoxes(
        ticks, dc.GetTextExtent("00:00", -1), labelTop, c, {date, hover});
    for (size_t i = 0; i < ticks.size(); ++i) {
        dc.MoveTo(ticks[i].x, c.bottom);
        dc.LineTo(ticks[i].x, c.bottom - kTickHeight);
        // An empty box drops the text but keeps the tick, which is already drawn.
        if (labels[i].IsRectEmpty()) continue;
        const HLV_DATA_TYPE::HLV_TIME f = ScaleFields(ticks[i].time);
        std::snprintf(text, sizeof text, "%02d:%02d", f.hour, f.minute);
        dc.TextOut(labels[i].left, labels[i].top, text, -1);
    }
    // The pen is a local declared after the DC and so is destroyed before it; it must be
    // deselected by then.
    dc.SelectObject(oldFont);
    dc.SelectObject(oldPen);
}

void CRecordInfoScale::OnLButtonDown(UINT flags, CPoint point) {
    CWnd::OnLButtonDown(flags, point);
    // Capture keeps the moves coming when the drag leaves the window, until OnLButtonUp releases
    // it.
    SetCapture();
    last_ = point;
    dragging_ = true;
    plugin::SetSkinCursor(*this, skin_, kDragCursor);
    // Clears the hover time for the drag; OnMouseMove sends no new one while dragging_ is set.
    rewa::PageAxis().NotifyHover(0);
}

void CRecordInfoScale::OnMouseMove(UINT flags, CPoint point) {
    CWnd::OnMouseMove(flags, point);
    // Leave tracking is armed once per visit: OnMouseLeave resets the flag, and a failed attempt
    // is tried again on the next move.
    if (!tracking_) tracking_ = TrackMouseLeave(*this);
    TimeAxisManager& axis = rewa::PageAxis();
    if (dragging_) {
        if (point.x != last_.x && axis.GetStartTime() != 0) {
            // The content follows the pointer: dragging from x 300 to 320 passes -20, which takes
            // the view to earlier times.
            axis.MoveByPixels(last_.x - point.x);
            axis.NotifyChanged();
        }
        // Updated even when nothing moved, so each step is measured from the previous event and
        // the view does not jump.
        last_ = point;
    } else if (axis.GetStartTime() != 0) {
        // Offsets count from the start of the time area: x 110 is reported as 100, and OnPaint
        // adds the margin back.
        axis.NotifyHover(point.x - kMargin);
    }
}

void CRecordInfoScale::OnLButtonUp(UINT flags, CPoint point) {
    CWnd::OnLButtonUp(flags, point);
    ReleaseCapture();
    dragging_ = false;
    SetWindowCursor(0);
}

void CRecordInfoScale::OnMouseLeave() {
    tracking_ = false;
    rewa::PageAxis().NotifyHover(0);
}
