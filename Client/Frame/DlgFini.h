#pragma once
// CDlgFini: the window over the start-up picture while the client leaves the platform. Its
// worker waits until the window has stood a while (1 s), runs the frame's platform exit step
// and then ends the window; neither Enter nor Esc ends it.
#include <functional>
#include <thread>

#include "Platform/Ui/Dialog.h"
#include "UiKit/FontStatic.h"

constexpr UINT WM_FINI_DONE = WM_USER + 11011;

class CDlgFini : public CDialog {
public:
    static constexpr UINT kLabelId = 30000;
    static constexpr UINT_PTR kDotsTimer = 1001;
    static constexpr UINT kDotsMs = 300;
    static constexpr int kShowMs = 1000;

    // exitStep runs on the worker thread.
    CDlgFini(CWnd* parent, std::function<void()> exitStep);
    ~CDlgFini() override;

    // The time the window stands before the exit step (tests shorten it).
    void SetShowMs(int ms) { showMs_ = ms; }
    // The folder of "init_picture.png" (with its trailing '/'); the shell's unless set.
    void SetImageFolder(const std::string& folder) { imageFolder_ = folder; }
    std::string GetLabelText() const { return label_.GetText(); }

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;

private:
    std::function<void()> exitStep_;
    std::thread worker_;
    int showMs_ = kShowMs;
    std::string imageFolder_;
    CFontStatic label_;
    std::string dots_;
    int dotCount_ = 0;
};
