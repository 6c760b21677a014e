/*
 * Holds the time scale with the buttons that step and zoom the axis. OnCreate builds the scale and
 * then the buttons from one table, which OnSize walks again to place them. A click changes only
 * the shared TimeAxisManager; this bar does not redraw itself, and the repaint comes when its
 * owner calls InvalidateScale. The owner also takes the slider margins from here.
 */
#include "plugins/Rewa/Records/RecordInfoLabelBar.h"

#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"
#include "plugins/Rewa/Axis/TimeAxisManager.h"

namespace {

constexpr int kButtonSize = 19, kButtonTop = 6;

struct LabelBarButton {
    UINT id;
    UINT image;
    const char* tip;
};
// The order matters: OnSize pairs each entry with the x position at the same index. Entries with a
// null tip get no tooltip.
constexpr LabelBarButton kLabelBarButtons[] = {{CRecordInfoLabelBar::kStepBack, 741, nullptr},
                                               {CRecordInfoLabelBar::kStepForward, 742, nullptr},
                                               {CRecordInfoLabelBar::kCompress, 743, "压缩时间轴"},
                                               {CRecordInfoLabelBar::kStretch, 744, "拉伸时间轴"}};

}  // namespace

CRecordInfoLabelBar::CRecordInfoLabelBar() = default;

CRecordInfoLabelBar::~CRecordInfoLabelBar() = default;

BOOL CRecordInfoLabelBar::Create(const RECT& rect, CWnd* parent, UINT id, HMODULE skin) {
    // Set before CreateEx, since OnCreate needs it for the scale and the button images.
    skin_ = skin;
    return CreateEx(0, "CRecordInfoLabelBar", "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

// Lets the table name buttons by id while they stay plain members. An unknown id falls to the
// step-back button, so a new table entry needs its own case here.
CPngButton& CRecordInfoLabelBar::Button(UINT id) {
    switch (id) {
    case kStepForward: return forward_;
    case kCompress: return compress_;
    case kStretch: return stretch_;
    default: return back_;
    }
}

int CRecordInfoLabelBar::OnCreate(LPCREATESTRUCT cs) {
    CWnd::OnCreate(cs);
    WindowStyle style;
    style.bkColor = SkinColor{36, 38, 42};
    SkinXml::GetInstance()->GetWindowStyle("Function", "PlayBack", "RecordInfoParent", style);
    background_ = style.bkColor.ToColorRef();
    auto scale = std::make_unique<CRecordInfoScale>();
    // A bar without its scale goes on: layout and repaint skip it.
    if (scale->Create(CRect(0, 0, 0, 0), this, kScaleId, skin_)) scale_ = std::move(scale);
    for (const LabelBarButton& b : kLabelBarButtons) {
        CPngButton& button = Button(b.id);
        // The button's id is also its command id, so a click arrives in OnCommand under the same
        // constant. Its place is set later by OnSize.
        button.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, CRect(0, 0, 0, 0),
                      this, b.id);
        button.LoadImageFromResource(skin_, b.image);
        if (b.tip != nullptr) button.SetToolTipText(b.tip, FALSE);
        button.ShowWindow(SW_SHOW);
    }
    return 0;
}

void CRecordInfoLabelBar::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    CRect c;
    GetClientRect(&c);
    if (HasScale()) scale_->MoveWindow(CRect(c.left + kScaleLeft, c.top, c.right - kScaleRight, c.bottom));
    // Step back sits at a fixed 67; the other three follow the right edge. With a right edge of
    // 1000 they start at 928, 951 and 974, which leaves 4 pixels between 19-pixel buttons and 7
    // after the last.
    const long x[] = {67, c.right - 72, c.right - 49, c.right - 26};
    // The count must match both the table and the positions above, so a further button means
    // changing all three.
    for (int i = 0; i < 4; ++i) {
        CPngButton& button = Button(kLabelBarButtons[i].id);
        if (button.GetSafeHwnd() != 0)
            button.MoveWindow(x[i], kButtonTop, kButtonSize, kButtonSize);
    }
}

// Each margin is the scale's distance from the bar's edge plus the scale's own inner margin, so a
// slider as wide as this bar starts its time area under the first possible tick. Without a scale
// both are 0.
void CRecordInfoLabelBar::GetTimeAreaMargins(int* left, int* right) const {
    *left = HasScale() ? kScaleLeft + scale_->GetMargin() : 0;
    *right = HasScale() ? kScaleRight + scale_->GetMargin() : 0;
}

void CRecordInfoLabelBar::SetHoverSeconds(uint32_t seconds) {
    if (HasScale()) scale_->SetHoverSeconds(seconds);
}

void CRecordInfoLabelBar::InvalidateScale() {
    if (HasScale()) scale_->Invalidate(FALSE);
}

BOOL CRecordInfoLabelBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The axis is shared by the page and its record bars, so a step or zoom here affects whatever
    // else reads it.
    TimeAxisManager& axis = *TimeAxisManager::GetInstance();
    switch (LOWORD(wParam)) {
    case kStepForward: axis.StepForward(); return TRUE;
    case kStepBack: axis.StepBackward(); return TRUE;
    case kCompress: axis.ZoomOut(); return TRUE;
    case kStretch: axis.ZoomIn(); return TRUE;
    default: return CWnd::OnCommand(wParam, lParam);
    }
}

void CRecordInfoLabelBar::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, background_);
}

// Reported as erased because OnPaint covers the whole client with the background colour.
BOOL CRecordInfoLabelBar::OnEraseBkgnd(CDC*) { return TRUE; }
