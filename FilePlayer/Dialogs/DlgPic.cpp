/*
 * Shows where a captured picture was stored and opens its folder on a click. SetPicturePath keeps
 * the path both as a string and in the text control; the control's click message reaches
 * WindowProc, which works from the string. Layout is redone on each size change, and the timer
 * only hides the window, so the same note can be shown again.
 */
#include "FilePlayer/Dialogs/DlgPic.h"

#include "FilePlayer/Dialogs/DlgNotice.h"
#include "FilePlayer/GlimraButton.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletTemplates.h"
#include "Platform/Ui/Desktop.h"
#include "Platform/Win/Paths.h"
#include "Platform/Win/DetachedProcess.h"

namespace spoolet {
// "/a/b/c.bmp" gives "/a/b" and "c.bmp" comes back whole; "/c.bmp" gives an empty string, as its
// only slash is at position 0.
std::string PictureFolder(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}
}  // namespace spoolet

CDlgPic::CDlgPic() : CDialogEx(spoolet::kCaptureNoteTemplate, nullptr) {
    spoolet::RegisterSpooletTemplates();
}

BOOL CDlgPic::OnInitDialog() {
    CDialogEx::OnInitDialog();
    // The rectangles here are placeholders; LayoutControls sets the real places once both controls
    // exist.
    CreateGlimraButton(close_, this, {kCloseId, 166, nullptr, true, true}, CRect(0, 0, 20, 20));
    path_.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kPathId);
    path_.SetTextFont("宋体", 12, spoolet::kDialogText, 0);
    path_.SetBkColor(spoolet::kDialogBody);
    path_.SetNotifyParent(true);
    LayoutControls();
    return TRUE;
}

void CDlgPic::LayoutControls() {
    CRect c;
    GetClientRect(&c);
    const int width = static_cast<int>(c.Width());
    // A size message can come before OnInitDialog has created the controls, hence the handle
    // checks.
    if (path_.GetSafeHwnd()) path_.MoveWindow(5, 80, width - 10, 60);
    if (close_.GetSafeHwnd()) close_.MoveWindow(width - 25, 1, 20, 20);
}

// On a 1920 by 1080 screen the note goes to 1620, 904. A 40-pixel bar at the bottom has top 1040
// and left 0, so only y moves, to 864. A bar at the left or top edge starts at 0 on both axes and
// shifts nothing.
void CDlgPic::PlaceAboveTaskbar() {
    int x = GetSystemMetrics(SM_CXSCREEN) - 300;
    int y = GetSystemMetrics(SM_CYSCREEN) - 176;
    RECT bar{};
    if (GetTaskbarRect(&bar)) {
        if (bar.left > 0) x -= static_cast<int>(bar.right - bar.left);
        if (bar.top > 0) y -= static_cast<int>(bar.bottom - bar.top);
    }
    SetWindowPos(0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CDlgPic::SetPicturePath(const std::string& path) {
    picturePath_ = path;
    path_.SetText(path.c_str());
    Invalidate();
}

void CDlgPic::OpenFolder() {
    // The desktop's opener, the folder as one argument: no shell sees the path.
    std::string folder;
    // When the path cannot be converted for the file system, nothing is started.
    if (!kvwin::AnsiFileSystemPath(spoolet::PictureFolder(picturePath_).c_str(), folder)) return;
    kvwin::SpawnDetached({"xdg-open", folder});
}

LRESULT CDlgPic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CFontStatic::kLeftDownMessage) {
        OpenFolder();
        return 1;
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

BOOL CDlgPic::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kCloseId) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgPic::OnTimer(UINT_PTR id) {
    if (id == kHideTimer) {
        // Stopped first, because a window timer repeats until it is killed.
        KillTimer(kHideTimer);
        ShowWindow(SW_HIDE);
        return;
    }
    CDialogEx::OnTimer(id);
}

void CDlgPic::OnPaint() { spoolet::PaintDialogBand(*this, RGB(7, 22, 40), true, "抓图成功"); }

void CDlgPic::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    LayoutControls();
}

void CDlgPic::OnLButtonDown(UINT flags, CPoint point) {
    // The top band is the note's caption.
    if (point.y < spoolet::kDialogBandHeight)
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CDialogEx::OnLButtonDown(flags, point);
}
