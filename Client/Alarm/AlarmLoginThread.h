#pragma once
// AlarmLoginThread: after start-up, checks the operator's right to alarms, asks the platform
// for the alarm service's address and logs the client in to it with the operator's platform
// credentials, retrying until it succeeds or is stopped; then turns the business manager's
// re-login to the alarm service on. The main frame hears WM_ALARM_LOGIN_STARTED (before the
// address is asked for) and WM_ALARM_LOGIN_RESULT (0 or -1), both posted: the worker never
// waits for the GUI thread.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Platform/Ui/WinDef.h"

class IBusiness;

class AlarmLoginThread {
public:
    // The pause after each failed login; tests scale it down.
    static constexpr int kRetryPauseMs = 3000;

    explicit AlarmLoginThread(IBusiness* business, double timeScale = 1.0);
    ~AlarmLoginThread();
    AlarmLoginThread(const AlarmLoginThread&) = delete;
    AlarmLoginThread& operator=(const AlarmLoginThread&) = delete;

    void SetNotifyWnd(HWND window) { notifyWnd_ = window; }
    // True when it runs already or has been started.
    bool Start();
    // Ends the worker: a pause ends at once, a login call in progress first returns.
    void Stop();
    bool IsRunning() const { return running_.load(); }

private:
    void Run();
    // False when stopped during the pause.
    bool Pause();
    void Finish(WPARAM result);

    IBusiness* business_;
    double timeScale_;
    std::atomic<HWND> notifyWnd_{0};
    std::atomic<bool> running_{false};
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopRequested_ = false;  // guarded by lock_
    std::thread thread_;
};
