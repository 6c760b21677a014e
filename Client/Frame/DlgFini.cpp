/*
 * Shows the exit window while a worker thread sleeps, runs the exit step and posts WM_FINI_DONE.
 * The window thread answers that message by joining the worker and then ending the dialog, so the
 * step has returned by then.
 */
#include "Client/Frame/DlgFini.h"

#include <chrono>

#include "Client/Frame/FrameControls.h"
#include "Client/Frame/FrameTemplates.h"
#include "Platform/Ui/WindowHandle.h"
#include "UiKit/SkinStyles.h"
#include "UiKit/SkinXml.h"

namespace {
const char* const kBaseText = "正在退出，请稍等";
}

CDlgFini::CDlgFini(CWnd* parent, std::function<void()> exitStep)
    : CDlgDotsProgress(kFiniTemplate, parent, kBaseText, 6, kDotsMs),
      exitStep_(std::move(exitStep)) {
    RegisterFrameTemplates();
}

// The worker reads showMs_ and exitStep_, which are gone by the time the base destructor runs, so
// the join has to happen here.
CDlgFini::~CDlgFini() { JoinWorker(); }

BOOL CDlgFini::OnInitDialog() {
    CDialog::OnInitDialog();
    TextStyle style;
    SkinXml::GetInstance()->GetTextStyle("Function", "Quit", "Static", style);
    CRect client;
    GetClientRect(&client);
    CreateLine(CRect(client.left + 210, client.bottom - 105, client.left + 460, client.bottom - 85),
               style, style.bkColor.ToColorRef());
    // Taken on the window thread, so the worker needs no window call except the post.
    const HWND self = GetSafeHwnd();
    worker_ = std::thread([this, self] {
        std::this_thread::sleep_for(std::chrono::milliseconds(showMs_));
        if (exitStep_) exitStep_();
        ::PostMessage(self, WM_FINI_DONE);
    });
    return TRUE;
}

LRESULT CDlgFini::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_FINI_DONE) {
        JoinWorker();
        EndDialog(IDOK);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgFini::OnPaint() { kvframe::PaintStartUpPicture(*this, imageFolder_); }
