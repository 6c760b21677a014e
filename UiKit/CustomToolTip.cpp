/*
 * Runs a tooltip on four timers. A relayed mouse move starts the rest check; once the cursor has
 * stood still, the tool under it is looked up, then measured, drawn and placed. After that the
 * hide check, fade and auto-pop timers decide what becomes of the tip. They share the current
 * tool's index, where -1 means no tool. A tip is put away by moving the window to its hidden
 * place, not by hiding it.
 */
#include "UiKit/CustomToolTip.h"

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"

namespace kvtooltip {
constexpr DWORD kTipStyle = WS_POPUP | WS_BORDER;
constexpr DWORD kTipExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
const CRect kHiddenPlace(0, 10, 1, 11);
}  // namespace kvtooltip

CustomToolTip::CustomToolTip(CWnd* owner, bool fadeIn)
    : owner_(owner != nullptr ? owner->GetSafeHwnd() : 0), fade_in_(fadeIn) {
    // Activation stays with the owner: the tip never takes it.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    CreateEx(kvtooltip::kTipExStyle, nullptr, "", kvtooltip::kTipStyle, CRect(0, 0, 1, 1), nullptr,
             0);
}

namespace {

// The one tip on the screen (GUI thread): a tip that shows puts away the one before, which
// would otherwise stand until its own hide checks found the mouse gone.
CustomToolTip* g_shownTip = nullptr;

}  // namespace

CustomToolTip::~CustomToolTip() {
    // The pointer must not outlive the tip, or the next tip to show would call HideTip on a dead
    // object.
    if (g_shownTip == this) g_shownTip = nullptr;
}

const TipData* CustomToolTip::GetRecord(int tool) const {
    if (tool < 0 || tool >= GetToolCount()) return nullptr;
    return tools_[static_cast<size_t>(tool)].record.get();
}

bool CustomToolTip::AddTool(CWnd* tool, TipData* record) {
    if (tool == nullptr || record == nullptr) return true;
    // Keeps a window to one tool. The old record is gone even if the insertion below fails.
    RemoveTool(tool);
    // From here the record has an owner, so it is deleted even when push_back throws and false is
    // returned.
    std::unique_ptr<TipData> owned(record);
    try {
        tools_.push_back(Tool{std::move(owned), tool, CRect()});
    } catch (...) {
        return false;
    }
    return true;
}

bool CustomToolTip::AddTool(const RECT& rect, TipData* record) {
    if (record == nullptr) return true;
    RemoveToolByRect(rect);
    std::unique_ptr<TipData> owned(record);
    try {
        tools_.push_back(Tool{std::move(owned), nullptr, CRect(rect)});
    } catch (...) {
        return false;
    }
    return true;
}

void CustomToolTip::RemoveTool(CWnd* tool) {
    for (size_t i = 0; i < tools_.size(); ++i) {
        if (tools_[i].window == tool) {
            tools_.erase(tools_.begin() + static_cast<long>(i));
            // The index must follow the shift: with tool 3 current, erasing tool 1 makes it 2.
            // Erasing the current tool gives -1, and the hide check then takes the window away.
            if (current_tool_ == static_cast<int>(i)) current_tool_ = -1;
            if (current_tool_ > static_cast<int>(i)) --current_tool_;
            return;
        }
    }
}

void CustomToolTip::RemoveToolByRect(const RECT& rect) {
    for (size_t i = 0; i < tools_.size(); ++i) {
        if (tools_[i].window == nullptr && tools_[i].rect == rect) {
            tools_.erase(tools_.begin() + static_cast<long>(i));
            if (current_tool_ == static_cast<int>(i)) current_tool_ = -1;
            if (current_tool_ > static_cast<int>(i)) --current_tool_;
            return;
        }
    }
}

CustomToolTip& CustomToolTip::SetPlaceAtTool(bool atTool) {
    place_at_tool_ = atTool;
    return *this;
}

void CustomToolTip::SetTipSize(int width, int height) {
    tip_width_ = width;
    tip_height_ = height;
}

void CustomToolTip::OnMeasureTip(int) {}
void CustomToolTip::OnDrawTip(int, double) {}
void CustomToolTip::OnDrawBackground(CDC*) {}

// Each move restarts the timer, so the rest check comes only after kRestMs without a relayed move.
// The position is in screen coordinates, as ToolArea's areas are.
void CustomToolTip::RelayMouseMove() {
    POINT point;
    if (!GetCursorPos(&point)) return;
    cursor_ = point;
    if (not_yet_shown_) {
        ResetTip();
        not_yet_shown_ = false;
    }
    KillTimer(kRestTimer);
    SetTimer(kRestTimer, kRestMs);
}

void CustomToolTip::MoveToHiddenPlace() {
    SetWindowPos(0, kvtooltip::kHiddenPlace.left, kvtooltip::kHiddenPlace.top,
                 kvtooltip::kHiddenPlace.Width(), kvtooltip::kHiddenPlace.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Leaves the hide check alone: with no current tool it counts up and stops itself within three
// ticks.
void CustomToolTip::HideTip() {
    if (g_shownTip == this) g_shownTip = nullptr;
    MoveToHiddenPlace();
    // A fade or auto-pop of a tip that is gone has nothing left to do.
    KillTimer(kFadeTimer);
    KillTimer(kAutoPopTimer);
    showing_ = false;
    current_tool_ = -1;
}

void CustomToolTip::ResetTip() {
    HideTip();
    ShowWindow(SW_SHOWNOACTIVATE);
}

// Gives screen coordinates for both kinds of tool. Callers must test the result, as the area is
// not set on false.
bool CustomToolTip::ToolArea(int tool, CRect* area) const {
    if (tool < 0 || tool >= GetToolCount()) return false;
    const Tool& entry = tools_[static_cast<size_t>(tool)];
    if (entry.window != nullptr) {
        // A button that gave its place to another (start and stop of one action) is no tool
        // where it was.
        if (entry.window->GetSafeHwnd() == 0 || !entry.window->IsWindowVisible()) return false;
        entry.window->GetWindowRect(area);
        return true;
    }
    CWnd* owner = CWnd::FromHandle(owner_);
    if (owner == nullptr) return false;
    *area = entry.rect;
    // Converted on each call, so a rectangle tool follows when its owner moves.
    owner->ClientToScreen(static_cast<LPRECT>(*area));
    return true;
}

int CustomToolTip::FindTool(const POINT& point) const {
    for (int i = 0; i < GetToolCount(); ++i) {
        CRect area;
        // Where tools overlap, the earliest in the list wins.
        if (ToolArea(i, &area) && area.PtInRect(point)) return i;
    }
    return -1;
}

bool CustomToolTip::CursorInCurrentTool() const {
    POINT point;
    if (current_tool_ < 0 || !GetCursorPos(&point)) return false;
    CRect area;
    return ToolArea(current_tool_, &area) && area.PtInRect(point);
}

void CustomToolTip::ShowTipAtCursor() {
    auto_popped_ = false;
    const int found = FindTool(cursor_);
    // Resting on the current tool again must not restart its fade or auto-pop time. Where there is
    // no tool, an older tip is left to its hide check.
    if (found < 0 || found == current_tool_) return;
    if (g_shownTip != nullptr && g_shownTip != this) g_shownTip->HideTip();
    g_shownTip = this;
    fade_ = fade_in_ ? 0.0 : 1.0;
    current_tool_ = found;
    // The order matters: measuring sets the size that drawing and PlaceWindow use, and PlaceWindow
    // also reads current_tool_.
    OnMeasureTip(found);
    OnDrawTip(found, fade_);
    PlaceWindow();
    Invalidate();
    if (fade_in_) SetTimer(kFadeTimer, kFadeMs);
    KillTimer(kHideCheckTimer);
    SetTimer(kHideCheckTimer, kHideCheckMs);
    showing_ = true;
    leave_count_ = 0;
    KillTimer(kAutoPopTimer);
    if (auto_pop_ms_ != 0) {
        SetTimer(kAutoPopTimer, static_cast<UINT>(auto_pop_ms_));
        rest_position_ = cursor_;
    }
}

void CustomToolTip::PlaceWindow() {
    CRect place = kvtooltip::kHiddenPlace;
    const int width = tip_width_;
    const int height = tip_height_;
    CRect area;
    if (current_tool_ >= 0 && width >= 1 && height >= 1) {
        const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
        const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
        long x = 0;
        long y = 0;
        if (!place_at_tool_) {
            // Right of the cursor, or left of it when the tip would reach the screen edge. With a
            // screen 1920 wide, the cursor at 1800 and a width of 300, 1800 + 300 + 15 is 2115, so
            // x becomes 1800 - 300 - 15 = 1485.
            x = cursor_.x + width + 15 >= screenWidth ? cursor_.x - width - 15 : cursor_.x + 15;
            y = cursor_.y + height + 20 >= screenHeight ? cursor_.y - height - 15 : cursor_.y + 15;
        } else if (ToolArea(current_tool_, &area)) {
            const long centre = (area.left + area.right) / 2;
            x = centre <= screenWidth - centre ? area.left + 20 : area.right - width - 20;
            y = area.bottom + height + 10 >= screenHeight ? area.top - height - 2 : area.bottom + 2;
        }
        if (x < 0) x = 0;
        if (x + width > screenWidth) x = screenWidth - width;
        if (y < 0) y = 0;
        if (y + height > screenHeight) y = screenHeight - height;
        place = CRect(x, y, x + width, y + height);
    }
    // It comes to the top; activation stays with the owner.
    SetWindowPos(HWND_TOP, place.left, place.top, place.Width(), place.Height(), 0);
}

// The rest timer is left running, so a rest check under way can still bring up a tip.
void CustomToolTip::KillTipTimers() {
    KillTimer(kHideCheckTimer);
    KillTimer(kFadeTimer);
    KillTimer(kAutoPopTimer);
}

void CustomToolTip::OnTimer(UINT_PTR id) {
    switch (id) {
        case kRestTimer:
            OnRestCheck();
            return;
        case kHideCheckTimer:
            OnHideCheck();
            return;
        case kFadeTimer:
            OnFadeStep();
            return;
        case kAutoPopTimer:
            OnAutoPop();
            return;
        default:
            CWnd::OnTimer(id);
    }
}

void CustomToolTip::OnRestCheck() {
    KillTimer(kRestTimer);
    POINT point;
    if (!GetCursorPos(&point)) return;
    if (CPoint(point) != cursor_) return;
    // An auto-popped tip stays away until the mouse moves.
    if (auto_popped_ && cursor_ == rest_position_) return;
    ShowTipAtCursor();
}

// Hides on the second tick in a row that finds the cursor outside, so a short slip off the tool
// does not close the tip. With ticks 1100 ms apart that is about 1.1 to 2.2 seconds after leaving.
// The third tick stops the timers.
void CustomToolTip::OnHideCheck() {
    if (CursorInCurrentTool()) {
        leave_count_ = 0;
        return;
    }
    if (leave_count_ == 0) {
        leave_count_ = 1;
    } else if (leave_count_ == 1) {
        showing_ = false;
        current_tool_ = -1;
        KillTimer(kFadeTimer);
        KillTimer(kAutoPopTimer);
        MoveToHiddenPlace();
        leave_count_ = 2;
    } else {
        KillTipTimers();
        current_tool_ = -1;
        MoveToHiddenPlace();
    }
}

void CustomToolTip::OnFadeStep() {
    // fade_ starts at 0.0 and grows by 0.1, so eleven ticks draw 0.0 to about 1.0 and the twelfth
    // stops the timer.
    if (fade_ > 1.0 || current_tool_ < 0) {
        KillTimer(kFadeTimer);
        return;
    }
    OnDrawTip(current_tool_, fade_);
    Invalidate();
    fade_ += 0.1;
}

void CustomToolTip::OnAutoPop() {
    POINT point;
    if (!GetCursorPos(&point)) return;
    // Movement since the last look gives the tip another full period, counted from the new
    // position.
    if (CPoint(point) != rest_position_) {
        rest_position_ = point;
        return;
    }
    KillTipTimers();
    current_tool_ = -1;
    showing_ = false;
    leave_count_ = 0;
    auto_popped_ = true;
    MoveToHiddenPlace();
}

void CustomToolTip::OnMouseMove(UINT flags, CPoint point) {
    // Arrives when the cursor is over the tip's own window. Unless the tool lies there too, the
    // tip goes at once instead of waiting for the hide check.
    if (!CursorInCurrentTool()) {
        KillTipTimers();
        showing_ = false;
        current_tool_ = -1;
        leave_count_ = 0;
        MoveToHiddenPlace();
    }
    CWnd::OnMouseMove(flags, point);
}

// Reports the erase as done, so the window is not cleared before OnPaint copies the picture, which
// would flicker during a fade.
BOOL CustomToolTip::OnEraseBkgnd(CDC*) { return TRUE; }

void CustomToolTip::OnPaint() {
    CPaintDC dc(this);
    OnDrawBackground(&dc);
}
