#pragma once
// The real-play status task: one thread that takes the streams' statuses from the business
// manager's threads in the order they came and hands each to the grid's window (posted, so
// the panes see them on the GUI thread). It never makes a caller wait: a status is taken only
// while the thread runs, and a full queue gives up the oldest status of the same stream.
#include <memory>

#include "Platform/Ui/WinDef.h"
#include "Platform/Ui/WinMessages.h"

namespace lumet {

class RealPlayStatusTask {
public:
    // Statuses reach the window as this message: wParam the play handle, lParam the status.
    static constexpr UINT kStatusMessage = WM_USER + 4003;

    RealPlayStatusTask();
    ~RealPlayStatusTask();
    RealPlayStatusTask(const RealPlayStatusTask&) = delete;
    RealPlayStatusTask& operator=(const RealPlayStatusTask&) = delete;

    // Starts the thread for the window; false when it cannot start.
    bool Start(HWND grid);
    bool IsRunning() const;
    // Any thread; never blocks. False when the task does not run (the status is dropped).
    bool Push(long handle, int status);
    // Ends and joins the thread; what is still queued is freed unapplied.
    void Stop();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lumet
