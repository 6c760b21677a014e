/*
 * Runs a text line with cycling dots: CreateLine makes the label and starts the timer, and each
 * tick rebuilds the text from the fixed base plus the current dots.
 */
#include "Client/Frame/DlgDotsProgress.h"

#include "UiKit/SkinStyles.h"

CDlgDotsProgress::CDlgDotsProgress(UINT templateId, CWnd* parent, const char* text, int maxDots,
                                   UINT dotsMs)
    : CDialog(templateId, parent), text_(text), maxDots_(maxDots), dotsMs_(dotsMs) {}

CDlgDotsProgress::~CDlgDotsProgress() { JoinWorker(); }

void CDlgDotsProgress::JoinWorker() {
    // A thread never started or already joined is not joinable, so handlers and destructors can
    // each call this.
    if (worker_.joinable()) worker_.join();
}

void CDlgDotsProgress::CreateLine(const CRect& rect, const TextStyle& style, COLORREF background) {
    label_.Create(text_, WS_CHILD | WS_VISIBLE, rect, this, kLabelId);
    label_.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef(), 0);
    label_.SetBkColor(background);
    label_.SetText(text_);
    SetTimer(kDotsTimer, dotsMs_);
}

void CDlgDotsProgress::OnTimer(UINT_PTR id) {
    if (id != kDotsTimer) {
        CDialog::OnTimer(id);
        return;
    }
    // With maxDots_ 6 the seventh tick clears the dots, so a cycle takes 7 ticks.
    if (dotCount_ < maxDots_) {
        dots_ += ".";
        ++dotCount_;
    } else {
        dotCount_ = 0;
        dots_.clear();
    }
    label_.SetText((std::string(text_) + dots_).c_str());
}
