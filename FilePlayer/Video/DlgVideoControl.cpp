#include "FilePlayer/Video/DlgVideoControl.h"

#include "FilePlayer/List/PlayList.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletDlg.h"
#include "FilePlayer/SpooletTemplates.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoTool.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "Platform/Ui/Dc.h"

namespace {
CDlgVideoView* View() {
    CSpooletDlg* main = GetMainDlg();
    return main != nullptr ? main->View() : nullptr;
}
}  // namespace

CDlgVideoControl::CDlgVideoControl(CWnd* parent)
    : CDialogEx(spoolet::kVideoControlTemplate, parent) {
    spoolet::RegisterSpooletTemplates();
}

CDlgVideoControl::~CDlgVideoControl() = default;

BOOL CDlgVideoControl::OnInitDialog() {
    CDialogEx::OnInitDialog();
    progress_ = std::make_unique<CDlgVideoProgress>(this);
    progress_->Create(spoolet::kProgressTemplate, this);
    progress_->ShowWindow(SW_SHOW);
    LayoutControls();
    return TRUE;
}

void CDlgVideoControl::SetFileName(const std::string& path) { fileName = FileNameOf(path); }

void CDlgVideoControl::ShowStatus() {
    CDlgVideoView* view = View();
    if (view == nullptr || view->Tool() == nullptr) return;
    view->Tool()->fileName = fileName;
    view->Tool()->SetStatus(status, playing);
}

void CDlgVideoControl::UpdatePlayButtons() {
    if (stopped == 0 || (stopped == 1 && playing == 0)) ShowStatus();
    LayoutControls();
}

void CDlgVideoControl::ShowWindowState(int windowNumber) {
    CDlgVideoView* view = View();
    PlaybackWindowState s;
    if (view != nullptr && view->Video() != nullptr &&
        view->Video()->GetWindowState(windowNumber, s)) {
        seekBase = s.seekBase;
        playing = s.playing;
        paused = s.paused;
        stopped = s.ended;
        duration = s.duration;
        elapsedAtClick = s.elapsedAtClick;
        status = s.status;
        speed = s.speed;
        playedSeconds = s.playedSeconds;
    }
    ShowStatus();
    LayoutControls();
    if (progress_ == nullptr) return;
    if (playing == 1 && paused == 0) {
        progress_->noSeek = 0;
        progress_->StartProgress(duration, 1);
        progress_->SetProgressStep(static_cast<int>(speed));
        progress_->SetProgressPos(static_cast<int>(playedSeconds + elapsedAtClick + seekBase));
    } else if (playing == 0 && paused == 1) {
        progress_->noSeek = 1;
        progress_->StartProgress(duration, 1);
        progress_->SetProgressStep(static_cast<int>(speed));
        progress_->SetProgressPos(static_cast<int>(playedSeconds + seekBase));
    } else {
        progress_->StartProgress(0, 0);
    }
}

void CDlgVideoControl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(backR & 0xFF, backG & 0xFF, backB & 0xFF));
}

void CDlgVideoControl::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    LayoutControls();
}

void CDlgVideoControl::OnDestroy() {
    CDialogEx::OnDestroy();
    if (progress_ != nullptr) progress_->DestroyWindow();
}

void CDlgVideoControl::LayoutControls() {
    CRect c;
    GetClientRect(&c);
    if (progress_ != nullptr && progress_->GetSafeHwnd())
        progress_->MoveWindow(static_cast<int>(c.left) + 10, static_cast<int>(c.top) + 12,
                              static_cast<int>(c.Width()) - 20, 5);
}
