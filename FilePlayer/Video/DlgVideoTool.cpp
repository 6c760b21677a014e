#include "FilePlayer/Video/DlgVideoTool.h"

#include "FilePlayer/PlayerMessages.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletDlg.h"
#include "FilePlayer/SpooletTemplates.h"
#include "Platform/Ui/Dc.h"

CDlgVideoTool::CDlgVideoTool(CWnd* parent) : CDialogEx(spoolet::kVideoToolTemplate, parent) {
    spoolet::RegisterSpooletTemplates();
}

BOOL CDlgVideoTool::OnInitDialog() {
    CDialogEx::OnInitDialog();
    status_.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kStatusId);
    status_.SetTextFont("宋体", 12, RGB(208, 211, 222), 0);
    status_.SetBkColor(RGB(23, 39, 54));
    status_.SetText("准备就绪");
    LayoutControls();
    return TRUE;
}

void CDlgVideoTool::SetStatus(int status, int playingFlag) {
    (void)playingFlag;  // enables the capture, burst and full-screen buttons
    switch (status) {
        case 0: status_.SetText("准备就绪"); break;
        case -1: status_.SetText("播放失败"); break;
        case 1: status_.SetText(("播放 " + fileName).c_str()); break;
        case 2: status_.SetText(("暂停 " + fileName).c_str()); break;
        default: break;
    }
}

void CDlgVideoTool::PlaceMainWindow(HWND order) {
    if (CSpooletDlg* main = GetMainDlg())
        main->SetWindowPos(order, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CDlgVideoTool::SetNotOnTop() {
    notOnTop = 1;
    LayoutControls();
    PlaceMainWindow(HWND_NOTOPMOST);
}

void CDlgVideoTool::SetAlwaysOnTop() {
    notOnTop = 0;
    LayoutControls();
    PlaceMainWindow(HWND_TOPMOST);
}

LRESULT CDlgVideoTool::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == spoolet::kMsgSetNotOnTop) {
        notOnTop = static_cast<int>(lParam);
        LayoutControls();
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
    if (status_.GetSafeHwnd())
        status_.MoveWindow(static_cast<int>(c.left) + 5, static_cast<int>(c.top) + 10, 295,
                           static_cast<int>(c.Height()) - 12);
}
