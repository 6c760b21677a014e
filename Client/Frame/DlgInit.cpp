/*
 * Drives the client's start-up as a chain of posted messages and timers handled by the window.
 * Once the plug-ins report loaded, a short timer creates their windows, then the resource requests
 * go out one at a time. An answer or a timeout moves the chain on, and the end of the list closes
 * the dialog. waitingKind_ marks the request in flight and keeps an answer and its timeout from
 * both advancing the chain. A failed request is shown but not repeated, and start-up goes on.
 */
#include "Client/Frame/DlgInit.h"

#include <cstdint>
#include <cstdio>

#include "Business/IBusiness.h"
#include "Client/Frame/FrameControls.h"
#include "Client/Frame/FrameTemplates.h"
#include "Client/Host/PlugIn.h"
#include "Client/Host/ShellContext.h"
#include "Client/Host/UIManager.h"
#include "Platform/Ui/WindowHandle.h"
#include "UiKit/SkinStyles.h"
#include "UiKit/SkinXml.h"

// Before C++17 a static constexpr array indexed at run time needs this definition outside the
// class to link.
constexpr int CDlgInit::kRequestKinds[5];

namespace {
constexpr int kWebPageButton = 2001;
}  // namespace

CDlgInit::CDlgInit(IBusiness* business, CUIManager* ui)
    : CDialog(kInitTemplate, nullptr), business_(business), ui_(ui) {
    RegisterFrameTemplates();
}

CDlgInit::~CDlgInit() = default;

// Posts the answer instead of handling it, so the work runs in the window's message loop whichever
// thread calls. A user value of 0 drops the answer.
long CDlgInit::OnResourceReceived(int kind, int result, void* user) {
    const HWND window = static_cast<HWND>(reinterpret_cast<intptr_t>(user));
    if (window != 0) ::PostMessage(window, WM_RESOURCE_ANSWER, kind, result);
    return 0;
}

BOOL CDlgInit::OnInitDialog() {
    CDialog::OnInitDialog();
    TextStyle style;
    SkinXml::GetInstance()->GetTextStyle("Function", "Init", "Static", style);
    CRect c;
    GetClientRect(&c);
    label_.Create("", WS_CHILD | WS_VISIBLE,
                  CRect(c.left + 180, c.bottom - 105, c.left + 480, c.bottom - 85), this, kLabelId);
    label_.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef(), 0);
    label_.SetBkColor(style.bkColor.ToColorRef());
    label_.SetAlignment(CFontStatic::kCentred);
    SetProgressText("正在初始化，请稍等", true);
    RefreshLine();
    SetTimer(kDotsTimer, kDotsMs);
    if (handleSink_) handleSink_(GetSafeHwnd());
    // A second start raises this window while the start-up runs.
    MarkInstanceWindow(GetSafeHwnd());
    requestThread_ = std::make_unique<CInitResThread>(business_);
    requestThread_->SetNotify(WM_INIT_ABORT, GetSafeHwnd());
    if (ui_) {
        ui_->AddAppButton(kWebPageButton);
        ui_->SetLoadNotify(WM_PLUGINS_LOADED, GetSafeHwnd());
        ui_->StartPlugInLoading();
    }
    // The first request is sent from the create timer, after this handler has returned, so the
    // callback is in place by then.
    if (business_) {
        business_->SetProcSrcReceiveResCallbackCallback(
            &CDlgInit::OnResourceReceived, reinterpret_cast<void*>(intptr_t(GetSafeHwnd())));
    }
    return TRUE;
}

void CDlgInit::OnPaint() { kvframe::PaintStartUpPicture(*this, imageFolder_); }

void CDlgInit::SetProgressText(const std::string& text, bool animate) {
    char line[512];
    std::snprintf(line, sizeof line, "（%d/%d）%s", step_, totalSteps_, text.c_str());
    progressText_ = line;
    history_.push_back(progressText_);
    animate_ = animate;
    dotCount_ = 0;
    dots_.clear();
}

void CDlgInit::RefreshLine() {
    if (!label_.GetSafeHwnd()) return;
    label_.SetText((progressText_ + dots_).c_str());
}

LRESULT CDlgInit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PLUGINS_LOADED:
        if (wParam == 1 && ui_) {
            ui_->GetIds(pendingIds_);
            // The 5 are the resource requests: 3 plug-ins give a total of 8, with windows as steps
            // 1 to 3 and requests as 4 to 8. An id for which no plug-in is found takes no step, so
            // the count then ends below the total.
            totalSteps_ = static_cast<int>(pendingIds_.size()) + 5;
            SetTimer(kCreateTimer, kCreateMs);
        }
        return 0;
    case WM_RESOURCE_ANSWER:
        OnAnswer(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    case WM_INIT_ABORT:
        Abort();
        return 0;
    default:
        return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CDlgInit::OnTimer(UINT_PTR id) {
    switch (id) {
    case kCreateTimer:
        KillTimer(kCreateTimer);
        CreatePlugInWindows();
        return;
    case kDotsTimer:
        // The dots run from none to three and start over; with animate_ false, as after a failure
        // text, none are added.
        if (animate_ && dotCount_ < 3) {
            dots_ += ".";
            ++dotCount_;
        } else {
            dots_.clear();
            dotCount_ = 0;
        }
        RefreshLine();
        return;
    case kAnswerTimer:
        OnAnswerMissing();
        return;
    default:
        CDialog::OnTimer(id);
    }
}

// Runs only from the create timer, which is set only when ui_ is present, so ui_ is not checked
// here. The ids are handled in one pass, and the first resource request follows.
void CDlgInit::CreatePlugInWindows() {
    while (!pendingIds_.empty()) {
        const int id = pendingIds_.front();
        pendingIds_.erase(pendingIds_.begin());
        if (CPlugIn* plugIn = ui_->FindPlugIn(id)) {
            std::string name;
            plugIn->GetPlugInName(name);
            ++step_;
            SetProgressText("正在创建" + name + "插件", true);
            // The dots timer cannot refresh the label while this loop holds the window thread, so
            // the new text is put there directly.
            RefreshLine();
        }
        ui_->AddFunctionButton(id);
        ui_->CreatePlugInWindow(id, false);
        ui_->AddTab(id);
    }
    SendRequest(requestIndex_++);
}

void CDlgInit::SendRequest(int index) {
    // Running past the last kind is the normal end of start-up; an abort ends the chain here too.
    if (index >= 5 || aborted_) {
        KillTimer(kAnswerTimer);
        EndDialog(IDOK);
        return;
    }
    ++step_;
    const int kind = kRequestKinds[index];
    SetProgressText(std::string("正在获取") + kvframe::ResourceKindName(kind), true);
    RefreshLine();
    waitingKind_ = kind;
    SetTimer(kAnswerTimer, kAnswerMs);
    requestThread_->Request(kind);
}

void CDlgInit::OnAnswer(int kind, int result) {
    if (aborted_) {
        EndDialog(IDOK);
        return;
    }
    // The late answer of a request already given up on is not the answer awaited now.
    if (kind == lateKind_ && kind != waitingKind_) return;
    // With nothing awaited, an answer must not advance the chain, or a request would be sent out
    // of turn.
    if (waitingKind_ == 0) return;
    KillTimer(kAnswerTimer);
    if (result != 0) {
        const std::string name = kvframe::ResourceKindName(waitingKind_);
        SetProgressText("获取" + name + (result == -1002 ? "丢失数据!" : "失败!"), false);
        RefreshLine();
    }
    waitingKind_ = 0;
    SendRequest(requestIndex_++);
}

void CDlgInit::OnAnswerMissing() {
    // A window timer repeats until killed, so it is stopped before the next request sets it again.
    KillTimer(kAnswerTimer);
    if (waitingKind_ == 0) return;
    // If kind 12 times out, 12 is remembered here and kind 14 is requested; a 12 arriving during
    // that wait is then dropped by OnAnswer instead of passing for the answer to 14.
    lateKind_ = waitingKind_;
    SetProgressText("获取" + std::string(kvframe::ResourceKindName(waitingKind_)) + "失败!", false);
    RefreshLine();
    waitingKind_ = 0;
    SendRequest(requestIndex_++);
}

// Ends with IDOK just like a completed start-up, so a caller has to ask Aborted() to tell the two
// apart.
void CDlgInit::Abort() {
    aborted_ = true;
    KillTimer(kCreateTimer);
    KillTimer(kDotsTimer);
    KillTimer(kAnswerTimer);
    EndDialog(IDOK);
}

void CDlgInit::OnDestroy() {
    CDialog::OnDestroy();
    // The sink gets 0 and the callback is removed so that neither keeps using the handle of a
    // window that is gone.
    if (handleSink_) handleSink_(0);
    if (business_) business_->SetProcSrcReceiveResCallbackCallback(nullptr, nullptr);
    KillTimer(kCreateTimer);
    KillTimer(kDotsTimer);
    KillTimer(kAnswerTimer);
}
