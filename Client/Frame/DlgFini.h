#pragma once
// CDlgFini: the window over the start-up picture while the client leaves the platform. Its
// worker waits until the window has stood a while (1 s), runs the frame's platform exit step
// and then ends the window; neither Enter nor Esc ends it.
#include <functional>
#include <string>

#include "Client/Frame/DlgDotsProgress.h"

constexpr UINT WM_FINI_DONE = WM_USER + 11011;

class CDlgFini : public CDlgDotsProgress {
public:
    static constexpr UINT kDotsMs = 300;
    static constexpr int kShowMs = 1000;

    // exitStep runs on the worker thread.
    CDlgFini(CWnd* parent, std::function<void()> exitStep);
    ~CDlgFini() override;

    // The time the window stands before the exit step (tests shorten it).
    void SetShowMs(int ms) { showMs_ = ms; }
    // The folder of "init_picture.png" (with its trailing '/'); the shell's unless set.
    void SetImageFolder(const std::string& folder) { imageFolder_ = folder; }

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;

private:
    std::function<void()> exitStep_;
    int showMs_ = kShowMs;
    std::string imageFolder_;
};
