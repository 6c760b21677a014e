/*
 * Runs the tool bar: a status text, the capture and full-screen buttons, and the pair that
 * switches the main window's on-top state. SetStatus is driven from the control bar, which writes
 * fileName first. The flag notOnTop decides which button of the pair shows, and it changes either
 * by a click, which also places the main window, or by a message from a sender that has done so
 * already. Captures and full screen are passed on to the main window and the view.
 */
#include "FilePlayer/Video/DlgVideoTool.h"

#include "FilePlayer/GlimraButton.h"
#include "FilePlayer/PlayerMessages.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletDlg.h"
#include "FilePlayer/SpooletTemplates.h"
#include "FilePlayer/Video/BarLayout.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "Platform/Ui/Dc.h"

namespace {

constexpr GlimraButton kToolButtons[] = {
    {CDlgVideoTool::kCaptureId, 179, "抓图", true, false},
    {CDlgVideoTool::kBurstId, 167, "连拍", true, false},
    {CDlgVideoTool::kToolboxId, 173, "工具箱", true, false},
    {CDlgVideoTool::kAlwaysOnTopId, 189, "始终置顶", false, true},
    {CDlgVideoTool::kNotOnTopId, 176, "从不置顶", true, true},
    {CDlgVideoTool::kFullScreenId, 171, "全屏", true, false},
};

}  // namespace

CDlgVideoTool::CDlgVideoTool(CWnd* parent) : CDialogEx(spoolet::kVideoToolTemplate, parent) {
    spoolet::RegisterSpooletTemplates();
}

BOOL CDlgVideoTool::OnInitDialog() {
    CDialogEx::OnInitDialog();
    // Made with an empty rectangle; LayoutControls below gives it its place.
    status_.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kStatusId);
    status_.SetTextFont("宋体", 12, RGB(208, 211, 222), 0);
    status_.SetBkColor(RGB(23, 39, 54));
    status_.SetText("准备就绪");
    // One line in its 24 pixels: a long file name ends in an ellipsis, never in half a line.
    status_.SetSingleLine(true);
    CreateButtons();
    LayoutControls();
    return TRUE;
}

void CDlgVideoTool::CreateButtons() {
    for (const GlimraButton& b : kToolButtons) CreateGlimraButton(Button(b.id), this, b, CRect(0, 0, 30, 30));
}

// The flag playingFlag enables the buttons, while status picks the text: 0 ready, -1 failed, 1
// playing, 2 paused. With status 2 and playingFlag 0, capture stays enabled and full screen does
// not. Any other status leaves the text as it was.
void CDlgVideoTool::SetStatus(int status, int playingFlag) {
    // The toolbox stays disabled whatever plays; a paused picture can be captured too.
    for (UINT id : {kBurstId, kFullScreenId}) Button(id).EnableWindow(playingFlag != 0);
    Button(kCaptureId).EnableWindow(playingFlag != 0 || status == 2);
    switch (status) {
        case 0: status_.SetText("准备就绪"); break;
        case -1: status_.SetText("播放失败"); break;
        case 1: status_.SetText(("播放 " + fileName).c_str()); break;
        case 2: status_.SetText(("暂停 " + fileName).c_str()); break;
        default: break;
    }
}

// Before the buttons exist this does nothing, but the callers have set notOnTop by then, so the
// value is kept.
void CDlgVideoTool::ShowOnTopPair() {
    if (!Button(kAlwaysOnTopId).GetSafeHwnd()) return;
    Button(kAlwaysOnTopId).ShowWindow(notOnTop == 0 ? SW_SHOW : SW_HIDE);
    Button(kNotOnTopId).ShowWindow(notOnTop == 0 ? SW_HIDE : SW_SHOW);
    LayoutControls();
}

// The zeros for place and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; just the stacking
// order changes.
void CDlgVideoTool::PlaceMainWindow(HWND order) {
    if (CSpooletDlg* main = GetMainDlg())
        main->SetWindowPos(order, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CDlgVideoTool::SetNotOnTop() {
    notOnTop = 1;
    ShowOnTopPair();
    PlaceMainWindow(HWND_NOTOPMOST);
}

void CDlgVideoTool::SetAlwaysOnTop() {
    notOnTop = 0;
    ShowOnTopPair();
    PlaceMainWindow(HWND_TOPMOST);
}

// Takes the current window of the video area, whether or not it is playing; the main window does
// the capture itself.
void CDlgVideoTool::Capture() {
    CSpooletDlg* main = GetMainDlg();
    CDlgVideoView* view = GetMainView();
    if (main == nullptr || view == nullptr || view->Video() == nullptr) return;
    if (CPlayerVideoWnd* selected = view->Video()->CurrentWindow()) main->CaptureIn(*selected);
}

BOOL CDlgVideoTool::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kCaptureId: Capture(); return TRUE;
        // The button shows the present state and a click leaves it, so the always-on-top button
        // calls SetNotOnTop and its partner the reverse.
        case kAlwaysOnTopId: SetNotOnTop(); return TRUE;
        case kNotOnTopId: SetAlwaysOnTop(); return TRUE;
        case kFullScreenId:
            if (CDlgVideoView* view = GetMainView()) view->EnterFullScreen();
            return TRUE;
        case kBurstId:
        case kToolboxId: return TRUE;
        default: return CDialogEx::OnCommand(wParam, lParam);
    }
}

LRESULT CDlgVideoTool::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == spoolet::kMsgSetNotOnTop) {
        // The sender has placed the main window already.
        notOnTop = static_cast<int>(lParam);
        // Updates the buttons without PlaceMainWindow, so the order the sender chose stands.
        ShowOnTopPair();
        return 0;
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

void CDlgVideoTool::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(toolR & 0xFF, toolG & 0xFF, toolB & 0xFF));
}

void CDlgVideoTool::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    LayoutControls();
}

void CDlgVideoTool::LayoutControls() {
    CRect c;
    GetClientRect(&c);
    for (const auto& [id, place] : spoolet::ComputeToolBarLayout(c)) {
        CWnd& control = id == kStatusId ? static_cast<CWnd&>(status_) : Button(id);
        // A size message may arrive before OnInitDialog has made the controls, so those without a
        // handle are passed over.
        if (control.GetSafeHwnd()) control.MoveWindow(&place, FALSE);
    }
}

BOOL CDlgVideoTool::PreTranslateMessage(MSG* msg) {
    // A key that TakeViewKey accepts ends here and does not reach the focused button.
    return spoolet::TakeViewKey(msg) ? TRUE : CDialogEx::PreTranslateMessage(msg);
}
