/*
 * Runs a tip window as a small state machine driven by three timers: fade in, hold, fade out.
 * ShowTip resets the state and starts the first timer, and OnTimer moves from one phase to the
 * next, with step_ as the alpha level. Mouse entry interrupts any phase, makes the tip opaque and
 * starts a new hold; mouse leave either lets that hold run on or starts the fade-out. The flags
 * hold_over_ and mouse_inside_ decide which of the two begins it.
 */
#include "UiKit/DlgOperateTip.h"

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "UiKit/KitTemplates.h"
#include "UiKit/MouseLeave.h"
#include "UiKit/SkinXml.h"

namespace kvoperatetip {
constexpr DWORD kCloseStyle = 0x5001200B;  // child, visible, tab stop, multi-line, owner-drawn
constexpr DWORD kTextStyle = 0x50000000;   // child, visible, left
constexpr UINT kCloseStrip = 749;
constexpr int kAlphaPerStep = 10;
constexpr int kHeldAlpha = 255;
}  // namespace kvoperatetip

CDlgOperateTip::CDlgOperateTip() : CDialog(kOperateTipTemplate, nullptr) { RegisterKitTemplates(); }

// The module counts on the first call alone, when the static is initialised; later calls return
// the same tip and ignore their argument.
CDlgOperateTip* CDlgOperateTip::GetInstance(HMODULE skinModule) {
    // Lives as long as the process.
    static CDlgOperateTip* const tip = [skinModule] {
        auto* made = new CDlgOperateTip();
        made->CreateTip(skinModule, nullptr);
        return made;
    }();
    return tip;
}

BOOL CDlgOperateTip::CreateTip(HMODULE skinModule, CWnd* parent) {
    // Set before Create, since OnInitDialog runs inside it and loads the close button's image from
    // this module.
    skin_module_ = skinModule;
    return Create(kOperateTipTemplate, parent);
}

BOOL CDlgOperateTip::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle style;
    if (SkinXml::GetInstance()->GetChildWindowStyle("Function", "FuncBaseLib", "OperateTip",
                                                    "Dialog", style)) {
        background_ = style.bkColor.ToColorRef();
    }
    // Nothing shows until the alpha is first set.
    ModifyStyleEx(0, WS_EX_LAYERED);
    InitControls();
    LayoutControls();
    return TRUE;
}

void CDlgOperateTip::InitControls() {
    close_button_.Create("", kvoperatetip::kCloseStyle, CRect(0, 0, 11, 11), this, kCloseButtonId);
    close_button_.LoadImageFromResource(skin_module_, kvoperatetip::kCloseStrip);
    close_button_.ShowWindow(SW_SHOW);
    text_.Create("", kvoperatetip::kTextStyle, CRect(0, 0, 0, 0), this, kTextId);
    TextStyle style;
    SkinXml::GetInstance()->GetChildTextStyle("Function", "FuncBaseLib", "OperateTip", "Static",
                                              style);
    text_.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef(),
                      CFontStatic::kBold);
    text_.SetAlignment(0);
    text_.SetBkColor(style.bkColor.ToColorRef());
    text_.ShowWindow(SW_SHOW);
}

void CDlgOperateTip::LayoutControls() {
    CRect c;
    GetClientRect(&c);
    // A size message can arrive before InitControls has made the children, hence the handle checks
    // here and below.
    if (close_button_.GetSafeHwnd() != 0) {
        // The 11 pixel wide button at right - 14 leaves a margin of 3; SWP_NOSIZE makes the two
        // zeros for the size ignored.
        close_button_.SetWindowPos(0, static_cast<int>(c.right - 14), static_cast<int>(c.top + 3),
                                   0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    if (text_.GetSafeHwnd() != 0)
        text_.MoveWindow(CRect(c.left + 10, c.top + 30, c.right - 10, c.bottom - 30));
}

void CDlgOperateTip::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    LayoutControls();
}

void CDlgOperateTip::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, background_);
}

void CDlgOperateTip::SetAlpha(int alpha) {
    SetLayeredWindowAttributes(0, static_cast<BYTE>(alpha), LWA_ALPHA);
}

void CDlgOperateTip::StopTimer(UINT_PTR* timer) {
    // A zero id means "not running", so stopping a stopped timer does nothing.
    if (*timer == 0) return;
    KillTimer(*timer);
    *timer = 0;
}

void CDlgOperateTip::StopAllTimers() {
    StopTimer(&fade_in_timer_);
    StopTimer(&hold_timer_);
    StopTimer(&fade_out_timer_);
}

void CDlgOperateTip::StartFadeOut() {
    fade_out_timer_ = SetTimer(kFadeOutTimer, kStepMs);
    step_ = kSteps;
}

void CDlgOperateTip::ShowTip(const std::string& text) {
    ShowWindow(SW_HIDE);
    if (text_.GetSafeHwnd() != 0) text_.SetText(text.c_str());
    hold_over_ = false;
    mouse_inside_ = false;
    step_ = 0;
    // A fade-out still running from the previous text would count the new step_ down and hide the
    // tip.
    StopAllTimers();
    fade_in_timer_ = SetTimer(kFadeInTimer, kStepMs);
    RECT area{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    MoveWindow(static_cast<int>((area.right - kWidth) / 2),
               static_cast<int>((area.bottom - kHeight) / 2), kWidth, kHeight);
    ShowWindow(SW_SHOW);
}

void CDlgOperateTip::OnTimer(UINT_PTR id) {
    switch (id) {
        case kFadeInTimer:
            // Ticks 1 to 23 raise the alpha from 10 to 230; the 24th changes no alpha and starts
            // the hold. The largest value, 10 * 23, stays within the byte SetAlpha casts to.
            if (step_ < kSteps) {
                ++step_;
                SetAlpha(kvoperatetip::kAlphaPerStep * step_);
            } else {
                StopTimer(&fade_in_timer_);
                hold_timer_ = SetTimer(kHoldTimer, kHoldMs);
            }
            break;
        case kHoldTimer:
            StopTimer(&hold_timer_);
            // With the cursor on the tip no fade starts; hold_over_ records that the time is up,
            // and OnMouseLeave starts the fade then.
            if (!mouse_inside_) fade_out_timer_ = SetTimer(kFadeOutTimer, kStepMs);
            hold_over_ = true;
            // Entry during a fade leaves step_ part way, so it is set to full here and the
            // fade-out begins at 230.
            step_ = kSteps;
            break;
        case kFadeOutTimer:
            if (step_ > 0) {
                --step_;
                SetAlpha(kvoperatetip::kAlphaPerStep * step_);
            } else {
                StopTimer(&fade_out_timer_);
                hold_over_ = false;
                mouse_inside_ = false;
                ShowWindow(SW_HIDE);
            }
            break;
        default:
            break;
    }
    CDialog::OnTimer(id);
}

void CDlgOperateTip::OnMouseMove(UINT flags, CPoint point) {
    // Leave tracking is one-shot, so it is requested again after each leave; if the request fails,
    // the flag stays set and the next move retries.
    if (tracking_needed_ && TrackMouseLeave(*this)) tracking_needed_ = false;
    // Just the first move after entering restarts the hold. Further moves leave the timer alone,
    // so it can run out while the cursor rests on the tip.
    if (!mouse_inside_) {
        mouse_inside_ = true;
        SetAlpha(kvoperatetip::kHeldAlpha);
        hold_over_ = false;
        StopAllTimers();
        hold_timer_ = SetTimer(kHoldTimer, kHoldMs);
    }
    CDialog::OnMouseMove(flags, point);
}

void CDlgOperateTip::OnMouseLeave() {
    tracking_needed_ = true;
    POINT cursor;
    if (GetCursorPos(&cursor)) {
        ScreenToClient(&cursor);
        CRect c;
        GetClientRect(&c);
        // Over a child control the mouse is still on the tip.
        if (c.PtInRect(cursor)) return;
    }
    mouse_inside_ = false;
    SetAlpha(kvoperatetip::kAlphaPerStep * kSteps);
    // If the hold is still running, nothing starts here: its timer will find mouse_inside_ false
    // and begin the fade-out.
    if (hold_over_) StartFadeOut();
}

BOOL CDlgOperateTip::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kCloseButtonId) {
        hold_over_ = false;
        mouse_inside_ = false;
        StopAllTimers();
        SetAlpha(0);
        ShowWindow(SW_HIDE);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}
