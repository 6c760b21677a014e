#pragma once
// CDlgLoginning: the small window that stands while the client logs in. A worker thread runs
// Login so that the window stays alive and its dots cycle; a failure is told in the client's
// message box (the window hidden) and ends the window with Cancel, success with OK. Neither
// Enter nor Esc ends it.
#include <atomic>
#include <string>

#include "Client/Frame/DlgDotsProgress.h"

class IBusiness;

// Posted by the worker: lParam 0 logged in, -1 failed.
constexpr UINT WM_LOGIN_RESULT = WM_USER + 10011;

class CDlgLoginning : public CDlgDotsProgress {
public:
    static constexpr UINT kDotsMs = 200;

    CDlgLoginning(IBusiness* business, CWnd* parent = nullptr);
    ~CDlgLoginning() override;

    void SetLoginParam(const std::string& serverIp, int port, const std::string& userName,
                       const std::string& password);
    // The window the login was started from (screen rectangle): the progress window stands
    // below it, so that it covers none of its entries. Without one it is centred on the screen.
    void SetStartedFrom(const CRect& window) { startedFrom_ = window; }
    // Where a window of this size stands beside the one it was started from: centred below
    // it, else above it when the work area has no room below, kept inside the work area.
    static CRect PlaceBeside(const CRect& startedFrom, const CSize& size, const CRect& workArea);
    // -1 until the login succeeded, then 0; -1 again after a failure.
    int GetResult() const { return result_; }
    // The failed login's code, 0 otherwise.
    long GetLoginCode() const { return code_; }

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;

private:
    void OnLoginResult(LPARAM outcome);

    IBusiness* business_;
    std::string serverIp_;
    int port_ = 0;
    std::string userName_;
    std::string password_;
    CRect startedFrom_;
    std::atomic<int> result_{-1};
    std::atomic<long> code_{0};
    COLORREF background_ = RGB(36, 38, 42);
};
