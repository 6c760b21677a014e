/*
 * Shows the play position in whole seconds and turns clicks into seek requests. The owner calls
 * StartProgress first, then sets step and position, since starting resets the step and the
 * position is checked against the range. From then on a one-second timer advances the bar until it
 * reaches duration. A click moves the bar at once and posts the target second to the video area.
 */
#include "FilePlayer/Video/DlgVideoProgress.h"

#include <algorithm>

#include "FilePlayer/PlayerMessages.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletDlg.h"
#include "FilePlayer/SpooletTemplates.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "Platform/Ui/Dc.h"

void CPlayerProgressBar::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kBackground);
    const int range = GetRangeMax() - GetRangeMin();
    // An empty range, as after StartProgress(0, 0), leaves just the background and avoids dividing
    // by zero.
    if (range <= 0) return;
    // Multiplied in 64 bits so that long files cannot overflow. In a 400-pixel bar with range 1 to
    // 120, position 30 gives 400 * 30 / 119 = 100 pixels.
    const int width = static_cast<int>(static_cast<long long>(client.Width()) * GetPos() / range);
    if (width > 0) dc.FillSolidRect(0, 0, std::min<int>(width, client.Width()), client.Height(), kBar);
}

void CPlayerProgressBar::OnLButtonDown(UINT flags, CPoint point) {
    // The bar fills its dialog from (0, 0), so the point is valid there unchanged.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(point.x, point.y));
}

CDlgVideoProgress::CDlgVideoProgress(CWnd* parent)
    : CDialogEx(spoolet::kProgressTemplate, parent) {
    spoolet::RegisterSpooletTemplates();
}

BOOL CDlgVideoProgress::OnInitDialog() {
    CDialogEx::OnInitDialog();
    if (!bar_.GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        bar_.Create("", WS_CHILD | WS_VISIBLE, client, this, kBarId);
        bar_.ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CDlgVideoProgress::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    if (bar_.GetSafeHwnd()) bar_.MoveWindow(0, 0, cx, cy);
}

void CDlgVideoProgress::StartProgress(int a, int b) {
    if (!bar_.GetSafeHwnd()) return;
    duration = a;
    bar_.SetRange(std::min(a, b), std::max(a, b));
    step_ = 1;
    bar_.SetStep(1);
    bar_.Invalidate();
    // Setting a timer with the same id replaces the running one, so repeated starts do not add
    // ticks.
    SetTimer(kTimerId, 1000);
}

int CDlgVideoProgress::SetProgressStep(int n) {
    if (!bar_.GetSafeHwnd() || n <= 0) return 0;
    step_ = n;
    bar_.SetStep(n);
    return 1;
}

int CDlgVideoProgress::SetProgressPos(int n) {
    if (!bar_.GetSafeHwnd() || n < bar_.GetRangeMin() || n > bar_.GetRangeMax()) return 0;
    bar_.SetPos(n);
    bar_.Invalidate();
    return 1;
}

void CDlgVideoProgress::OnTimer(UINT_PTR id) {
    // With noSeek set the timer goes on but the position stands still.
    if (id == kTimerId && bar_.GetSafeHwnd() && noSeek == 0) {
        if (bar_.GetPos() == duration) {
            KillTimer(kTimerId);
            if (bar_.GetRangeMin() <= 0 && bar_.GetRangeMax() >= 0) bar_.SetPos(0);
            bar_.Invalidate();
            return;
        }
        bar_.StepIt();
        bar_.Invalidate();
    }
    CDialogEx::OnTimer(id);
}

void CDlgVideoProgress::OnLButtonDown(UINT flags, CPoint point) {
    CDialogEx::OnLButtonDown(flags, point);
    if (!bar_.GetSafeHwnd() || bar_.GetPos() == 0 || noSeek == 1) return;
    CRect client;
    GetClientRect(&client);
    if (client.Width() <= 0) return;
    // A click at pixel 100 of 400 with duration 120 gives second 30; in integers 100 / 400 would
    // be 0.
    const int target = static_cast<int>(static_cast<double>(point.x) / client.Width() * duration);
    SetProgressPos(target);
    // Sent on also when the target lies outside the range: the video area decides.
    CDlgVideoView* view = GetMainView();
    if (view != nullptr && view->Video() != nullptr)
        view->Video()->PostMessage(spoolet::kMsgSeek, 0, target);
}
