#pragma once
// The GUI thread and the queue of messages posted to it from any thread.
#include <deque>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "Platform/Ui/WinDef.h"

class QEvent;
class QObject;

class GuiThread {
public:
    static GuiThread& Instance();

    GuiThread(const GuiThread&) = delete;
    GuiThread& operator=(const GuiThread&) = delete;

    // Takes the calling thread as the GUI thread when it is the QApplication's; the first
    // window and the first message box call it. Repeated calls do nothing.
    void Attach();
    bool IsCurrent() const;

    // Any thread. False when no GUI thread is attached.
    bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // GUI thread, for each event of the dispatcher: a wake-up delivers the oldest queued
    // message to its window if that is still alive. False for any other event.
    bool DeliverWake(QEvent* event);
    void Detach();

private:
    bool HasQueued() const;
    GuiThread() = default;

    struct Posted {
        HWND hwnd;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    // Posting threads share `attachLock_` while they wake the dispatcher, so that its system
    // call runs outside `lock_` and posters do not queue up behind each other's; taken before
    // `lock_`.
    mutable std::shared_mutex attachLock_;
    QObject* dispatcher_ = nullptr;  // guarded by attachLock_
    std::thread::id thread_;         // guarded by attachLock_
    mutable std::mutex lock_;
    std::deque<Posted> queue_;  // guarded by lock_
};
