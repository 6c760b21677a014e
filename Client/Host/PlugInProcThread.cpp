/*
 * Runs one folder scan on a worker thread after a pause that a stop request can cut short, then
 * posts the completion notice, even when the stop made it skip the scan.
 */
#include "Client/Host/PlugInProcThread.h"

#include <chrono>

#include "Client/Host/PlugInManager.h"
#include "Platform/Ui/WindowHandle.h"

PlugInProcThread::PlugInProcThread(CPlugInManager& manager) : manager_(manager) {
    SetName("PlugInProcThread");
}

PlugInProcThread::~PlugInProcThread() {
    RequestStop();
    Stop();
}

void PlugInProcThread::SetNotify(UINT message, HWND window) {
    notifyMessage_ = message;
    notifyWindow_ = window;
}

void PlugInProcThread::RequestStop() {
    {
        // Setting the flag under the lock keeps the wake-up from falling between the waiter's
        // check and its sleep.
        std::lock_guard<std::mutex> lock(delayLock_);
        stopRequested_ = true;
    }
    delayWake_.notify_all();
}

void PlugInProcThread::WaitStartDelay() {
    std::unique_lock<std::mutex> lock(delayLock_);
    delayWake_.wait_for(lock, std::chrono::milliseconds(startDelayMs_),
                        [this] { return stopRequested_.load(); });
}

int PlugInProcThread::Run() {
    LeaveStartLock();
    WaitStartDelay();
    // The flag is read once, before the scan: a scan that has begun runs to its end.
    if (!stopRequested_)
        manager_.LoadFolder();
    // Read after the scan, so a target set while it runs still counts.
    const UINT message = notifyMessage_;
    const HWND window = notifyWindow_;
    if (message != 0 && window != 0)
        PostMessage(window, message, 1, 0);
    return 0;
}
