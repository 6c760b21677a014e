/*
 * Carries the callbacks of a package download over to a window's thread as posted messages, each
 * tagged with the number of its run. Start gives out the next number, Stop and an end notice clear
 * the running flag, and HandleNotice passes on only messages of the current run while that flag is
 * set.
 */
#include "Client/Update/WindowDownload.h"

#include <cstdio>

#include "Platform/Ui/WindowHandle.h"
#include "Platform/Win/Paths.h"

namespace kvupdate {

using Outcome = PackageDownload::Outcome;

bool WindowDownload::Start(HWND window, const std::string& url, const std::string& target) {
    const size_t slash = target.rfind('/');
    // A folder that cannot be made fails the download when its file cannot be created.
    if (slash != std::string::npos && slash > 0) kvwin::MakeDirectories(target.substr(0, slash));
    // Kept in run_ only once the download has started, so a refused Start leaves the notices of
    // the run still going valid.
    const LPARAM run = run_ + 1;
    const bool started = download_.Start(
        url, target,
        [window, run](int percent) { ::PostMessage(window, WM_PACKAGE_PROGRESS, percent, run); },
        [window, run](Outcome outcome, const std::string&) {
            ::PostMessage(window, WM_PACKAGE_DONE, static_cast<WPARAM>(outcome), run);
        });
    if (!started) return false;
    run_ = run;
    running_ = true;
    target_ = target;
    return true;
}

void WindowDownload::Stop() {
    download_.Stop();
    running_ = false;
}

bool WindowDownload::HandleNotice(UINT message, WPARAM wParam, LPARAM lParam,
                                  const std::function<void(Notice notice, int percent)>& onNotice) {
    if (message != WM_PACKAGE_PROGRESS && message != WM_PACKAGE_DONE) return false;
    if (!running_ || lParam != run_) return true;  // of a run stopped already
    if (message == WM_PACKAGE_PROGRESS) {
        onNotice(Notice::kProgress, static_cast<int>(wParam));
        return true;
    }
    // Cleared before the callback: onNotice already sees the run as ended, and a run that it
    // starts itself is not marked as ended afterwards.
    running_ = false;
    switch (static_cast<Outcome>(wParam)) {
    case Outcome::kSucceeded: onNotice(Notice::kSucceeded, 100); break;
    case Outcome::kStopped: onNotice(Notice::kStopped, 0); break;
    default: onNotice(Notice::kFailed, 0); break;
    }
    return true;
}

std::string WindowDownload::PercentText(int percent) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    return text;
}

}  // namespace kvupdate
