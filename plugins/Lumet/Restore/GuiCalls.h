#pragma once
// Window work that a worker thread hands to the GUI thread and waits for: the worker never
// touches a window, and it stops waiting as soon as it is told to stop, so the GUI thread may
// stop a worker that is waiting for it. It may be made on any thread (the plug-in's objects
// are made on the shell's loading thread); it is destroyed on the GUI thread, and work still
// queued then is dropped.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

namespace lumet {

class GuiCalls {
public:
    GuiCalls();
    ~GuiCalls();
    GuiCalls(const GuiCalls&) = delete;
    GuiCalls& operator=(const GuiCalls&) = delete;

    // Runs work on the GUI thread (at once when called there) and gives its answer; false,
    // with the answer unset, when stopped() turned true first.
    bool Call(const std::function<bool()>& work, const std::function<bool()>& stopped,
              bool* answer);
    // Waiting callers look at their stop condition again; call it after setting one.
    void Wake();
    // Waits up to ms or until stopped() is true; true when stopped.
    bool WaitStopped(int ms, const std::function<bool()>& stopped);

private:
    struct Pending {
        bool done = false;
        bool answer = false;
        bool abandoned = false;
    };

    std::mutex lock_;
    std::condition_variable changed_;
    std::unique_ptr<QObject> context_;  // lives on the GUI thread
};

}  // namespace lumet
