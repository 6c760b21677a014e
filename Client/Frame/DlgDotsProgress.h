#pragma once
// CDlgDotsProgress: a small window with one text line whose trailing dots cycle while a worker
// thread does the job; neither Enter nor Esc ends it. The window that derives from it makes
// the line, starts the worker, ends itself when the worker has posted its outcome, and joins
// the worker in its own destructor, before the members the worker uses go.
#include <string>
#include <thread>

#include "Platform/Ui/Dialog.h"
#include "UiKit/FontStatic.h"

struct TextStyle;

class CDlgDotsProgress : public CDialog {
public:
    static constexpr UINT kLabelId = 30000;
    static constexpr UINT_PTR kDotsTimer = 1001;

    ~CDlgDotsProgress() override;

    std::string GetLabelText() const { return label_.GetText(); }
    void OnOK() override {}
    void OnCancel() override {}

protected:
    // The line shows text followed by up to maxDots dots, one more every dotsMs.
    CDlgDotsProgress(UINT templateId, CWnd* parent, const char* text, int maxDots, UINT dotsMs);

    // Makes the line in the given style over background and starts the dots.
    void CreateLine(const CRect& rect, const TextStyle& style, COLORREF background);
    void JoinWorker();
    void OnTimer(UINT_PTR id) override;

    std::thread worker_;

private:
    const char* text_;
    int maxDots_;
    UINT dotsMs_;
    CFontStatic label_;
    std::string dots_;
    int dotCount_ = 0;
};
