/*
 * Builds the view from three child dialogs and divides its height among them: a fixed bar above, a
 * fixed bar below and the rest for the video. The fullScreen flag decides how the video is laid
 * out; entering and leaving full screen set it, hide or show the bars and then tell the main
 * window. The children exist only from OnInitDialog on, so the layout, which runs again on every
 * size change, tests each one first.
 */
#include "FilePlayer/Video/DlgVideoView.h"

#include "FilePlayer/PlayerMessages.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletDlg.h"
#include "FilePlayer/SpooletTemplates.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoControl.h"
#include "FilePlayer/Video/DlgVideoTool.h"

CDlgVideoView::CDlgVideoView(CWnd* parent) : CDialogEx(spoolet::kVideoViewTemplate, parent) {
    spoolet::RegisterSpooletTemplates();
}

CDlgVideoView::~CDlgVideoView() = default;

BOOL CDlgVideoView::OnInitDialog() {
    CDialogEx::OnInitDialog();
    video_ = std::make_unique<CDlgVideo>(this);
    video_->Create(spoolet::kVideoTemplate, this);
    video_->ShowWindow(SW_SHOW);
    tool_ = std::make_unique<CDlgVideoTool>(this);
    tool_->Create(spoolet::kVideoToolTemplate, this);
    tool_->ShowWindow(SW_SHOW);
    control_ = std::make_unique<CDlgVideoControl>(this);
    control_->Create(spoolet::kVideoControlTemplate, this);
    control_->ShowWindow(SW_SHOW);
    LayoutChildren();
    return TRUE;
}

// With a client height of 600 the tool bar takes 0 to 36, the video area 489 pixels (600 - 75 -
// 36) and the control bar starts at 525. A view lower than 111 pixels gives the video area a
// height of 0, not a negative one.
void CDlgVideoView::LayoutChildren() {
    CRect c;
    GetClientRect(&c);
    const int left = static_cast<int>(c.left), top = static_cast<int>(c.top);
    const int width = static_cast<int>(c.Width()), bottom = static_cast<int>(c.bottom);
    if (tool_ && tool_->GetSafeHwnd()) tool_->MoveWindow(left, top, width, kToolHeight);
    if (video_ && video_->GetSafeHwnd()) {
        if (fullScreen)
            video_->MoveWindow(&c);
        else
            video_->MoveWindow(left, top + kToolHeight, width,
                               std::max(0, bottom - kControlHeight - top - kToolHeight));
    }
    if (control_ && control_->GetSafeHwnd())
        control_->MoveWindow(left, bottom - kControlHeight, width, kControlHeight);
}

void CDlgVideoView::EnterFullScreen() {
    // Set before the message goes out: SendMessage returns only after the main window has handled
    // it, and a resize during that time must already lay the video over the whole client area.
    fullScreen = 1;
    if (control_) control_->ShowWindow(SW_HIDE);
    if (tool_) tool_->ShowWindow(SW_HIDE);
    if (CSpooletDlg* main = GetMainDlg()) main->SendMessage(spoolet::kMsgFullScreen, 1, 0);
}

void CDlgVideoView::LeaveFullScreen() {
    fullScreen = 0;
    if (control_) control_->ShowWindow(SW_SHOW);
    if (tool_) tool_->ShowWindow(SW_SHOW);
    if (CSpooletDlg* main = GetMainDlg()) main->SendMessage(spoolet::kMsgFullScreen, 0, 0);
}

namespace spoolet {

bool TakeViewKey(const MSG* msg) {
    if (msg == nullptr || msg->message != WM_KEYDOWN) return false;
    if (msg->wParam == VK_ESCAPE) {
        CDlgVideoView* view = GetMainView();
        if (view != nullptr && view->fullScreen) view->LeaveFullScreen();
        return true;
    }
    return msg->wParam == VK_RETURN;
}

}  // namespace spoolet

BOOL CDlgVideoView::PreTranslateMessage(MSG* msg) {
    return spoolet::TakeViewKey(msg) ? TRUE : CDialogEx::PreTranslateMessage(msg);
}

void CDlgVideoView::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    LayoutChildren();
}

void CDlgVideoView::OnDestroy() {
    CDialogEx::OnDestroy();
    // Only the windows go here; the objects live until the view itself is destroyed, so Video(),
    // Tool() and Control() still return pointers after this.
    for (CWnd* child : {static_cast<CWnd*>(video_.get()), static_cast<CWnd*>(tool_.get()),
                        static_cast<CWnd*>(control_.get())}) {
        if (child != nullptr) child->DestroyWindow();
    }
}
