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

WindowDownload::Notice WindowDownload::Take(UINT message, WPARAM wParam, LPARAM lParam,
                                            int* percent) {
    if (!running_ || lParam != run_) return Notice::kStale;
    if (message == WM_PACKAGE_PROGRESS) {
        if (percent != nullptr) *percent = static_cast<int>(wParam);
        return Notice::kProgress;
    }
    running_ = false;
    switch (static_cast<Outcome>(wParam)) {
    case Outcome::kSucceeded: return Notice::kSucceeded;
    case Outcome::kStopped: return Notice::kStopped;
    default: return Notice::kFailed;
    }
}

std::string WindowDownload::PercentText(int percent) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    return text;
}

}  // namespace kvupdate
