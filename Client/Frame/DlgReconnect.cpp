/*
 * Asks the owner on each timer tick and turns the answer into a label text, the end of the dialog
 * or the end of the asking. A refusal clears asking_ at once and posts a message to the dialog
 * itself, whose handler stops the timer; OnDestroy stops it for the other ways out.
 */
#include "Client/Frame/DlgReconnect.h"

#include "Client/Frame/FrameTemplates.h"

namespace {
const char* const kReconnecting = "与服务器断开连接，正在尝试重新连接服务器.";
}

CDlgReconnect::CDlgReconnect(CWnd* parent, const IReconnectOwner* owner)
    : CDlgNoticeStrip(kReconnectTemplate, parent, 60, 150), owner_(owner) {}

std::string CDlgReconnect::NoticeText() const { return kReconnecting; }

BOOL CDlgReconnect::OnInitDialog() {
    CDlgNoticeStrip::OnInitDialog();
    SetTimer(kTimerId, kTimerMs);
    asking_ = true;
    return TRUE;
}

void CDlgReconnect::OnTimer(UINT_PTR id) {
    if (id != kTimerId) {
        CDlgNoticeStrip::OnTimer(id);
        return;
    }
    if (owner_ == nullptr || !asking_) return;
    // The link is tested before the restriction, so a link that is up ends the dialog with OK even
    // if the address was refused earlier.
    if (owner_->IsLinkUp()) {
        SetLabelText("与服务器连接成功！");
        EndDialog(IDOK);
        return;
    }
    if (owner_->IsLocalIpRestricted()) {
        SetLabelText("重连服务器失败，本机IP受限！");
        // No more answers to wait for; only the exit button is left.
        asking_ = false;
        PostMessage(WM_RECONNECT_REFUSED);
        return;
    }
    // Tick 1 finds statusText_ empty and shows the plain sentence. Ticks 2 to 10 add a dot each,
    // nine in all; tick 11 finds the count at 10 and starts over, so the text cannot grow without
    // limit.
    if (tickCount_ == 10 || statusText_.empty()) {
        tickCount_ = 0;
        statusText_ = kReconnecting;
    } else {
        statusText_ += ".";
    }
    SetLabelText(statusText_.c_str());
    ++tickCount_;
}

LRESULT CDlgReconnect::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_RECONNECT_REFUSED) {
        KillTimer(kTimerId);
        return 0;
    }
    return CDlgNoticeStrip::WindowProc(message, wParam, lParam);
}

BOOL CDlgReconnect::PreTranslateMessage(MSG* msg) {
    // Swallows Enter and Escape, which would otherwise reach the dialog's default OK and Cancel
    // handling and could end the strip.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
        return TRUE;
    }
    return CDlgNoticeStrip::PreTranslateMessage(msg);
}

void CDlgReconnect::OnDestroy() {
    KillTimer(kTimerId);
    CDlgNoticeStrip::OnDestroy();
}
