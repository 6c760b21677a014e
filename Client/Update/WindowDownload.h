#pragma once
// A package download that reports to a window on its GUI thread: the worker posts each new
// percentage and the end as messages that carry the number of their run, so that the notices
// of a stopped run, still queued, are told apart from those of the run after it. The client's
// update dialog and the updater's window both download this way.
#include <functional>
#include <string>

#include "Client/Update/PackageDownload.h"
#include "Platform/Ui/WinMessages.h"

namespace kvupdate {

// lParam of both is the run they come from.
constexpr UINT WM_PACKAGE_PROGRESS = WM_USER + 9100;  // wParam the percentage
constexpr UINT WM_PACKAGE_DONE = WM_USER + 9101;      // wParam the outcome

class WindowDownload {
public:
    enum class Notice { kProgress, kSucceeded, kStopped, kFailed };

    WindowDownload() = default;
    WindowDownload(const WindowDownload&) = delete;
    WindowDownload& operator=(const WindowDownload&) = delete;

    void SetTimeLimits(long connectMs, long stallMs) { download_.SetTimeLimits(connectMs, stallMs); }
    // A new run from url into target, whose folder is made when missing; its notices go to
    // window. False when the last run still runs.
    bool Start(HWND window, const std::string& url, const std::string& target);
    // Ends the run and waits for its worker; what it still posted is stale.
    void Stop();
    // Started, and neither ended nor stopped.
    bool IsRunning() const { return running_; }
    // The target of the last run.
    const std::string& Target() const { return target_; }

    // GUI thread, from the window's WindowProc: true when the message is a notice of a run.
    // One of the current run goes on to onNotice (percent set for kProgress); an end notice
    // ends the run.
    bool HandleNotice(UINT message, WPARAM wParam, LPARAM lParam,
                      const std::function<void(Notice notice, int percent)>& onNotice);

    // "37%".
    static std::string PercentText(int percent);

private:
    PackageDownload download_;
    LPARAM run_ = 0;
    bool running_ = false;
    std::string target_;
};

}  // namespace kvupdate
